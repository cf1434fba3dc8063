// ReadCounted against the meter simulator, with the header request and the timings the
// meter import uses: the command, a 20 ms settle, then 11 bytes within 50 ms.
#include <gtest/gtest.h>

#include "core/serial/read_counted.h"
#include "platform/clock.h"
#include "tests/equipment/meter_simulator/meter_simulator.h"
#include "tests/platform/test_prefix.h"

namespace vessilo {
namespace {

// The simulator is linked under the prefix as this port number, which OpenSerialPort then opens.
constexpr int kPort = 9;

// Each exchange builds its own prefix and simulator, sends the header request, waits 20 ms, then
// reads up to 11 bytes within 50 ms into reply and returns ReadCounted's text; the port is closed
// before the simulator stops.
std::string HeaderExchange(const meter_sim::MeterOptions& options, std::vector<uint8_t>& reply) {
    test::TestPrefix prefix;
    meter_sim::MeterSimulator meter(options);
    std::string error;
    EXPECT_TRUE(meter.Start(&error)) << error;
    EXPECT_TRUE(meter.LinkAsComPort(prefix.Root(), kPort, &error)) << error;
    auto port = OpenSerialPort(kPort);
    EXPECT_NE(port, nullptr);
    if (!port) return "no port";
    RunFrame frame;
    const uint8_t header[] = {0xB0, 0x07, 0x00, 0x00, 0xB7};
    EXPECT_TRUE(port->Write(header, sizeof header));
    SleepMilliseconds(20);
    std::string text = ReadCounted(frame, *port, reply, 50, 11);
    port.reset();
    meter.Stop();
    return text;
}

meter_sim::MeterOptions Meter(int readings) {
    meter_sim::MeterOptions options;
    options.readings = meter_sim::GenerateReadings(readings, {95}, {"-"});
    return options;
}

TEST(ReadCountedMeterTest, TakesTheElevenByteHeaderReply) {
    std::vector<uint8_t> reply;
    const std::string text = HeaderExchange(Meter(3), reply);
    ASSERT_EQ(reply.size(), 11u) << text;
    EXPECT_EQ(reply[0], 0x4F);
    EXPECT_EQ(reply[1], 0xF8);
    // The count is stored low byte first in bytes 4 and 5, so three readings give 3 and 0.
    EXPECT_EQ(reply[4] + 256 * reply[5], 3);  // number of stored readings
    EXPECT_EQ(text.size(), 11u);
}

// With this fault set a twelfth byte arrives, and ReadCounted takes it, leaving the length check
// to the caller.
TEST(ReadCountedMeterTest, TakesATwelfthByteSoTheLengthCheckCanRejectIt) {
    meter_sim::MeterOptions options = Meter(3);
    options.faults.longReplies = {0};
    std::vector<uint8_t> reply;
    HeaderExchange(options, reply);
    EXPECT_EQ(reply.size(), 12u);
}

TEST(ReadCountedMeterTest, ASilentMeterGivesEmptyText) {
    meter_sim::MeterOptions options = Meter(3);
    options.faults.silent = true;
    // The one-byte reply must come back unchanged when the meter sends nothing.
    std::vector<uint8_t> reply{0x77};
    EXPECT_EQ(HeaderExchange(options, reply), "");
    EXPECT_EQ(reply, std::vector<uint8_t>{0x77});
}

}  // namespace
}  // namespace vessilo
