#include "platform/serial_port.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/posix/port_access.h"
#include "platform/posix/serial_devices.h"

namespace vessilo {
namespace {

// Time a write may take before the port counts as failed.
constexpr int kWriteTimeoutMs = 2000;

class PosixSerialPort final : public SerialPort {
  public:
    explicit PosixSerialPort(int fd) : fd_(fd) {}
    ~PosixSerialPort() override { Close(); }

    void RaiseRts() override {
        int bits = TIOCM_RTS;
        // A pseudo-terminal has no modem lines: the failure is expected and harmless.
        (void)::ioctl(fd_, TIOCMBIS, &bits);
    }

    int BytesWaiting() override {
        int count = 0;
        if (fd_ < 0 || ::ioctl(fd_, FIONREAD, &count) != 0 || count < 0) return 0;
        return count;
    }

    bool ReadByte(uint8_t& byte) override {
        if (fd_ < 0) return false;
        for (;;) {
            const ssize_t got = ::read(fd_, &byte, 1);
            if (got == 1) return true;
            if (got < 0 && errno == EINTR) continue;
            return false;
        }
    }

    bool Write(const uint8_t* data, size_t size) override {
        if (fd_ < 0) return false;
        size_t done = 0;
        while (done < size) {
            const ssize_t put = ::write(fd_, data + done, size - done);
            if (put > 0) {
                done += static_cast<size_t>(put);
                continue;
            }
            if (put < 0 && errno == EINTR) continue;
            if (put < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return false;
            struct pollfd p = {fd_, POLLOUT, 0};
            if (::poll(&p, 1, kWriteTimeoutMs) <= 0) return false;
        }
        return true;
    }

    void Close() override {
        if (fd_ < 0) return;
        (void)::ioctl(fd_, TIOCNXCL);
        ::close(fd_);  // also releases the lock
        fd_ = -1;
    }

  private:
    int fd_;
};

bool SetUp(int fd) {
    struct termios tio;
    if (::tcgetattr(fd, &tio) != 0) return false;
    ::cfmakeraw(&tio);
    tio.c_cflag &= ~(CSIZE | PARENB | CSTOPB | CRTSCTS);
    tio.c_cflag |= CS8 | CLOCAL | CREAD;
    tio.c_iflag &= ~(IXON | IXOFF | IXANY);
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    if (::cfsetispeed(&tio, B9600) != 0 || ::cfsetospeed(&tio, B9600) != 0) return false;
    if (::tcsetattr(fd, TCSANOW, &tio) != 0) return false;
    // A freshly opened port starts with empty buffers, as on Windows.
    ::tcflush(fd, TCIOFLUSH);
    return true;
}

}  // namespace

namespace {

// Opens the device for exclusive use; -1 with `error` set (ENOTTY for what is no terminal,
// EWOULDBLOCK for a port another program has locked) when it cannot be used.
int OpenExclusive(const std::string& path, int& error) {
    error = ENOENT;
    if (path.empty()) return -1;
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = errno;
        return -1;
    }
    // Exclusive use: TIOCEXCL keeps other openers out (except the superuser), the lock keeps
    // out every other program that locks its ports, this one included.
    error = 0;
    if (!::isatty(fd)) {
        error = ENOTTY;
    } else if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        error = EWOULDBLOCK;
    } else if (!SetUp(fd)) {
        error = errno != 0 ? errno : EIO;
    }
    if (error != 0) {
        ::close(fd);
        return -1;
    }
    (void)::ioctl(fd, TIOCEXCL);
    return fd;
}

}  // namespace

std::unique_ptr<SerialPort> OpenSerialPort(int number) {
    int error = 0;
    const int fd = OpenExclusive(posix::ResolvePort(number).open, error);
    if (fd < 0) return nullptr;
    return std::make_unique<PosixSerialPort>(fd);
}

SerialPortCheck CheckSerialPort(int number) {
    const posix::PortPath port = posix::ResolvePort(number);
    SerialPortCheck check;
    check.name = port.name;
    check.device = posix::RealDevice(port.open);
    if (check.device.empty() && !port.open.empty()) {
        // A link that leads nowhere: show where it points.
        char target[4096];
        const ssize_t size = ::readlink(port.open.c_str(), target, sizeof target - 1);
        if (size > 0) check.device.assign(target, static_cast<size_t>(size));
    }
    int error = 0;
    const int fd = OpenExclusive(port.open, error);
    if (fd >= 0) {
        (void)::ioctl(fd, TIOCNXCL);  // the setting outlives the opening
        ::close(fd);
        check.state = SerialPortState::Usable;
        return check;
    }
    check.systemText = std::strerror(error);
    switch (error) {
        case ENOENT:
        case ENXIO:
        case ENODEV:
        case ENOTDIR:
            check.state = SerialPortState::Missing;
            break;
        case EACCES:
        case EPERM:
            check.state = SerialPortState::Denied;
            posix::DescribeOwnerGroup(port.open, check.group, check.inGroupAlready);
            break;
        case EBUSY:
        case EWOULDBLOCK:
            check.state = SerialPortState::InUse;
            check.holder = posix::PortHolder(check.device);
            break;
        case ENOTTY:
        case EINVAL:
            check.state = SerialPortState::NotSerial;
            break;
        default:
            check.state = SerialPortState::Failed;
    }
    return check;
}

}  // namespace vessilo
