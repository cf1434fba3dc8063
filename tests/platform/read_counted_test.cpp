#include "core/serial/read_counted.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "tests/equipment/recording_frame/recording_frame.h"
#include "tests/platform/pseudo_terminal.h"

namespace vessilo {
namespace {

const std::string kReply("\x4F\xF8\x00\x00\x0E\x4E\x1E\x0B\x00\x5F\x2B", 11);

class ReadCountedTest : public ::testing::Test {
  protected:
    ReadCountedTest() : device_(prefix_, 7), port_(OpenSerialPort(7)) {}

    // Milliseconds a read took.
    template <typename F>
    static long Timed(F&& read) {
        const auto start = std::chrono::steady_clock::now();
        read();
        return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::steady_clock::now() - start)
                                     .count());
    }

    test::TestPrefix prefix_;
    test::PseudoTerminal device_;
    std::unique_ptr<SerialPort> port_;
    std::vector<uint8_t> buffer_;
    test::RecordingFrame frame_;
};

TEST_F(ReadCountedTest, ElevenBytesThenTheTwelfthPassWaitsOutTheDeadline) {
    ASSERT_NE(port_, nullptr);
    device_.Send(kReply);
    std::string text;
    const long took = Timed([&] { text = ReadCounted(frame_, *port_, buffer_, 300, 11); });
    EXPECT_GE(took, 299);  // the twelfth pass waited for a byte until the deadline
    std::string shown = kReply;
    shown[2] = shown[3] = shown[8] = ' ';  // byte 0 appears as a blank in the text only
    EXPECT_EQ(text, shown);
    EXPECT_EQ(std::string(buffer_.begin(), buffer_.end()), kReply);
}

TEST_F(ReadCountedTest, ATwelfthByteIsTakenAndAThirteenthLeftWaiting) {
    ASSERT_NE(port_, nullptr);
    device_.Send(kReply + "\x01\x02");
    const std::string text = ReadCounted(frame_, *port_, buffer_, 2000, 11);
    EXPECT_EQ(text.size(), 12u);
    EXPECT_EQ(buffer_.size(), 12u);
    EXPECT_EQ(buffer_[11], 0x01);
    // The next read starts with the byte that was left.
    EXPECT_EQ(ReadCounted(frame_, *port_, buffer_, 50, 0), "\x02");
}

// With a quiet time, the read ends once the line has stayed quiet that long after the
// count-th byte. A byte that follows within it is taken, so an overlong reply is still seen,
// also when it comes in two parts or after the deadline; a byte that comes later is left for
// the next read even though the deadline is far off; a short reply still waits out the
// deadline.
TEST_F(ReadCountedTest, QuietTimeAfterTheCountedBytesEndsTheRead) {
    ASSERT_NE(port_, nullptr);
    const struct {
        const char* what;
        std::string first;
        int firstAtMs, gapMs;  // when the first part is sent; the 12th byte that long after
        uint32_t deadlineMs;
        size_t taken;
    } cases[] = {
        {"overlong in one piece", kReply + "\x55", 0, -1, 3000, 12},
        {"overlong in two parts", kReply, 0, 60, 3000, 12},
        {"extra byte after the deadline", kReply, 250, 80, 300, 12},
        {"a later byte is not this reply's", kReply, 0, 700, 3000, 11},
        {"short reply", kReply.substr(0, 10), 0, -1, 300, 10},
    };
    constexpr uint32_t kQuietMs = 150;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::thread device([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(c.firstAtMs));
            device_.Send(c.first);
            if (c.gapMs < 0) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(c.gapMs));
            device_.Send("\x55");
        });
        ReadCounted(frame_, *port_, buffer_, c.deadlineMs, 11, kQuietMs);
        device.join();
        EXPECT_EQ(buffer_.size(), c.taken);
        EXPECT_EQ(std::string(buffer_.begin(), buffer_.begin() + 10), kReply.substr(0, 10));
        std::vector<uint8_t> rest;
        ReadCounted(frame_, *port_, rest, 30, 16);  // whatever was left over
    }
}

TEST_F(ReadCountedTest, NothingSentGivesEmptyTextAfterTheTimeoutAndOneOldByte) {
    ASSERT_NE(port_, nullptr);
    buffer_ = {0x42, 0x43};
    std::string text = "unset";
    const long took = Timed([&] { text = ReadCounted(frame_, *port_, buffer_, 150, 11); });
    EXPECT_GE(took, 149);
    EXPECT_EQ(text, "");
    EXPECT_EQ(buffer_, std::vector<uint8_t>{0x42});
}

TEST_F(ReadCountedTest, BytesArrivingWhileItWaitsAreTakenAndEventsAreDispatched) {
    ASSERT_NE(port_, nullptr);
    // The "device" answers from inside the event dispatch, i.e. while the read waits.
    int dispatches = 0;
    frame_.onDispatch = [&] {
        if (++dispatches == 3) device_.Send("\x4F\xFF");
    };
    EXPECT_EQ(ReadCounted(frame_, *port_, buffer_, 3000, 1), "\x4F\xFF");
    EXPECT_GE(dispatches, 3);
}

TEST_F(ReadCountedTest, CancelStopsTheWaitingButNotTheWaitingBytes) {
    ASSERT_NE(port_, nullptr);
    frame_.onDispatch = [this] { frame_.Cancel(); };
    std::string text;
    const long took = Timed([&] { text = ReadCounted(frame_, *port_, buffer_, 60000, 11); });
    EXPECT_LT(took, 30000);  // not the minute: the cancel ended the wait
    EXPECT_EQ(text, "");

    device_.Send("\x4F\xF8\x05");
    // Let the bytes cross the terminal before the (non-waiting) cancelled read.
    for (int i = 0; i < 2000 && port_->BytesWaiting() < 3; ++i) ::usleep(1000);
    EXPECT_EQ(ReadCounted(frame_, *port_, buffer_, 60000, 11), "\x4F\xF8\x05");
}

TEST_F(ReadCountedTest, TheDeadlineHoldsAcrossTheWrapOfTheTickCount) {
    ASSERT_NE(port_, nullptr);
    uint32_t tick = 0xFFFFFFF0u;  // 16 ms before the wrap
    frame_.tick = [&] { return tick++; };
    std::string text = "unset";
    text = ReadCounted(frame_, *port_, buffer_, 40, 2);
    EXPECT_EQ(text, "");
    // It stopped at the deadline 40 ticks on, not after 2^32 of them.
    EXPECT_LT(tick - 0xFFFFFFF0u, 200u);
    EXPECT_GE(tick - 0xFFFFFFF0u, 40u);
}

TEST_F(ReadCountedTest, NeverStoresPastItsBuffer) {
    ASSERT_NE(port_, nullptr);
    // More than the terminal holds at once: the device writes while the read takes bytes.
    std::thread writer([&] { device_.Send(std::string(8200, 'x')); });
    const std::string text = ReadCounted(frame_, *port_, buffer_, 20000, 9000);
    writer.join();
    EXPECT_EQ(text.size(), 8193u);
    EXPECT_EQ(buffer_.size(), 8193u);
    EXPECT_EQ(ReadCounted(frame_, *port_, buffer_, 2000, 6), "xxxxxxx");
}

}  // namespace
}  // namespace vessilo
