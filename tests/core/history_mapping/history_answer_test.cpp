// From the library's lines to the importer's answer: final order, durations, header, progress
// and cancel.

#include "core/importers/history/history_answer.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/text/list_ops.h"
#include "core/text/text_ops.h"
#include "core/text/text_walker.h"
#include "tests/core/history_mapping/history_test_lines.h"
#include "tests/equipment/recording_frame/recording_frame.h"

namespace vessilo {
namespace {

using test::BasalLine;
using test::BgLine;
using test::HistoryLine;
using test::HistoryText;

// The full header template the answer fills. Any placeholder it does not fill stays in the header
// as written.
const char* const kHeaderTemplate =
    "TRANSFER OK|TIMEOFIMPORT=[TIMEOFIMPORT]^METERNAME=[METERNAME]^METERTYPE=[METERTYPE]"
    "^METERID=[METERID]^RECORDS=[RECORDS]^METER_DATETIME=[METER_DATETIME]"
    "^METER_TIMEDIFFTOPC=[METER_TIMEDIFFTOPC]^USERS=[USERS]^NBG=[NBG]^NBP=[NBP]^NIG=[NIG]"
    "^NBU=[NBU]^NSP=[NSP]^NMED=[NMED]^NIPB=[NIPB]^NIPBSL=[NIPBSL]^NKETONES=[NKETONES]"
    "^NSTEPS=[NSTEPS]^NWEIGHT=[NWEIGHT]^NCONFIG=[NCONFIG]^COM=[COM]"
    "^CONTAINEDDATA=[CONTAINEDDATA]^METERBGUNIT=[METERBGUNIT]^SWVERSION=[SWVERSION]"
    "^EEVERSION=[EEVERSION]\rBEGIN DATA";

// Each test drives HistoryAnswer with a session tied to a recording frame, so progress reports,
// status texts and dispatches can be checked afterwards.
class HistoryAnswerTest : public ::testing::Test {
  protected:
    void SetUp() override { session.headerTemplate = kHeaderTemplate; }
    // The answer with the records it left in the session as its record lines.
    std::string HistoryAnswer(const std::string& text, const std::string& path, int device) {
        std::string answer =
            vessilo::HistoryAnswer(session, LibraryLines::FromText(text, '\r'), path, device);
        session.importRecords.AppendText(answer);
        return answer;
    }

