// The file container: recognition result codes, message framing, the log store, and the
// "Stop" texts of a file that cannot be read to its end.

#include <gtest/gtest.h>

#include <functional>

#include "tests/history_parser/vessilo_api.h"

namespace vessilo_test {
namespace {

using hxf::Bytes;
using hxf::HxfFile;
using hxf::Message;

// The library is closed before the code is returned, so each case starts from a fresh state.
int Recognize(const Bytes& bytes) {
    const int code = Api().specify(bytes.data(), static_cast<int>(bytes.size()));
    Api().close();
    return code;
}

// Three records numbered from 10, so the newest is record 12.
HxfFile OneDay() {
    HxfFile file;
    file.firstHistoryNumber = 10;
    file.Day(2026, 3, 2);
    file.Basal("06:00", 100);
    file.Bolus("08:00", 250);
    file.Glucose("09:00", 120);
    return file;
}

// Index of the logs-information message in a default file's message list.
constexpr size_t kLogsInfo = 16;

// The byte offset at which message `count` starts, taken as the serialized size of the messages
// before it; the expected offsets in stop texts come from this.
size_t OffsetOf(const std::vector<Message>& messages, size_t count) {
    return hxf::Serialize(std::vector<Message>(messages.begin(), messages.begin() + count)).size();
}

// The change function edits the description before messages are built, and the fault function
// edits the built message list; each case expects one recognition code.
TEST(Recognition, ResultCodes) {
    struct Case {
        const char* name;
        std::function<void(HxfFile&)> change;
        std::function<void(std::vector<Message>&)> fault;
        int code;
    };
    const Case cases[] = {
        {"complete file", nullptr, nullptr, 0},
        {"old revision, 6-byte header",
         [](HxfFile& f) {
             // Revision 0.1.2 with a 6-byte header is accepted.
             f.hxfRevision = {0, 1, 2};
             f.formatHeader = Bytes{0, 0, 0, 1, 0, 2};
         },
         nullptr, 0},
        {"settings image of 110 bytes", [](HxfFile& f) { f.settings.resize(110); }, nullptr, 0},
        {"factory data without final NUL", nullptr,
         [](std::vector<Message>& m) {
             // A factory data payload without a final NUL still gives 0.
             m[2].payload = Bytes{'a', 'b'};
         },
         0},
        {"first message checksum", nullptr,
         [](std::vector<Message>& m) { m[0].badChecksum = true; }, 1},
        {"first message of 8 bytes", [](HxfFile& f) { f.formatHeader = Bytes(8, 0); }, nullptr, 1},
        {"0.1.3 with a 14-byte header",
         [](HxfFile& f) {
             // A 14-byte header for 0.1.3 and a 12-byte header for 0.1.4 both give 1.
             f.hxfRevision = {0, 1, 3};
             f.formatHeader = Bytes{0, 0, 0, 1, 0, 3, 0, 0, 0, 0, 0, 0, 'A', 0};
         },
         nullptr, 1},
        {"0.1.4 with a 12-byte header",
         [](HxfFile& f) { f.formatHeader = Bytes{0, 0, 0, 1, 0, 4, 0, 0, 0, 0, 0, 0}; }, nullptr,
         1},
        {"names without a product",
         [](HxfFile& f) {
             // A 12-byte header followed by a manufacturer name and no product.
             Bytes h{0, 0, 0, 1, 0, 5, 0, 0, 0, 0, 0, 0};
             for (char c : std::string("Ardmont")) h.push_back(static_cast<uint8_t>(c));
             f.formatHeader = h;
         },
         nullptr, 1},
        {"controller message of 14 bytes", [](HxfFile& f) { f.controllerMessage = Bytes(14, 0); },
         nullptr, 2},
        {"nothing after the format header", nullptr, [](std::vector<Message>& m) { m.resize(1); },
         2},
        {"no basal program names", [](HxfFile& f) { f.basalNames.clear(); }, nullptr, 3},
        {"basal name entry past the end",
         [](HxfFile& f) {
             f.basalNamesMessage = Bytes{0, 2, 0, 0, 0, 4, 0, 0, 'a', 'b', 'c', 'd'};
         },
         nullptr, 3},
        {"basal names message too short",
         [](HxfFile& f) {
             f.basalNamesMessage = Bytes{0, 1, 0};
         },
         nullptr, 3},
        {"settings image of 89 bytes", [](HxfFile& f) { f.settings.resize(89); }, nullptr, 4},
        {"settings image missing", nullptr, [](std::vector<Message>& m) { m.resize(4); }, 4},
        {"profile of 204 bytes", [](HxfFile& f) { f.profiles[3].payloadLength = 204; }, nullptr, 5},
        {"profile of 206 bytes", [](HxfFile& f) { f.profiles[10].payloadLength = 206; }, nullptr,
         5},
        {"ten profiles", [](HxfFile& f) { f.profiles.pop_back(); },
         [](std::vector<Message>& m) { m.resize(15); }, 5},
        {"factory data unreadable", nullptr,
         [](std::vector<Message>& m) { m[2].badChecksum = true; }, 6},
        {"factory data missing", nullptr, [](std::vector<Message>& m) { m.resize(2); }, 6},
        {"manufacturer in other case", [](HxfFile& f) { f.manufacturer = "ardmont"; }, nullptr, 7},
        {"other product", [](HxfFile& f) { f.product = "Vessilo2"; }, nullptr, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HxfFile file = OneDay();
        if (c.change) c.change(file);
        std::vector<Message> messages = file.Messages();
        if (c.fault) c.fault(messages);
        EXPECT_EQ(Recognize(hxf::Serialize(messages)), c.code);
    }
    // Empty input gives 1.
    EXPECT_EQ(Recognize(Bytes{}), 1);
}

// Revision 0.1.2 has no factory data; the library still reports both names, and the file then
// reads to at least one line.
TEST(Recognition, OldFormatsAssumeTheNames) {
    HxfFile file = OneDay();
    file.hxfRevision = {0, 1, 2};  // no factory data, 12-byte header
    const Bytes bytes = file.Build();
    ASSERT_EQ(Api().specify(bytes.data(), static_cast<int>(bytes.size())), 0);
    char maker[32], product[32];
    Api().productId(maker, product);
    EXPECT_STREQ(maker, "Ardmont");
    EXPECT_STREQ(product, "Vessilo");
    // Closed before ReadAll opens the file again.
    Api().close();
    EXPECT_FALSE(ReadAll(bytes).lines.empty());
}

// The three extra messages must not stop the read: record 12 still comes out with no failure, and
// each message is reported on stderr by its first byte in hex and its length (200 is 0xc8, 27 is
// 0x1b).
TEST(Framing, ShortBodiesAndChecksumWrap) {
    // One- and two-byte bodies carry no checksum: here as unknown log ids, skipped.
    HxfFile file = OneDay();
    Message one;
    one.payload = Bytes{200};
    one.noChecksum = true;
    Message two;
    two.payload = Bytes{201, 7};
    two.noChecksum = true;
    // A payload whose sum passes 65535: the checksum is the sum modulo 65536.
    Message wrap;
    // The sum is 27 + 299 * 255 = 76272, which passes 65535; modulo 65536 it is 10736.
    wrap.payload = Bytes(300, 0xFF);
    wrap.payload[0] = 27;
    file.extraRecordMessages = {one, two, wrap};
    testing::internal::CaptureStderr();
    const Reading reading = ReadAll(file);
    const std::string diagnostics = testing::internal::GetCapturedStderr();
    EXPECT_EQ(reading.failure, "");
    EXPECT_NE(HistoryLine(reading, 12), "");
    EXPECT_NE(diagnostics.find("Unknown command: 0xc8 (1)\r\n"), std::string::npos);
    EXPECT_NE(diagnostics.find("Unknown command: 0xc9 (2)\r\n"), std::string::npos);
    EXPECT_NE(diagnostics.find("Unknown command: 0x1b (300)\r\n"), std::string::npos);
}

// Each fault function builds its expected stop text from the message list before it is serialized.
TEST(Framing, StopTexts) {
    struct Case {
        const char* name;
        std::function<void(HxfFile&)> change;
        std::function<std::string(std::vector<Message>&)> fault;  // returns the expected text
    };
    const Case cases[] = {
        {"logs information missing", nullptr,
         [](std::vector<Message>& m) {
             // Dropping the logs information and everything after it stops the read where that
             // message would start.
             m.resize(kLogsInfo);
             return "Stop\tAttempt to read past end of input data at " +
                    std::to_string(OffsetOf(m, kLogsInfo)) + "\n";
         }},
        {"lone byte after the last record", nullptr,
         [](std::vector<Message>& m) {
             // The expected offset is the end of the last real record, taken before the stray
             // message is added.
             const size_t end = OffsetOf(m, m.size());
             Message stray;
             stray.payload = Bytes{0};
             stray.noChecksum = true;
             stray.lengthField = 0;  // written as 2 length bytes; the test cuts one away below
             m.push_back(stray);
             return "Stop\tAttempt to read past end of input data at " + std::to_string(end) + "\n";
         }},
        {"record message too big", nullptr,
         [](std::vector<Message>& m) {
             // One byte over the 5000 limit; the reported offset is two bytes past the start of
             // the last message.
             m.back().lengthField = 5001;
             return "Stop\tMessage too big (5001 > 5000) at " +
                    std::to_string(OffsetOf(m, m.size() - 1) + 2) + "\n";
         }},
        {"record message past the end", nullptr,
         [](std::vector<Message>& m) {
             // The length field claims three more bytes than the payload has, which runs past the
             // end of the data.
             m.back().lengthField = static_cast<uint16_t>(m.back().payload.size() + 3);
             return "Stop\tMessage extends past end of input data at " +
                    std::to_string(OffsetOf(m, m.size() - 1) + 2) + "\n";
         }},
        {"record checksum", nullptr,
         [](std::vector<Message>& m) {
             m.back().badChecksum = true;
             // The reported size is the payload size plus two.
             return "Stop\tChecksum failed for " + std::to_string(m.back().payload.size() + 2) +
                    " byte message ending at " + std::to_string(OffsetOf(m, m.size())) + "\n";
         }},
        {"empty body", nullptr,
         [](std::vector<Message>& m) {
             // An empty message is reported as a checksum failure of 0 bytes.
             Message empty;
             empty.noChecksum = true;
             m.push_back(empty);
             return "Stop\tChecksum failed for 0 byte message ending at " +
                    std::to_string(OffsetOf(m, m.size())) + "\n";
         }},
        {"25 logs announced", [](HxfFile& f) { f.logEntries = 25; },
         [](std::vector<Message>&) {
             return std::string("Stop\tProblem parsing logs information message\n");
         }},
        {"logs information cut short", nullptr,
         [](std::vector<Message>& m) {
             // One byte short of its layout.
             m[kLogsInfo].payload.resize(m[kLogsInfo].payload.size() - 1);
             return std::string("Stop\tProblem parsing logs information message\n");
         }},
        {"records out of order", [](HxfFile& f) { f.history[1].number = 11 + 5; },
         [](std::vector<Message>& m) {
             // Newest first: 12, then 16 where 11 was expected.
             return "Stop\tProblem processing eLogHist log record ending at " +
                    std::to_string(OffsetOf(m, kLogsInfo + 3)) +
                    " (85 bytes), expecting log record 11 (max 7191)\n";
         }},
        {"announced range reversed",
         [](HxfFile& f) {
             // The expected count is 5 - 10 + 1 = -4.
             f.historyRange = hxf::LogRange{10, 5};
         },
         [](std::vector<Message>&) {
             return std::string(
                 "Stop\tMissing log records: expecting -4 eLogHist records, got 0\n");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HxfFile file = OneDay();
        if (c.change) c.change(file);
        std::vector<Message> messages = file.Messages();
        const std::string expected = c.fault(messages);
        Bytes bytes = hxf::Serialize(messages);
        // Only this case is cut after serialization, so the stray message ends inside its length
        // bytes.
        if (std::string(c.name) == "lone byte after the last record")
            bytes.resize(bytes.size() - 2);
        const Reading reading = ReadAll(bytes);
        // Each of these files is still recognized, yet it yields no lines: only the stop text, and
        // nothing after it.
        EXPECT_EQ(reading.code, 0);
        EXPECT_TRUE(reading.lines.empty());
        EXPECT_EQ(reading.failure, expected);
        EXPECT_FALSE(reading.afterEnd);
    }
}

// Records 95 to 97 are announced but never arrive and are dropped without a failure.
TEST(LogStore, MissingOldestRecordsAreDropped) {
    // Announced 95..100, only 100, 99, 98 arrive: the log holds 98..100.
    HxfFile file;
    file.firstHistoryNumber = 98;
    file.historyRange = hxf::LogRange{95, 100};
    file.Day(2026, 3, 2);
    file.Bolus("06:00", 100);
    file.Bolus("07:00", 200);
    file.Record("08:00", hxf::kBolus, hxf::BolusDetails(300, 0, 1));
    const Reading reading = ReadAll(file);
    EXPECT_EQ(reading.failure, "");
    EXPECT_NE(HistoryLine(reading, 98), "");
    // Record 99 is the 200-unit bolus at 07:00, read back as 2.00.
    EXPECT_NE(HistoryLine(reading, 99).find("\tVolume\t2.00\t"), std::string::npos);
    EXPECT_NE(HistoryLine(reading, 100), "");
}

// With an all-ones range (an empty log), numbers up to 0x7FFFFFFF and 0xFFFFFFFF itself are
// skipped, while 0x80000000 and 0xFFFFFFFE are refused; a number above the range passes only as
// the first record read.
TEST(LogStore, RecordNumbersOutsideTheAnnouncedRange) {
    struct Case {
        const char* name;
        hxf::LogRange range;
        std::vector<uint32_t> numbers;  // newest first as written
        bool refused;
    } cases[] = {
        {"empty log skips 0", {0xFFFFFFFFu, 0xFFFFFFFFu}, {0}, false},
        {"empty log skips 0x7FFFFFFF", {0xFFFFFFFFu, 0xFFFFFFFFu}, {0x7FFFFFFF}, false},
        {"empty log skips 0xFFFFFFFF", {0xFFFFFFFFu, 0xFFFFFFFFu}, {0xFFFFFFFFu}, false},
        {"empty log refuses 0x80000000", {0xFFFFFFFFu, 0xFFFFFFFFu}, {0x80000000u}, true},
        {"empty log refuses 0xFFFFFFFE", {0xFFFFFFFFu, 0xFFFFFFFFu}, {0xFFFFFFFEu}, true},
        {"newer than announced, first", {1, 2}, {7, 2, 1}, false},
        {"newer than announced, after one stored", {1, 2}, {2, 7, 1}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HxfFile file;
        file.historyRange = c.range;
        file.Day(2026, 3, 2);
        // Written oldest first in the description: reverse the newest-first list.
        for (size_t i = 0; i < c.numbers.size(); ++i) {
            // The list {7, 2, 1} is written as 1, 2, 7.
            file.Bolus("08:00", 100).number = c.numbers[c.numbers.size() - 1 - i];
        }
        const Reading reading = ReadAll(file);
        if (c.refused) {
            EXPECT_EQ(reading.failure.rfind("Stop\tProblem processing eLogHist log record", 0), 0u)
                << reading.failure;
        } else {
            EXPECT_EQ(reading.failure, "");
        }
    }
}

// No file cut at any byte, and no length field pointing past the end, may crash the library
// or make it read outside the buffer (the sanitizer build checks the latter).
TEST(Robustness, FileCutAtEveryOffset) {
    HxfFile file = OneDay();
    file.Alarm("08:30", 17);
    const Bytes whole = file.Build();
    // Every cut from 0 up to the whole file, both ends included; each read must stay within 64
    // lines.
    for (size_t cut = 0; cut <= whole.size(); ++cut) {
        // A heap copy of exactly the cut size, so that a read beyond it is caught.
        const Bytes bytes(whole.begin(), whole.begin() + static_cast<long>(cut));
        const Reading reading = ReadAll(bytes);
        EXPECT_LE(reading.lines.size(), 64u) << cut;
    }
}

// Eleven record types, each written with payloads of 0, 5, 14 and 21 bytes.
TEST(Robustness, RecordPayloadsShorterThanTheirLayout) {
    HxfFile file;
    file.Day(2026, 3, 2);
    const uint32_t types[] = {hxf::kBolus,     hxf::kBasal,     hxf::kBg,        hxf::kSuggCalc,
                              hxf::kAlarm,     hxf::kRemoteHaz, hxf::kCarb,      hxf::kTermBolus,
                              hxf::kTermBasal, hxf::kTimeAdj,   hxf::kDateChange};
    int hour = 1;
    for (uint32_t type : types) {
        for (int length : {0, 5, 14, 21}) {
            char time[8];
            // The hour counts the type and the minute is the length, so each record's time is
            // distinct: the third type at 14 bytes gives 03:14.
            std::snprintf(time, sizeof time, "%02d:%02d", hour, length);
            file.Record(time, type, hxf::BolusDetails(500)).payloadLength = length;
        }
        ++hour;
    }
    // An alarm cut to 3 bytes.
    file.Alarm("23:00", 17).payloadLength = 3;
    testing::internal::CaptureStderr();
    const Reading reading = ReadAll(file);
    // The diagnostics are captured and dropped; the test only requires that the read ends without
    // a failure text.
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(reading.failure, "");
}

}  // namespace
}  // namespace vessilo_test
