#pragma once
// Serial ports by number ("COM" + number). Opened for exclusive use at 9600 baud, 8 data
// bits, no parity, 1 stop bit, no handshake, raw bytes. Reads never block.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace vessilo {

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

// "COM" + number, for texts shown to the user.
std::string SerialPortName(int number);

// Opens the port; nullptr when it is missing, busy or cannot be set up.
std::unique_ptr<SerialPort> OpenSerialPort(int number);

}  // namespace vessilo