    test::RecordingFrame frame;
    ImportSession session{frame};
    // Members are built in declaration order, so frame exists before session is bound to it, and
    // status refers into that frame.
    const std::vector<std::string>& status = frame.status;
};

std::string HeaderLine(const std::string& answer) {
    return Field(answer, 1, "\r");
}

// Joins fields with '|' and no trailing separator, so {"a", "", "b"} gives "a||b".
std::string Join(const std::vector<std::string>& fields) {
    std::string line;
    for (size_t k = 0; k < fields.size(); ++k) line += (k > 0 ? "|" : "") + fields[k];
    return line;
}

// The library delivers the lines newest first. In the answer the history comes oldest first,
// followed by the configuration record and then the record numbered 005. NO keeps the numbers
// given in delivery order, so the final lines are not sorted by NO.
TEST_F(HistoryAnswerTest, RecordsEndUpOldestFirstWithDurationsAndHeader) {
    // Newest first, as the library delivers them: configuration, then history.
    const std::string text = HistoryText({
        "Factory Data\tZEV-0042",
        "User Setting\tBG_GOAL_LOW\t80",
        "Insulin Summary\t1/5/2011\tTotal Basal\t\tBasal Confirmed\t",
        BgLine("11:00:00", "120"),
        BasalLine("10:30:00", "1.00"),
        HistoryLine("1/5/2011", "09:00:00", "SUSPEND"),
        BasalLine("08:00:00", "0.80"),
    });
    // The backslash path appears unchanged after SOURCE= in the COM key.
    const std::string answer = HistoryAnswer(text, "E:\\week.hxf", 157);

    const std::vector<std::string_view> lines = SplitItems(answer, '\r');
    const std::string header(lines[0]);
    EXPECT_EQ(GetKeyValue("METERNAME", header, "^"), "nuvaro Vessilo");
    EXPECT_EQ(GetKeyValue("METERTYPE", header, "^"), "157");
    EXPECT_EQ(GetKeyValue("METERID", header, "^"), "ZEV-0042");
    EXPECT_EQ(GetKeyValue("RECORDS", header, "^"), "6");
    EXPECT_EQ(GetKeyValue("COM", header, "^"), "SOURCE=E:\\week.hxf");
    EXPECT_EQ(GetKeyValue("METER_DATETIME", header, "^"), "n/a");
    EXPECT_EQ(GetKeyValue("METER_TIMEDIFFTOPC", header, "^"), "n/a");
    // A category met again leaves the list's trailing separator (AddToList).
    EXPECT_EQ(GetKeyValue("CONTAINEDDATA", header, "^"), "GLUCOSE~PUMP BASERATE~");
    // The run's placeholders stay for the run.
    EXPECT_NE(header.find("[TIMEOFIMPORT]"), std::string::npos);
    EXPECT_EQ(session.serialNumber, "ZEV-0042");

    ASSERT_EQ(lines.size(), 11u);  // header, BEGIN DATA, names, 6 records, empty line, ""
    EXPECT_EQ(lines[1], "BEGIN DATA");
    EXPECT_EQ(lines[2],
              "NO|DATE|TIME|DATA1|DATA2|DATA3|DATATYPE|EVENT|EVENTS|DESC|COMMENT|FLAGS|USER|"
              "TEMP|UNIT|PARSEINFO");
    // The 08:00 rate runs until the 09:00 suspend, which is the next datatype-15 record, so its
    // DESC is 60.00 minutes.
    EXPECT_EQ(lines[3], Join({"004", "05012011", "080000", "0.80", "", "", "15", "", "", "60.00",
                              "", "", "", "", "IU", ""}));
    // The suspend record's DESC stays empty, because only records that carry a DESC get a
    // duration.
    EXPECT_EQ(lines[4], Join({"003", "05012011", "090000", "0", "", "", "15", "139", "", "",
                              "SUSPEND", "SUSPEND", "", "", "IU", ""}));
    // The 10:30 rate runs until the 11:00 record at the end of the list, so its DESC is 30.00
    // minutes.
    EXPECT_EQ(lines[5], Join({"002", "05012011", "103000", "1.00", "", "", "15", "", "", "30.00",
                              "DOWNLOAD", "", "", "", "IU", ""}));
    // Glucose records carry their time as hours and minutes only, unlike the six-digit times of
    // the pump records.
    EXPECT_EQ(lines[6], Join({"001", "05012011", "1100", "120", "", "", "1", "", "", "", "", "", "",
                              "", "MG/DL", ""}));
    // A user setting has no date or time; its value goes to DATA1 and its name to DESC.
    EXPECT_EQ(lines[7], Join({"000", "", "", "80", "", "", "2000", "", "", "BG_GOAL_LOW", "", "",
                              "", "", "", ""}));
    EXPECT_EQ(lines[8], Join({"005", "05012011", "110000", "0", "", "", "15", "", "", "",
                              "DOWNLOAD", "", "", "", "IU", ""}));
    EXPECT_EQ(lines[9], "");
    EXPECT_EQ(lines[10], "");
}

// Device 1000 gets a name of its own, different from device 157, and METERTYPE echoes the number
// given.
TEST_F(HistoryAnswerTest, DeviceNameFollowsTheDevice) {
    const std::string answer =
        HistoryAnswer(HistoryText({BgLine("11:00:00", "99")}), "/tmp/h.hxf", 1000);
    EXPECT_EQ(GetKeyValue("METERNAME", HeaderLine(answer), "^"), "nuvaro Vessilo (File)");
    EXPECT_EQ(GetKeyValue("METERTYPE", HeaderLine(answer), "^"), "1000");
}

// An empty text, a lone carriage return, and lines that make no record all give the same result.
// That result is the header and BEGIN DATA with a single CR between them, RECORDS 0 and an empty
// CONTAINEDDATA.
TEST_F(HistoryAnswerTest, NoRecordsGivesTheHeaderAlone) {
    for (const std::string& text : {std::string(), std::string("\r"),
                                    HistoryText({"Factory Data\t", "Stop\tReceived alarm"})}) {
        const std::string answer = HistoryAnswer(text, "x.hxf", 1000);
        EXPECT_EQ(Count(answer, "\r"), 1) << answer;
        EXPECT_EQ(Field(answer, 2, "\r"), "BEGIN DATA");
        EXPECT_EQ(GetKeyValue("RECORDS", answer, "^"), "0");
        EXPECT_EQ(GetKeyValue("CONTAINEDDATA", answer, "^"), "");
    }
}

TEST_F(HistoryAnswerTest, ProgressAfterEveryTwentiethLineThatMadeARecord) {
    std::vector<std::string> lines;
    for (int i = 1; i <= 45; ++i) lines.push_back(BgLine("11:00:00", "100"));
    HistoryAnswer(HistoryText(lines), "x.hxf", 1000);
    // The text has 46 lines (the empty last one included).
    ASSERT_EQ(frame.Shown().size(), 3u);
    EXPECT_EQ(frame.Shown()[0], std::make_pair(0, 46));
    EXPECT_EQ(frame.Shown()[1], std::make_pair(20, 0));
    EXPECT_EQ(frame.Shown()[2], std::make_pair(40, 0));
    ASSERT_EQ(status.size(), 2u);
    EXPECT_EQ(status[0], "Data Import in Progress... (20/46)...");

    // A line 20 that makes no record reports nothing.
    frame.progressCalls.clear();
    lines[19] = "Insulin Summary\t1/5/2011";
    HistoryAnswer(HistoryText(lines), "x.hxf", 1000);
    ASSERT_EQ(frame.Shown().size(), 2u);
    EXPECT_EQ(frame.Shown()[1], std::make_pair(40, 0));
}

// The frame cancels on its first dispatch, which comes with the line-20 report. The answer is then
// just CANCELLED, and no report follows at 40.
TEST_F(HistoryAnswerTest, CancelAtAProgressPointStopsTheMapping) {
    int dispatches = 0;
    frame.onDispatch = [this, &dispatches] {
        ++dispatches;
        frame.Cancel();
    };
    std::vector<std::string> lines;
    for (int i = 1; i <= 60; ++i) lines.push_back(BgLine("11:00:00", "100"));
    EXPECT_EQ(HistoryAnswer(HistoryText(lines), "x.hxf", 1000), "CANCELLED");
    EXPECT_EQ(dispatches, 1);
    EXPECT_EQ(frame.Shown().back(), std::make_pair(20, 0));
}

}  // namespace
}  // namespace vessilo

