/*
 * Maps COM port numbers to serial devices on this machine. ResolvePort tries three sources in
 * turn: paths the user registered through NameSerialPort, numbered downward from kLastComPort; the
 * prefix's dosdevices comN links; and, only when there are no such links, devices found in the
 * device folder, numbered from 1. ListSerialPorts makes the same links-or-search choice and adds
 * each port's real device, by-id name and driver. NamedPorts is state shared by NameSerialPort and
 * ResolvePort for the whole run.
 */
#include "platform/posix/serial_devices.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <set>

#include "platform/files.h"
#include "platform/serial_port.h"

namespace vessilo {
namespace posix {
namespace {

std::vector<std::string> Entries(const std::string& folder) {
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return names;
    while (const struct dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(dir);
    return names;
}

bool StartsWith(const std::string& text, const std::string& head) {
    return text.compare(0, head.size(), head) == 0;
}

// ttyUSB2 before ttyUSB10: the number compares as a number.
bool NaturalLess(const std::string& a, const std::string& b) {
    // The numeric order applies only when both names have the same text before their first digit,
    // followed by nothing but fewer than 10 digits, so atol cannot overflow. For "ttyUSB2" against
    // "ttyUSB10", the prefixes match and 2 < 10. "ttyACM0" against "ttyUSB0" falls back to plain
    // string order.
    const size_t da = a.find_first_of("0123456789"), db = b.find_first_of("0123456789");
    if (da != std::string::npos && db != std::string::npos && a.compare(0, da, b, 0, db) == 0 &&
        a.size() - da < 10 && b.size() - db < 10 &&
        a.find_first_not_of("0123456789", da) == std::string::npos &&
        b.find_first_not_of("0123456789", db) == std::string::npos) {
        return std::atol(a.c_str() + da) < std::atol(b.c_str() + db);
    }
    return a < b;
}

// The prefix's port links ("com3", "COM3", ...) by number.
std::vector<std::pair<int, std::string>> PrefixPortLinks() {
    const std::string folder = PrefixFolder() + "/dosdevices";
    std::vector<std::pair<int, std::string>> links;
    for (const std::string& name : Entries(folder)) {
        // "comN" in any case; "3" alone is no link name.
        const int number = name.size() > 3 && (name[0] | 0x20) == 'c' ? ComPortNumber(name) : 0;
        if (number != 0) links.emplace_back(number, folder + "/" + name);
    }
    // Pairs sort by number, then by path, so when both "com3" and "COM3" exist their order is
    // fixed and ResolvePort takes the first.
    std::sort(links.begin(), links.end());
    return links;
}

// A function-local static, created on first use and kept for the whole run.
std::vector<std::string>& NamedPorts() {
    static std::vector<std::string> named;
    return named;
}

}  // namespace

std::string DeviceFolder() {
    const char* folder = std::getenv("VESSILO_TEST_DEVICE_FOLDER");
    // An empty variable counts as unset.
    return folder && *folder ? folder : "/dev";
}

std::string RealDevice(const std::string& path) {
    // realpath with a null buffer allocates the result, which is freed here. It fails when any
    // part of the path is missing, so a dangling link gives "".
    char* real = ::realpath(path.c_str(), nullptr);
    if (!real) return "";
    std::string device = real;
    std::free(real);
    return device;
}

std::string ByIdName(const std::string& realDevice) {
    if (realDevice.empty()) return "";
    const std::string folder = DeviceFolder() + "/serial/by-id";
    std::vector<std::string> names = Entries(folder);
    std::sort(names.begin(), names.end());
    // Links are tried in name order, and the first one that resolves to the device wins.
    for (const std::string& name : names) {
        if (RealDevice(folder + "/" + name) == realDevice) return folder + "/" + name;
    }
    return "";
}

std::string DriverOf(const std::string& realDevice) {
    const size_t slash = realDevice.rfind('/');
    if (realDevice.empty() || slash == std::string::npos) return "";
    // For "/dev/ttyUSB0" this reads /sys/class/tty/ttyUSB0/device/driver. If that link resolves to
    // ".../drivers/ftdi_sio", the last part, "ftdi_sio", is returned.
    const std::string link = "/sys/class/tty/" + realDevice.substr(slash + 1) + "/device/driver";
    const std::string driver = RealDevice(link);
    const size_t last = driver.rfind('/');
    return last == std::string::npos ? "" : driver.substr(last + 1);
}

std::vector<std::string> FoundDevices() {
    const std::string folder = DeviceFolder();
    std::vector<std::string> plain;
    for (const std::string& name : Entries(folder)) {
        if (StartsWith(name, "ttyUSB") || StartsWith(name, "ttyACM")) plain.push_back(name);
    }
    std::sort(plain.begin(), plain.end(), NaturalLess);
    std::vector<std::string> byId = Entries(folder + "/serial/by-id");
    std::sort(byId.begin(), byId.end());

    // A device with a stable name first, shown by its kernel name where it has one there.
    std::vector<std::string> found;
    std::set<std::string> seen;
    auto add = [&](const std::string& path) {
        const std::string real = RealDevice(path);
        // Keyed on the real device, so a device reachable by several names is listed once, under
        // the first name added. Paths that lead nowhere are dropped.
        if (real.empty() || !seen.insert(real).second) return;
        found.push_back(path);
    };
    // By-id devices come first, in by-id name order. Each is shown by its kernel path when a
    // ttyUSB or ttyACM entry resolves to the same device. The remaining plain devices follow in
    // natural order.
    for (const std::string& name : byId) {
        const std::string link = folder + "/serial/by-id/" + name;
        const std::string real = RealDevice(link);
        std::string shown = link;
        for (const std::string& kernel : plain) {
            if (RealDevice(folder + "/" + kernel) == real) shown = folder + "/" + kernel;
        }
        add(shown);
    }
    for (const std::string& name : plain) add(folder + "/" + name);
    return found;
}

PortPath ResolvePort(int number) {
    const std::vector<std::string>& named = NamedPorts();
    // The first named path has index 0 and therefore number kLastComPort; the second has
    // kLastComPort - 1.
    const int namedIndex = kLastComPort - number;
    if (namedIndex >= 0 && namedIndex < static_cast<int>(named.size())) {
        return {named[namedIndex], named[namedIndex]};
    }
    const std::string com = "COM" + std::to_string(number);
    // A number out of range never leads anywhere but is still shown as "COMn".
    if (number < 1 || number > kLastComPort) return {"", com};
    const auto links = PrefixPortLinks();
    // Once the prefix has any port links, only those count: an unlinked number does not fall back
    // to the search.
    if (!links.empty()) {
        for (const auto& [linked, path] : links) {
            if (linked == number) return {path, com};
        }
        return {"", com};
    }
    const std::vector<std::string> found = FoundDevices();
    // Searched devices are numbered from 1, so number 1 opens found[0], and the path is also what
    // is shown.
    if (number <= static_cast<int>(found.size())) return {found[number - 1], found[number - 1]};
    return {"", com};
}

}  // namespace posix

std::string SerialPortName(int number) {
    return posix::ResolvePort(number).name;
}

int NameSerialPort(const std::string& name) {
    if (const int number = ComPortNumber(name)) return number;
    // Names without a slash that ComPortNumber does not accept get no number.
    if (name.find('/') == std::string::npos) return 0;
    std::vector<std::string>& named = posix::NamedPorts();
    const auto known = std::find(named.begin(), named.end(), name);
    // A path registered before gets the same number again.
    if (known != named.end()) return kLastComPort - static_cast<int>(known - named.begin());
    if (named.size() >= 16) return 0;  // a handful per run is plenty
    named.push_back(name);
    // A new path takes the next number down, matching the index ResolvePort computes.
    return kLastComPort - static_cast<int>(named.size() - 1);
}

std::vector<SerialPortInfo> ListSerialPorts() {
    std::vector<SerialPortInfo> ports;
    auto describe = [](int number, const std::string& path, const std::string& name) {
        SerialPortInfo info;
        info.number = number;
        info.name = name;
        info.device = posix::RealDevice(path);
        // A by-id path is already its own stable name; any other path is looked up by its real
        // device.
        info.byId = posix::StartsWith(path, posix::DeviceFolder() + "/serial/by-id/")
                        ? path
                        : posix::ByIdName(info.device);
        info.driver = posix::DriverOf(info.device);
        return info;
    };
    const auto links = posix::PrefixPortLinks();
    if (!links.empty()) {
        for (const auto& [number, path] : links) {
            ports.push_back(describe(number, path, "COM" + std::to_string(number)));
        }
        return ports;
    }
    const std::vector<std::string> found = posix::FoundDevices();
    // The list is capped at kLastComPort, so every listed number is one ResolvePort accepts. Paths
    // registered through NameSerialPort are not listed.
    for (size_t i = 0; i < found.size() && i < static_cast<size_t>(kLastComPort); ++i) {
        ports.push_back(describe(static_cast<int>(i) + 1, found[i], found[i]));
    }
    return ports;
}

}  // namespace vessilo
