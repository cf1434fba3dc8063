#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/serial_port.h"

namespace vessilo {
namespace {

// The meter simulator of the Linux build answers on the COM port named by
// VESSILO_TEST_METER_COM (a pseudo-terminal linked in the Wine prefix's dosdevices).
int MeterPort() {
    const char* port = std::getenv("VESSILO_TEST_METER_COM");
    return port ? std::atoi(port) : 0;
}

std::vector<uint8_t> Exchange(SerialPort& port, const std::vector<uint8_t>& frame, size_t want) {
    std::vector<uint8_t> reply;
    EXPECT_TRUE(port.Write(frame.data(), frame.size()));
    const uint32_t start = MonotonicTickCount();
    while (reply.size() < want && MonotonicTickCount() - start < 3000) {
        if (port.BytesWaiting() == 0) {
            SleepMilliseconds(1);
            continue;
        }
        uint8_t byte = 0;
        if (port.ReadByte(byte)) reply.push_back(byte);
    }
    return reply;
}

bool Checksummed(const std::vector<uint8_t>& reply) {
    uint8_t sum = 0;
    for (size_t i = 0; i + 1 < reply.size(); ++i) sum = static_cast<uint8_t>(sum + reply[i]);
    return !reply.empty() && reply.back() == sum;
}

TEST(Win32SerialPort, MeterAnswersOnALinkedComPort) {
    const int number = MeterPort();
    if (number == 0) GTEST_SKIP() << "no meter simulator (VESSILO_TEST_METER_COM)";
    std::unique_ptr<SerialPort> port = OpenSerialPort(number);
    ASSERT_NE(port, nullptr);
    // Exclusive use is not checked here: Wine, unlike the Windows serial driver, lets a
    // second opener in.
    port->RaiseRts();  // fails on a pseudo-terminal, and must not matter
    uint8_t byte = 0;
    EXPECT_EQ(port->BytesWaiting(), 0);
    EXPECT_FALSE(port->ReadByte(byte));  // nothing waiting: returns at once

    const std::vector<uint8_t> header = Exchange(*port, {0xB0, 0x07, 0x00, 0x00, 0xB7}, 11);
    ASSERT_EQ(header.size(), 11u);
    EXPECT_EQ(header[0], 0x4F);
    EXPECT_EQ(header[1], 0xF8);
    EXPECT_TRUE(Checksummed(header));
    const int count = header[4] + 256 * header[5];  // d4 + 256 * d5
    EXPECT_EQ(count, 3);                            // as the script starts the simulator

    const std::vector<uint8_t> reading = Exchange(*port, {0xB0, 0x07, 0x01, 0x00, 0xB8}, 11);
    ASSERT_EQ(reading.size(), 11u);
    EXPECT_TRUE(Checksummed(reading));
    EXPECT_EQ((reading[8] & 3) * 256 + reading[9], 95);

    const std::vector<uint8_t> serial = Exchange(*port, {0xB0, 0x00, 0xB0}, 8);
    ASSERT_EQ(serial.size(), 8u);
    EXPECT_EQ(serial[1], 0xFF);
    EXPECT_TRUE(Checksummed(serial));

    port->Close();
    port = OpenSerialPort(number);  // free again once closed
    EXPECT_NE(port, nullptr);
}

}  // namespace
}  // namespace vessilo
