#include "platform/serial_port.h"

#include <windows.h>

namespace vessilo {
namespace {

// Time a write may take before the port counts as failed.
constexpr DWORD kWriteTimeoutMs = 2000;

class Win32SerialPort final : public SerialPort {
  public:
    explicit Win32SerialPort(HANDLE handle) : handle_(handle) {}
    ~Win32SerialPort() override { Close(); }

    void RaiseRts() override {
        // Not every port has the line (a pseudo-terminal under Wine has none): ignored.
        if (handle_ != INVALID_HANDLE_VALUE) (void)EscapeCommFunction(handle_, SETRTS);
    }

    int BytesWaiting() override {
        if (handle_ == INVALID_HANDLE_VALUE) return 0;
        DWORD errors = 0;
        COMSTAT status{};
        if (!ClearCommError(handle_, &errors, &status)) return 0;
        return status.cbInQue > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(status.cbInQue);
    }

    bool ReadByte(uint8_t& byte) override {
        if (handle_ == INVALID_HANDLE_VALUE) return false;
        DWORD got = 0;
        // The read timeouts make this return at once when nothing is waiting.
        return ReadFile(handle_, &byte, 1, &got, nullptr) && got == 1;
    }

    bool Write(const uint8_t* data, size_t size) override {
        if (handle_ == INVALID_HANDLE_VALUE) return false;
        size_t done = 0;
        while (done < size) {
            const DWORD chunk = size - done > 0x10000 ? 0x10000 : static_cast<DWORD>(size - done);
            DWORD put = 0;
            if (!WriteFile(handle_, data + done, chunk, &put, nullptr) || put == 0) return false;
            done += put;
        }
        return true;
    }

    void Close() override {
        if (handle_ == INVALID_HANDLE_VALUE) return;
        CloseHandle(handle_);
        handle_ = INVALID_HANDLE_VALUE;
    }

  private:
    HANDLE handle_;
};

bool SetUp(HANDLE port) {
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    if (!GetCommState(port, &dcb)) return false;
    dcb.BaudRate = CBR_9600;
    dcb.ByteSize = 8;
    dcb.Parity = NOPARITY;
    dcb.StopBits = ONESTOPBIT;
    dcb.fBinary = TRUE;
    dcb.fParity = FALSE;
    // No handshake of any kind; RTS stays low until the importer raises it.
    dcb.fOutxCtsFlow = FALSE;
    dcb.fOutxDsrFlow = FALSE;
    dcb.fDtrControl = DTR_CONTROL_ENABLE;
    dcb.fDsrSensitivity = FALSE;
    dcb.fTXContinueOnXoff = TRUE;
    dcb.fOutX = FALSE;
    dcb.fInX = FALSE;
    dcb.fErrorChar = FALSE;
    dcb.fNull = FALSE;
    dcb.fRtsControl = RTS_CONTROL_DISABLE;
    dcb.fAbortOnError = FALSE;
    if (!SetCommState(port, &dcb)) return false;

    // Reads return at once with what is there; the program does its own waiting.
    COMMTIMEOUTS timeouts{};
    timeouts.ReadIntervalTimeout = MAXDWORD;
    timeouts.ReadTotalTimeoutMultiplier = 0;
    timeouts.ReadTotalTimeoutConstant = 0;
    timeouts.WriteTotalTimeoutMultiplier = 0;
    timeouts.WriteTotalTimeoutConstant = kWriteTimeoutMs;
    if (!SetCommTimeouts(port, &timeouts)) return false;
    // A freshly opened port starts with empty buffers.
    PurgeComm(port, PURGE_RXCLEAR | PURGE_TXCLEAR | PURGE_RXABORT | PURGE_TXABORT);
    return true;
}

}  // namespace

namespace {

HANDLE OpenExclusive(int number, DWORD& error) {
    error = ERROR_FILE_NOT_FOUND;
    if (number < 1) return INVALID_HANDLE_VALUE;
    // The device namespace form works for every number, COM10 and above included.
    const std::wstring name = L"\\\\.\\COM" + std::to_wstring(number);
    // No sharing: the port is ours alone while it is open.
    HANDLE port = CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                              0, nullptr);
    if (port == INVALID_HANDLE_VALUE) {
        error = GetLastError();
        return port;
    }
    if (!SetUp(port)) {  // also refuses what is not a serial device
        error = ERROR_INVALID_FUNCTION;
        CloseHandle(port);
        return INVALID_HANDLE_VALUE;
    }
    error = 0;
    return port;
}

}  // namespace

std::unique_ptr<SerialPort> OpenSerialPort(int number) {
    DWORD error = 0;
    HANDLE port = OpenExclusive(number, error);
    if (port == INVALID_HANDLE_VALUE) return nullptr;
    return std::make_unique<Win32SerialPort>(port);
}

std::string SerialPortName(int number) {
    return "COM" + std::to_string(number);
}

// Windows names every port COMn; "\\.\COM3" is the same port as COM3.
int NameSerialPort(const std::string& name) {
    const std::string device = "\\\\.\\";
    if (name.compare(0, device.size(), device) == 0) return ComPortNumber(name.substr(device.size()));
    return ComPortNumber(name);
}

std::vector<SerialPortInfo> ListSerialPorts() {
    std::vector<SerialPortInfo> ports;
    for (int number = 1; number <= kLastComPort; ++number) {
        const std::string name = SerialPortName(number);
        char target[1024];
        if (QueryDosDeviceA(name.c_str(), target, sizeof target) == 0) continue;
        SerialPortInfo info;
        info.number = number;
        info.name = name;
        info.device = target;
        ports.push_back(info);
    }
    return ports;
}

SerialPortCheck CheckSerialPort(int number) {
    SerialPortCheck check;
    check.name = SerialPortName(number);
    DWORD error = 0;
    HANDLE port = OpenExclusive(number, error);
    if (port != INVALID_HANDLE_VALUE) {
        CloseHandle(port);
        check.state = SerialPortState::Usable;
        return check;
    }
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
            check.state = SerialPortState::Missing;
            break;
        case ERROR_ACCESS_DENIED:  // what Windows says for a port that is open elsewhere
        case ERROR_SHARING_VIOLATION:
            check.state = SerialPortState::InUse;
            break;
        case ERROR_INVALID_FUNCTION:
            check.state = SerialPortState::NotSerial;
            break;
        default:
            check.state = SerialPortState::Failed;
            check.systemText = "system error " + std::to_string(error);
    }
    return check;
}

}  // namespace vessilo
