#pragma once
// Serial ports by number ("COM" + number). Opened for exclusive use at 9600 baud, 8 data
// bits, no parity, 1 stop bit, no handshake, raw bytes. Reads never block.
//
// Numbers 1 to 256 are COM1 to COM256. On POSIX they are the prefix's dosdevices links
// com1 to com256 (named in any case); where the prefix links no port at all, they are the
// serial devices of this machine in search order (see ListSerialPorts). A port named by
// its device path takes a number of its own (NameSerialPort).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vessilo {

inline constexpr int kLastComPort = 256;

class SerialPort {
  public:
    virtual ~SerialPort() = default;  // closes the port
    // Raises RTS. Where the line cannot be set (a pseudo-terminal) this is ignored.
    virtual void RaiseRts() = 0;
    // Number of received bytes ready to read; 0 on failure.
    virtual int BytesWaiting() = 0;
    // Reads one byte if one is waiting; false otherwise.
    virtual bool ReadByte(uint8_t& byte) = 0;
    // Writes the whole buffer; false when it could not be written.
    virtual bool Write(const uint8_t* data, size_t size) = 0;
    virtual void Close() = 0;
};

// For texts shown to the user: the device path a number leads to where the port search
// found it or the user named it, else "COM" + number.
std::string SerialPortName(int number);

// Opens the port; nullptr when it is missing, busy or cannot be set up (CheckSerialPort
// says which).
std::unique_ptr<SerialPort> OpenSerialPort(int number);

// The number for a port as a user names it: "3", "COM3" or "com3" give 3; a device path
// ("/dev/ttyUSB0", "/dev/serial/by-id/...", "\\.\COM3" on Windows) gives a number from 1
// to 256 that stands for that device for the rest of the process, in place of the COM port
// of the same number, so that a search over 1 to 256 reaches it. 0 for a text that is
// none of these (the device need not exist: opening it says what is wrong).
int NameSerialPort(const std::string& name);

// The number of a "COMn" or "n" text (any case, 1 to 256); 0 for anything else.
int ComPortNumber(const std::string& text);

struct SerialPortInfo {
    int number = 0;      // what OpenSerialPort takes
    std::string name;    // as SerialPortName gives it
    std::string device;  // the device it leads to, links followed; "" where unknown
    std::string byId;    // its stable name (/dev/serial/by-id/...); "" where none
    std::string driver;  // the kernel driver behind it ("ftdi_sio", "cdc_acm"); "" unknown
};

// Every port the search covers, in the order it tries them. On POSIX: the prefix's comN
// links; without any, the devices /dev/serial/by-id/*, /dev/ttyUSB* and /dev/ttyACM*, each
// device once (ttyS* only when named: most machines have many that lead nowhere).
std::vector<SerialPortInfo> ListSerialPorts();

enum class SerialPortState {
    Usable,       // opens and takes the line settings
    Missing,      // no such port, or a link that leads nowhere
    Denied,       // this user may not open it
    InUse,        // another program holds it
    NotSerial,    // opens, but is no serial device
    Failed,       // another failure; `systemText` says which
};

struct SerialPortCheck {
    SerialPortState state = SerialPortState::Missing;
    std::string name;        // as SerialPortName gives it
    std::string device;      // the device, links followed; "" where there is none
    std::string group;       // Denied: the group that may open it; "" unknown
    bool inGroupAlready = false;  // Denied: the user is in `group` but this session is not yet
    std::string holder;      // InUse: "program (pid N)" where it can be seen; "" unknown
    std::string systemText;  // the system's own words for the failure
};

// Tries to open the port (and closes it again) and says what stands in the way.
SerialPortCheck CheckSerialPort(int number);

// One sentence for the user: what is wrong with the port and how to put it right
// ("" for a usable port).
std::string SerialPortAdvice(const SerialPortCheck& check);

}  // namespace vessilo
