// vessilo ports: the serial ports the meter search covers, and for each whether this user
// may open it, and if not, what to do.

#include <cstdio>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/serial_port.h"
#include "programs/vessilo-import/command_line.h"
#include "programs/vessilo/commands.h"

namespace vessilo::front_door {
namespace {

// Returns whether the port is usable.
bool Show(const SerialPortInfo& info) {
    const SerialPortCheck check = CheckSerialPort(info.number);
    std::string line = info.name;
    // The device is shown only when it differs from the name the port is listed under.
    if (!info.device.empty() && info.device != info.name) line += " -> " + info.device;
    std::printf("%s\n", line.c_str());
    if (!info.byId.empty() && info.byId != info.name) std::printf("  by-id:  %s\n", info.byId.c_str());
    if (!info.driver.empty()) std::printf("  driver: %s\n", info.driver.c_str());
    if (check.state == SerialPortState::Usable) {
        std::printf("  usable: yes\n");
        return true;
    }
    // The advice carries the reason and the fix, such as the group to join or the program that
    // holds the port.
    std::printf("  usable: no: %s\n", SerialPortAdvice(check).c_str());
    return false;
}

}  // namespace

std::string PortsUsage() {
    return "usage: vessilo ports [PORT...]\n"
           "Lists the serial ports the meter search covers (the prefix's links com1 to com256,\n"
           "or where it links none, /dev/serial/by-id/*, /dev/ttyUSB* and /dev/ttyACM*), with\n"
           "each one's stable name and driver, and whether you may open it; if not, why (the\n"
           "group to join, the program that holds it) and the fix. With PORTs (device paths\n"
           "or COMn) it checks those instead.\n"
           "Exit status: 0 every port shown is usable; 1 one is not, or none was found;\n"
           "2 usage error.\n";
}

int PortsCommand(const Words& words) {
    std::vector<SerialPortInfo> ports;
    // Every word is a port to check. An unknown word stops with the usage status before anything
    // is shown, even when --help follows it.
    for (const std::string& word : words.utf8) {
        if (word == "--help" || word == "-h") {
            std::fputs(PortsUsage().c_str(), stdout);
            return 0;
        }
        SerialPortInfo info;
        info.number = NameSerialPort(word);
        // NameSerialPort gives 0 for a word it cannot take as a port.
        if (info.number == 0) {
            std::fprintf(stderr, "vessilo ports: \"%s\" is no port: name a device path or COMn\n%s",
                         word.c_str(), PortsUsage().c_str());
            return batch::kExitUsage;
        }
        info.name = SerialPortName(info.number);
        ports.push_back(info);
    }
    // Ports are listed only when no words were given; named ports replace the listing entirely.
    if (words.utf8.empty()) ports = ListSerialPorts();
    // This is reached only when the listing finds nothing, since each named word either adds a
    // port or returns.
    if (ports.empty()) {
        std::fprintf(stderr,
                     "vessilo: no serial port found: no link com1 to com256 in %s/dosdevices, and "
                     "no /dev/serial/by-id/*, /dev/ttyUSB* or /dev/ttyACM*; plug the meter's cable "
                     "in (a port such as /dev/ttyS0 is checked when named: vessilo ports "
                     "/dev/ttyS0)\n",
                     PrefixFolder().c_str());
        return batch::kExitFailed;
    }
    bool allUsable = true;
    for (const SerialPortInfo& info : ports) {
        // Show comes first so that every port is printed. With allUsable first, the && would skip
        // every port after the first unusable one.
        allUsable = Show(info) && allUsable;
    }
    // A failed flush means the list was not fully written, so the status is failure whatever the
    // ports' states.
    if (std::fflush(stdout) != 0) return batch::kExitFailed;
    return allUsable ? 0 : batch::kExitFailed;
}

}  // namespace vessilo::front_door
