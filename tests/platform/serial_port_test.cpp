/*
 * Exercises SerialPort over a pseudo-terminal that test::PseudoTerminal places in a temporary
 * prefix under a COM number. Bytes written arrive unchanged at the device end, and bytes sent back
 * are read one at a time without blocking. The port is opened exclusively with 9600 baud, 8 data
 * bits, no parity and raw settings. Unusable numbers give no port, and a hung-up device turns
 * calls into failures rather than waits.
 */
#include "platform/serial_port.h"

#include <gtest/gtest.h>
#include <termios.h>

#include "tests/platform/pseudo_terminal.h"

namespace vessilo {
namespace {

TEST(SerialPortTest, CarriesBytesBothWaysOverAPseudoTerminal) {
    test::TestPrefix prefix;
    test::PseudoTerminal device(prefix, 5);
    EXPECT_EQ(SerialPortName(5), "COM5");
    auto port = OpenSerialPort(5);
    ASSERT_NE(port, nullptr);
    port->RaiseRts();  // fails on a pseudo-terminal, silently

    const uint8_t frame[] = {0xB0, 0x07, 0x00, 0x00, 0xB7};
    ASSERT_TRUE(port->Write(frame, sizeof frame));
    EXPECT_EQ(device.Receive(2000), std::string("\xB0\x07\x00\x00\xB7", 5));

    // The frame only went out and nothing has come in, so ReadByte returns false at once instead
    // of waiting.
    EXPECT_EQ(port->BytesWaiting(), 0);
    uint8_t byte = 0x55;
    EXPECT_FALSE(port->ReadByte(byte));  // nothing there: no blocking

    // Raw mode: CR, LF, XON/XOFF, 0 and 0xFF pass unchanged.
    const std::string sent("\x4F\r\n\x11\x13\x00\xFF\x03", 8);
    device.Send(sent);
    std::string got;
    // Polls up to 2000 times with a 1 ms sleep when nothing is waiting, so a lost byte fails the
    // test after about two seconds instead of hanging it.
    for (int tries = 0; tries < 2000 && got.size() < sent.size(); ++tries) {
        if (port->BytesWaiting() > 0 && port->ReadByte(byte)) {
            got += static_cast<char>(byte);
        } else {
            ::usleep(1000);
        }
    }
    EXPECT_EQ(got, sent);
    port->Close();
    // After Close, Write fails and BytesWaiting reports 0.
    EXPECT_FALSE(port->Write(frame, sizeof frame));
    EXPECT_EQ(port->BytesWaiting(), 0);
}

TEST(SerialPortTest, OpensExclusivelyAndWithTheRightLineSettings) {
    test::TestPrefix prefix;
    test::PseudoTerminal device(prefix, 12);
    auto first = OpenSerialPort(12);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(OpenSerialPort(12), nullptr);  // busy while the first one holds it

    struct termios tio;
    const std::string path = prefix.Root() + "/dosdevices/com12";
    // Opened read-only and non-blocking beside the held port; O_NOCTTY keeps the device from
    // becoming the test's controlling terminal.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(fd, 0);  // the superuser passes TIOCEXCL; enough to read the settings
    ASSERT_EQ(::tcgetattr(fd, &tio), 0);
    ::close(fd);
    EXPECT_EQ(::cfgetispeed(&tio), static_cast<speed_t>(B9600));
    EXPECT_EQ(::cfgetospeed(&tio), static_cast<speed_t>(B9600));
    // One stop bit, no parity, no hardware or software flow control, no CR translation, and no
    // canonical mode, echo or signals.
    EXPECT_EQ(tio.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_EQ(tio.c_cflag & (PARENB | CSTOPB | CRTSCTS), 0u);
    EXPECT_EQ(tio.c_iflag & (IXON | IXOFF | ICRNL), 0u);
    EXPECT_EQ(tio.c_lflag & (ICANON | ECHO | ISIG), 0u);

    first.reset();  // closing makes it free again
    EXPECT_NE(OpenSerialPort(12), nullptr);
}

TEST(SerialPortTest, MissingOrUnusablePortsDoNotOpen) {
    test::TestPrefix prefix;
    test::TestPrefix::WriteFile(prefix.Root() + "/plain", "not a terminal");
    prefix.Link(prefix.Root() + "/plain", "com3");
    prefix.Link(prefix.Root() + "/nothing", "com4");
    // Numbers 0 and -1 and 256, a number with no link, a link to a plain file and a link to a
    // missing path all give nullptr.
    for (int number : {0, -1, 1, 3, 4, 256}) EXPECT_EQ(OpenSerialPort(number), nullptr) << number;
}

TEST(SerialPortTest, ADeviceThatHangsUpGivesFailuresNotHangs) {
    test::TestPrefix prefix;
    test::PseudoTerminal device(prefix, 2);
    auto port = OpenSerialPort(2);
    ASSERT_NE(port, nullptr);
    // After the hangup each call returns promptly with 0 or false.
    device.Hangup();
    EXPECT_EQ(port->BytesWaiting(), 0);
    uint8_t byte = 0;
    EXPECT_FALSE(port->ReadByte(byte));
    const uint8_t frame[] = {0xB0, 0x00, 0xB0};
    EXPECT_FALSE(port->Write(frame, sizeof frame));
}

}  // namespace
}  // namespace vessilo
