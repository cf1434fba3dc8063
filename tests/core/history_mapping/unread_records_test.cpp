// A history whose reading the library stopped part-way, or that names damaged records, must
// not pass for complete: the counts of unread and expected records say what is missing.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/frame/transfer_run.h"
#include "core/importers/history/history_answer.h"
#include "tests/core/history_mapping/history_test_lines.h"

namespace vessilo {
namespace {

// Lines joined as the reader does; `normalEnd` adds the empty last line of a complete read.
std::string Text(const std::vector<std::string>& lines, bool normalEnd) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r";
    return normalEnd ? text + "\r" : text;
}

TEST(UnreadRecords, CountedFromDamagedLinesAndAStop) {
    const std::string bg = test::BgLine("10:00:00", "120");
    const std::string alarm =
        test::PumpAlarmLine("09:00:00", "PUMP HAZ", "AlrmHAZ_PUMP_OCCL", "17");
    const struct {
        std::vector<std::string> lines;
        bool normalEnd;
        int unread, expected;
    } cases[] = {
        {{bg, alarm}, true, 0, 0},
        {{bg, "Error\tCRC\tHistory\t12", alarm, "Error\tEEPROM\tAlarm\t3"}, true, 2, 4},
        {{bg, alarm, "Stop\tReceived alarm"}, false, 1, 3},
        {{bg, "Error\tCRC\tHistory\t11"}, false, 1, 2},  // the stop is the damaged record
        {{"Stop\tReceived alarm"}, false, 1, 1},
        {{bg, "Error\t\tHistory\tx"}, true, 0, 0},  // no record named
    };
    for (const auto& c : cases) {
        RunFrame frame;
        ImportSession session(frame);
        session.headerTemplate = HeaderTemplate();
        const std::string answer = HistoryAnswer(
            session, LibraryLines::FromText(Text(c.lines, c.normalEnd), '\r'), "x.hxf", 1000);
        EXPECT_EQ(answer.rfind("TRANSFER OK", 0), 0u);
        EXPECT_EQ(session.unreadRecords, c.unread) << c.lines.back();
        EXPECT_EQ(session.expectedRecords, c.expected) << c.lines.back();
    }
}

}  // namespace
}  // namespace vessilo
