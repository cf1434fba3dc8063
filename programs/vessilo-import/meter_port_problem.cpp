/*
 * Builds the message shown when no meter answered from the state of the serial ports: the named
 * port alone, or every port the platform lists, split into ports that opened but stayed silent and
 * ports that could not be used, each with its advice.
 */
#include "programs/vessilo-import/meter_port_problem.h"

#include <vector>

#include "platform/files.h"
#include "platform/serial_port.h"

namespace vessilo::batch {
namespace {

constexpr const char* kCheckMeter =
    "; check that the meter is switched on and the cable is plugged in at both ends";

// The separator goes before each item once the text is not empty, so {"a","b"} with ", " gives "a,
// b".
std::string Joined(const std::vector<std::string>& items, const char* separator) {
    std::string text;
    for (const std::string& item : items) text += (text.empty() ? "" : separator) + item;
    return text;
}

}  // namespace

std::string NoMeterMessage(std::optional<int> port) {
    if (port) {
        const SerialPortCheck check = CheckSerialPort(*port);
        if (check.state != SerialPortState::Usable) {
            return "no meter answered on " + check.name + ": " + SerialPortAdvice(check);
        }
        return "no meter answered on " + check.name + kCheckMeter;
    }
    const std::vector<SerialPortInfo> ports = ListSerialPorts();
    if (ports.empty()) {
        const std::string links = PrefixFolder() + "/dosdevices";
        return "no serial port found: no link com1 to com256 in " + links +
               ", and no /dev/serial/by-id/*, /dev/ttyUSB* or /dev/ttyACM*; plug the meter's "
               "cable in, or name its port (--port /dev/ttyS0) or link it (ln -s /dev/ttyS0 " +
               links + "/com1)";
    }
    std::vector<std::string> problems, silent;
    for (const SerialPortInfo& info : ports) {
        const SerialPortCheck check = CheckSerialPort(info.number);
        if (check.state == SerialPortState::Usable) {
            silent.push_back(check.name);
        } else {
            problems.push_back(SerialPortAdvice(check));
        }
    }
    std::string message;
    // Silent ports A and B plus one unusable port give "no meter answered on A, B; check that ...;
    // and " followed by that port's advice.
    if (!silent.empty()) message = "no meter answered on " + Joined(silent, ", ") + kCheckMeter;
    if (!problems.empty()) message += (message.empty() ? "" : "; and ") + Joined(problems, "; ");
    return message;
}

}  // namespace vessilo::batch
