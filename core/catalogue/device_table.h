#pragma once
// Every device the program reads, in one table: its number, the name its data carry, whether
// it is a meter or the controller, which importer reads it, whether that importer looks for
// it on serial ports, its built-in picture and its row in the wizard's device list. The
// catalogue, the transfer run, the command-line checks and the open-data model read it here.

#include <string_view>

namespace vessilo {

enum class DeviceKind { kMeter, kController };

// Which importer reads a device (the transfer run knows the functions).
enum class DeviceImporter {
    kSerialMeter,     // the GM550 family on a COM port
    kHistoryOnDrive,  // the controller's history file, found on its drive
    kHistoryFile,     // the controller's history file, named
};

struct DeviceEntry {
    int number;
    std::string_view name;  // the name the transfer gives the device (host file, export)
    DeviceKind kind;
    DeviceImporter importer;
    bool usesPorts;
    bool picture;                   // a picture is built into the program
    std::string_view catalogueRow;  // its row of the wizard's device list; "" for none
};

// The entry of `number`; nullptr for a device the program does not read.
const DeviceEntry* FindDevice(int number);

bool IsMeterDevice(int number);
bool IsControllerDevice(int number);

// The registry key of a host edition ("software\norvantis\" + edition key).
inline constexpr std::string_view kEditionKeyPrefix = "software\\norvantis\\";

}  // namespace vessilo
