/*
 * Holds the fixed list of devices the program reads. Both the meter check and the controller check
 * go through FindDevice, so a number that is not in the table counts as neither.
 */
#include "core/catalogue/device_table.h"

#include <iterator>

namespace vessilo {

namespace {

// Numbers are unique. Devices 123 to 125 have an empty row, so they get no place in the wizard's
// list, and only 148 and 157 have a built-in picture.
constexpr DeviceEntry kDevices[] = {
    {123, "GM550", DeviceKind::kMeter, DeviceImporter::kSerialMeter, true, false, ""},
    {124, "ClickStar GM550", DeviceKind::kMeter, DeviceImporter::kSerialMeter, true, false, ""},
    {125, "Kesta", DeviceKind::kMeter, DeviceImporter::kSerialMeter, true, false, ""},
    {148, "nuvaro Kesta", DeviceKind::kMeter, DeviceImporter::kSerialMeter, true, true,
     "nuvaro Kesta|148|BG|BG|0|[MANUFACTURER]"},
    {157, "nuvaro Vessilo", DeviceKind::kController, DeviceImporter::kHistoryOnDrive, false, true,
     "nuvaro Vessilo|157|BG^INTAKES^IPBOLUS^IPBR^SPORT|BG^IP|0|[MANUFACTURER]"},
    {1000, "nuvaro Vessilo (File)", DeviceKind::kController, DeviceImporter::kHistoryFile, false,
     false,
     "nuvaro Vessilo (File Import)|1000|BG^INTAKES^IPBOLUS^IPBR^SPORT|FILE|0|[MANUFACTURER]|"
     "HXF (*.hxf)^*.hxf"},
};

}  // namespace

// This is a linear scan. The array has static storage, so the returned pointer stays valid for the
// whole run.
const DeviceEntry* FindDevice(int number) {
    for (const DeviceEntry& entry : kDevices) {
        if (entry.number == number) return &entry;
    }
    return nullptr;
}

bool IsMeterDevice(int number) {
    const DeviceEntry* entry = FindDevice(number);
    // Example: 148 is found and is a meter, so this returns true; 999 finds nothing, so it returns
    // false.
    return entry != nullptr && entry->kind == DeviceKind::kMeter;
}

bool IsControllerDevice(int number) {
    const DeviceEntry* entry = FindDevice(number);
    return entry != nullptr && entry->kind == DeviceKind::kController;
}

}  // namespace vessilo