namespace vessilo {
namespace {

// Lines of every kind with odd field values: every record keeps its sixteen fields, the
// answer keeps its shape, and nothing faults.
TEST_F(HistoryAnswerTest, OddFieldValuesKeepTheRecordShape) {
    // The values mix empty and signed numbers, words, decimal commas, overflowing and exponent
    // numbers, impossible times and dates, look-alikes of template placeholders, a format string
    // and a non-ASCII byte.
    const std::vector<std::string> values = {"",
                                             "0",
                                             "-1",
                                             "HIGH",
                                             "low",
                                             "---",
                                             "2,5",
                                             "99999999999",
                                             "1e308",
                                             "off",
                                             "N",
                                             "TAG1",
                                             "Control",
                                             "25:61",
                                             "13/40/0",
                                             "[DATE]",
                                             "[NO]",
                                             "%3i",
                                             "\\n",
                                             "n\xFC"
                                             "chtern",
                                             "00:00",
                                             "12:30:00",
                                             "TIME ADJ",
                                             "SUSPEND",
                                             "Fixed temp",
                                             "Percent temp",
                                             "AlrmHAZ_PUMP_OCCL",
                                             "1/5/2011"};
    const std::vector<std::string> kinds = {"History",        "Pump Alarm",    "User Setting",
                                            "Profile",        "Basal Profile", "Factory Data",
                                            "Insulin Summary"};
    const std::vector<std::string> types = {"BG",        "CARB",      "BOLUS",      "BASAL",
                                            "RESUME",    "TIME ADJ",  "SUSPEND",    "TERM BASAL",
                                            "PUMP HAZ",  "ALARM",     "REMOTE HAZ", "DATE CHNG",
                                            "PUMP ADVS", "OCCLUSION", "CGM",        ""};
    uint32_t seed = 12345;
    // A fixed-seed linear congruential generator, so every run builds the same 3000 lines and any
    // failure repeats. The low eight bits are dropped before the modulo.
    auto next = [&seed](size_t n) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<size_t>((seed >> 8) % n);
    };
    std::vector<std::string> lines;
    for (int i = 0; i < 3000; ++i) {
        std::string line = kinds[next(kinds.size())];
        // Up to 59 fields per line. The sixth field gets a history type three times in four,
        // otherwise an odd value.
        const size_t fields = next(60);
        for (size_t k = 2; k <= fields; ++k) {
            line += '\t';
            line +=
                k == 6 && next(4) != 0 ? types[next(types.size())] : values[next(values.size())];
        }
        // One line in three is wrapped into a history line with a random date, time and type.
        if (next(3) == 0)
            line = test::HistoryLine(values[next(values.size())], values[next(values.size())],
                                     types[next(types.size())], line);
        lines.push_back(line);
    }
    const std::string answer = HistoryAnswer(HistoryText(lines), "x.hxf", 157);
    const std::vector<std::string_view> out = SplitItems(answer, '\r');
    ASSERT_GT(out.size(), 4u);
    const int64_t records = ReadInteger(GetKeyValue("RECORDS", answer, "^"));
    // Besides the record lines, the answer holds the header, BEGIN DATA, the field names and two
    // empty items at the end, which makes five.
    EXPECT_EQ(static_cast<int64_t>(out.size()) - 5, records);
    // Only record lines are checked, from the fourth item up to the one before the two trailing
    // empty items.
    for (size_t k = 3; k + 2 < out.size(); ++k) {
        EXPECT_EQ(std::count(out[k].begin(), out[k].end(), '|'), 15) << out[k];
        // Texts from the device are copied as they stand, so "[DATE]" and "[NO]" may appear
        // as values; no placeholder of the template is ever left unfilled.
        const std::string record = ReplaceAll(ReplaceAll(out[k], "[DATE]", ""), "[NO]", "");
        EXPECT_EQ(record.find('['), std::string::npos) << out[k];
    }
}

}  // namespace
}  // namespace vessilo
