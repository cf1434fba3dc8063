#pragma once
// Where a port number leads on this machine: a dosdevices link, a device the search found,
// or a device the user named.

#include <string>
#include <vector>

namespace vessilo::posix {

struct PortPath {
    std::string open;  // what to open; "" when the number leads nowhere
    std::string name;  // what the user is shown
};

PortPath ResolvePort(int number);

// The folder serial devices are searched in: /dev, or for tests only the folder named by
// VESSILO_TEST_DEVICE_FOLDER.
std::string DeviceFolder();

// The device a path leads to, links followed; "" when it leads nowhere.
std::string RealDevice(const std::string& path);

// The search's devices in order, each once (see ListSerialPorts).
std::vector<std::string> FoundDevices();

// The stable /dev/serial/by-id name of a device; "" where there is none.
std::string ByIdName(const std::string& realDevice);

// The kernel driver of a tty device ("ftdi_sio"); "" where unknown.
std::string DriverOf(const std::string& realDevice);

}  // namespace vessilo::posix
