// Library lines to import records: every line kind and history type, one line at a time.

#include "core/importers/history/history_mapping.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/core/history_mapping/basal_duration_pass.h"
#include "tests/core/history_mapping/history_test_lines.h"

namespace vessilo {
namespace {

using test::AlarmLine;
using test::BasalLine;
using test::BgLine;
using test::BolusLine;
using test::HistoryLine;
using test::PumpAlarmLine;

// Fields a record must have; fields not named are empty, except NO, DATE and TIME, which
// are checked only when named.
using Expected = std::vector<std::pair<std::string, std::string>>;

// One table row: a single library line mapped alone, the records it must append in order, and the
// exact Categories() text afterwards. An empty records list means the line must produce nothing,
// so step.produced is expected false.
struct LineCase {
    const char* name;
    std::string line;
    // Record k is checked against Records()[k], and the count must match exactly, so a missing or
    // extra companion record fails the row.
    std::vector<Expected> records;
    // Compared whole, so a category added twice, or one added by a line that should add none,
    // fails. Suspend, alarms, settings and profiles all expect it empty.
    std::string categories;
};

// Requires the record to be the sixteen-field '|' line of RecordFieldNames, then checks every
// field. Named fields must equal their text, and unnamed ones must be empty, except NO, DATE and
// TIME, which stay unchecked unless named. The what text prefixes each failure, so the failing
// case can be found inside a loop.
void ExpectRecord(const std::string& record, const Expected& expected, const std::string& what) {
    // Fifteen separators mean sixteen fields. A value holding its own '|' would shift every later
    // field and fail here first.
    EXPECT_EQ(std::count(record.begin(), record.end(), '|'), 15) << what << ": " << record;
    auto fields = test::RecordFields(record);
    for (const std::string& name : test::RecordFieldNames()) {
        // Looked up by name for each record field, so the order of pairs in Expected does not
        // matter. If a name is given twice, only its first pair counts.
        auto it = std::find_if(expected.begin(), expected.end(),
                               [&name](const auto& pair) { return pair.first == name; });
        if (it != expected.end()) {
            EXPECT_EQ(fields[name], it->second) << what << " field " << name << ": " << record;
        } else if (name != "NO" && name != "DATE" && name != "TIME") {
            EXPECT_EQ(fields[name], "") << what << " field " << name << ": " << record;
        }
    }
}

// Durations reach DATA3 in two units: a bolus extended for 01:30 gives 90 minutes, while a
// temporary basal for 01:30 gives 5400 (90 times 60) and 02:00 gives 7200. The oversized
// $7FFFFFFF00000001 hours, whose low 32 bits are 1, also give 5400. A lone delivering basal line
// is the newest one mapped, so the fixed and percent rows carry COMMENT DOWNLOAD, but the off rate
// does not. Term basal, the AlrmHAZ_PUMP_VOL hazard and the AlrmHAZ_REMOTE alarm add a second
// record numbered 001. The advisory, an unknown description and a pump alarm whose category is
// ALARM add none.
std::vector<LineCase> LineCases() {
    // Day 05, month 01, year 2011 is the record form of the lines' 1/5/2011 (month 1, day 5), used
    // where a row pins DATE.
    const std::string date = "05012011";
    // Glucose readings are written with three digits: 85 becomes 085, LOW becomes 020 and HIGH
    // becomes 600, while --- makes no record. Statistics N adds SKIP and a Control tag adds CTRL.
    // A recognised tag sets EVENT, while an unrecognised tag and the BG flags text go to COMMENT.
    // Glucose, carbohydrate and the first term-basal record carry a four-digit TIME; bolus, basal
    // and event records carry six digits. Zero carbohydrates, a 0.00 bolus, TERM BOLUS, DOWNLOAD,
    // summary, failure and empty lines make nothing.
    return {
        {"glucose HIGH",
         BgLine("08:30:15", "HIGH"),
         {{{"NO", "000"},
           {"DATE", date},
           {"TIME", "0830"},
           {"DATA1", "600"},
           {"DATATYPE", "1"},
           {"UNIT", "MG/DL"}}},
         "GLUCOSE"},
        {"glucose LOW",
         BgLine("08:30:15", "LOW"),
         {{{"DATA1", "020"}, {"DATATYPE", "1"}, {"UNIT", "MG/DL"}}},
         "GLUCOSE"},
        {"glucose 85",
         BgLine("08:30:15", "85"),
         {{{"DATA1", "085"}, {"DATATYPE", "1"}, {"UNIT", "MG/DL"}}},
         "GLUCOSE"},
        {"glucose without reading", BgLine("08:30:15", "---", "", "N"), {}, ""},
        {"glucose left out of statistics, before a meal",
         BgLine("08:30:15", "120", "Manual", "N", "Vor dem Essen"),
         {{{"DATA1", "120"},
           {"DATATYPE", "1"},
           {"UNIT", "MG/DL"},
           {"FLAGS", "SKIP"},
           {"COMMENT", "Manual"},
           {"EVENT", "18"}}},
         "GLUCOSE"},
        {"glucose control test",
         BgLine("08:30:15", "120", "", "N", "Control"),
         {{{"DATA1", "120"}, {"DATATYPE", "1"}, {"UNIT", "MG/DL"}, {"FLAGS", "SKIP^CTRL"}}},
         "GLUCOSE"},
        {"glucose fasting, lower-case umlaut",
         BgLine("08:30:15", "99", "", "Y",
                "n\xFC"
                "chtern"),
         {{{"DATA1", "099"}, {"DATATYPE", "1"}, {"UNIT", "MG/DL"}, {"EVENT", "1"}}},
         "GLUCOSE"},
        {"glucose free tag",
         BgLine("08:30:15", "99", "", "Y", "after sport"),
         {{{"DATA1", "099"}, {"DATATYPE", "1"}, {"UNIT", "MG/DL"}, {"COMMENT", "after sport"}}},
         "GLUCOSE"},
        {"carbohydrates",
         HistoryLine("1/5/2011", "12:00:00", "CARB", "Carbs\t24\tIsPreset\tN"),
         {{{"TIME", "1200"},
           {"DATA1", "24.0"},
           {"DATA2", "2.0"},
           {"DATATYPE", "3"},
           {"UNIT", "CARBS"},
           {"PARSEINFO", "data1=CARBS#data2=BU"}}},
         "INTAKES"},
        {"no carbohydrates",
         HistoryLine("1/5/2011", "12:00:00", "CARB", "Carbs\t0\tIsPreset\tN"),
         {},
         ""},
        {"standard bolus",
         BolusLine("12:05:30", "2.35", "", ""),
         {{{"TIME", "120530"},
           {"DATA1", "2.35"},
           {"DATATYPE", "14"},
           {"UNIT", "IU"},
           {"FLAGS", "STANDARD_BOLUS"}}},
         "PUMP BOLUS"},
        {"extended bolus",
         BolusLine("12:05:30", "3.00", "", "01:30"),
         {{{"DATA1", "3.00"},
           {"DATA3", "90"},
           {"DATATYPE", "14"},
           {"UNIT", "IU"},
           {"FLAGS", "EXTENDED_BOLUS"}}},
         "PUMP BOLUS"},
        {"multiwave bolus",
         BolusLine("12:05:30", "4.5", "30", "01:00"),
         {{{"DATA1", "4.50"},
           {"DATA2", "30.0"},
           {"DATA3", "60"},
           {"DATATYPE", "14"},
           {"UNIT", "IU"},
           {"FLAGS", "MULTIWAVE_BOLUS"}}},
         "PUMP BOLUS"},
        {"bolus with decimal comma",
         BolusLine("12:05:30", "2,35", "", ""),
         {{{"DATA1", "2.35"}, {"DATATYPE", "14"}, {"UNIT", "IU"}, {"FLAGS", "STANDARD_BOLUS"}}},
         "PUMP BOLUS"},
        {"empty bolus", BolusLine("12:05:30", "0.00", "", ""), {}, ""},
        // Numbers read from a line keep their low 32 bits: 4294967297 hours read as 1.
        {"extended bolus with an oversized duration",
         BolusLine("12:05:30", "3.00", "", "4294967297:30"),
         {{{"DATA1", "3.00"},
           {"DATA3", "90"},
           {"DATATYPE", "14"},
           {"UNIT", "IU"},
           {"FLAGS", "EXTENDED_BOLUS"}}},
         "PUMP BOLUS"},

        // A rate alone on its line has nothing after it that ends it: it lasts "0" minutes.
        {"basal off",
         BasalLine("07:00:00", "off", "Fixed temp", "", "00:30"),
         {{{"TIME", "070000"},
           {"DATA1", "0.00"},
           {"DATATYPE", "15"},
           {"DESC", "0"},
           {"UNIT", "IU"}}},
         "PUMP BASERATE"},
        {"fixed temporary basal",
         BasalLine("07:00:00", "1.20", "Fixed temp", "", "01:30"),
         {{{"DATA1", "1.20"},
           {"DATA2", "100"},
           {"DATA3", "5400"},
           {"DATATYPE", "15"},
           {"DESC", "0"},
           {"COMMENT", "DOWNLOAD"},
           {"FLAGS", "FIXEDTEMP"},
           {"TEMP", "100"},
           {"UNIT", "IU"}}},
         "PUMP BASERATE"},
        {"percent temporary basal",
         BasalLine("07:00:00", "0.75", "Percent temp", "50%", "02:00"),
         {{{"DATA1", "0.75"},
           {"DATA2", "150"},
           {"DATA3", "7200"},
           {"DATATYPE", "15"},
           {"DESC", "0"},
           {"COMMENT", "DOWNLOAD"},
           {"FLAGS", "PERCENTTEMP"},
           {"TEMP", "150"},
           {"UNIT", "IU"}}},
         "PUMP BASERATE"},
        {"negative percent temporary basal",
         BasalLine("07:00:00", "0.75", "Percent temp", "-50%", "02:00"),
         {{{"DATA1", "0.75"},
           {"DATA2", "100"},
           {"DATA3", "7200"},
           {"DATATYPE", "15"},
           {"DESC", "0"},
           {"COMMENT", "DOWNLOAD"},
           {"FLAGS", "PERCENTTEMP"},
           {"TEMP", "100"},
           {"UNIT", "IU"}}},
         "PUMP BASERATE"},
        {"fixed temporary basal with an oversized duration",
         BasalLine("07:00:00", "1.20", "Fixed temp", "", "$7FFFFFFF00000001:30"),
         {{{"DATA1", "1.20"},
           {"DATA2", "100"},
           {"DATA3", "5400"},
           {"DATATYPE", "15"},
           {"DESC", "0"},
           {"COMMENT", "DOWNLOAD"},
           {"FLAGS", "FIXEDTEMP"},
           {"TEMP", "100"},
           {"UNIT", "IU"}}},
         "PUMP BASERATE"},
        {"suspend",
         HistoryLine("1/5/2011", "09:00:00", "SUSPEND"),
         {{{"TIME", "090000"},
           {"DATA1", "0"},
           {"DATATYPE", "15"},
           {"EVENT", "139"},
           {"COMMENT", "SUSPEND"},
           {"FLAGS", "SUSPEND"},
           {"UNIT", "IU"}}},
         ""},
        {"activate",
         HistoryLine("1/5/2011", "09:00:00", "ACTIVATE"),
         {{{"DATA1", "0"},
           {"DATATYPE", "15"},
           {"EVENT", "132"},
           {"COMMENT", "ACTIVATE"},
           {"FLAGS", "ACTIVATE"},
           {"UNIT", "IU"}}},
         ""},
        {"deactivate",
         HistoryLine("1/5/2011", "09:00:00", "DEACTIVATE"),
         {{{"DATA1", "0"},
           {"DATATYPE", "15"},
           {"EVENT", "133"},
           {"COMMENT", "DEACTIVATE"},
           {"FLAGS", "DEACTIVATE"},
           {"UNIT", "IU"}}},
         ""},
        {"resume alone",
         HistoryLine("1/5/2011", "09:30:00", "RESUME"),
         {{{"TIME", "093000"},
           {"DATA1", "138"},
           {"DATA2", "4"},
           {"DATATYPE", "999"},
           {"COMMENT", "RESUME"},
           {"FLAGS", "RESUME"}}},
         ""},
        {"occlusion",
         HistoryLine("1/5/2011", "09:30:00", "OCCLUSION"),
         {{{"DATA1", "1000"},
           {"DATA2", "4"},
           {"DATATYPE", "999"},
           {"COMMENT", "OCCLUSION"},
           {"FLAGS", "OCCLUSION"}}},
         ""},
        {"date change",
         HistoryLine("1/5/2011", "09:30:00", "DATE CHNG", "To\t1/6/2011"),
         {{{"DATA1", "146"},
           {"DATA2", "4"},
           {"DATATYPE", "999"},
           {"EVENT", "148"},
           {"COMMENT", "DATE CHNG:->1/6/2011"},
           {"FLAGS", "DATE CHNG"}}},
         ""},
        {"end of a temporary basal",
         HistoryLine("1/5/2011", "10:15:20", "TERM BASAL", "Time Remaining\t30"),
         {{{"TIME", "1015"}, {"DATA1", "30.00"}, {"DATATYPE", "139"}},
          {{"NO", "001"},
           {"TIME", "101520"},
           {"DATA1", "0"},
           {"DATATYPE", "15"},
           {"COMMENT", "TERM BASAL"},
           {"UNIT", "IU"}}},
         ""},
        {"pump hazard with companion",
         PumpAlarmLine("11:00:00", "PUMP HAZ", "AlrmHAZ_PUMP_VOL", "14"),
         {{{"DATA1", "1000"},
           {"DATA2", "4"},
           {"DATA3", "014"},
           {"DATATYPE", "999"},
           {"COMMENT", "Empty reservoir"}},
          {{"NO", "001"},
           {"TIME", "110000"},
           {"DATA1", "0"},
           {"DATATYPE", "15"},
           {"EVENT", "138"},
           {"COMMENT", "Empty reservoir"},
           {"UNIT", "IU"}}},
         ""},
        {"pump advisory without companion",
         PumpAlarmLine("11:00:00", "PUMP ADVS", "AlrmADV_PUMP_VOL", "20"),
         {{{"DATA1", "1000"},
           {"DATA2", "4"},
           {"DATA3", "020"},
           {"DATATYPE", "999"},
           {"COMMENT", "Low reservoir"}}},
         ""},
        {"unknown pump alarm",
         PumpAlarmLine("11:00:00", "PUMP HAZ", "AlrmHAZ_NEW", "99"),
         {{{"DATA1", "1000"}, {"DATA2", "4"}, {"DATA3", "099"}, {"DATATYPE", "999"}}},
         ""},
        {"pump hazard history line carries no details",
         HistoryLine("1/5/2011", "11:00:00", "PUMP HAZ"),
         {{{"DATA1", "1000"}, {"DATA2", "4"}, {"DATA3", "000"}, {"DATATYPE", "999"}}},
         ""},
        {"remote alarm with companion",
         AlarmLine("11:30:00", "AlrmHAZ_REMOTE", "13"),
         {{{"DATA1", "1000"},
           {"DATA2", "4"},
           {"DATA3", "013"},
           {"DATATYPE", "999"},
           {"COMMENT", "AlrmHAZ_REMOTE"}},
          {{"NO", "001"},
           {"DATA1", "0"},
           {"DATATYPE", "15"},
           {"EVENT", "138"},
           {"COMMENT", "ALARM"},
           {"UNIT", "IU"}}},
         ""},
        {"alarm without companion",
         AlarmLine("11:30:00", "alarmType - 45", "45"),
         {{{"DATA1", "1000"},
           {"DATA2", "4"},
           {"DATA3", "045"},
           {"DATATYPE", "999"},
           {"COMMENT", "alarmType - 45"}}},
         ""},
        {"alarm category of a pump alarm line",
         PumpAlarmLine("11:30:00", "ALARM", "AlrmHAZ_REMOTE", "13"),
         {{{"DATA1", "1000"}, {"DATA2", "4"}, {"DATA3", "000"}, {"DATATYPE", "999"}}},
         ""},
        {"end of a bolus",
         HistoryLine("1/5/2011", "11:30:00", "TERM BOLUS",
                     "Time Remaining\t10\tVolume Remaining\t20"),
         {},
         ""},
        {"download", HistoryLine("1/5/2011", "11:30:00", "DOWNLOAD"), {}, ""},
        {"user setting",
         "User Setting\tBG_GOAL_LOW\t80",
         {{{"DATE", ""},
           {"TIME", ""},
           {"DATA1", "80"},
           {"DATATYPE", "2000"},
           {"DESC", "BG_GOAL_LOW"}}},
         ""},
        {"profile",
         "Profile\tIC Ratio\t5\t10\t12" + std::string(46, '\t'),
         {{{"DATA1", "10^12"}, {"DATA2", "5"}, {"DATATYPE", "3000"}, {"DESC", "IC Ratio"}}},
         ""},
        {"summary", "Insulin Summary\t1/5/2011\tTotal Basal\t12.00\tBasal Confirmed\tY", {}, ""},
        {"failure line", "Stop\tReceived alarm", {}, ""},
        {"empty line", "", {}, ""},
    };
}

TEST(HistoryMapping, EachLineKindMakesItsRecords) {
    for (const LineCase& c : LineCases()) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string_view> lines = {c.line};
        HistoryMapping mapping(lines);
        // MapLine takes a 1-based line number.
        const HistoryMapping::Step step = mapping.MapLine(1);
        EXPECT_EQ(step.produced, !c.records.empty());
        EXPECT_EQ(step.consumed, 0);
        ASSERT_EQ(mapping.Records().size(), c.records.size());
        for (size_t k = 0; k < c.records.size(); ++k) {
            ExpectRecord(mapping.Records()[k], c.records[k], c.name);
        }
        EXPECT_EQ(mapping.Categories(), c.categories);
    }
}

// The line carries 48 entries: 85, 100, then 46 times 50. They map to one record whose DATA1 joins
// every entry as units with two decimals, separated by ^: 85 becomes 0.85, 100 becomes 1.00 and 50
// becomes 0.50. The fields after the name, 3 and E, go to DATA2 and DATA3 unchanged, and the name
// goes to DESC.
TEST(HistoryMapping, BasalProfileEntriesBecomeUnitsPerHour) {
    std::string line = "Basal Profile\tWeekday\t3\tE\t85\t100";
    for (int k = 0; k < 46; ++k) line += "\t50";
    const std::vector<std::string_view> lines = {line};
    HistoryMapping mapping(lines);
    mapping.MapLine(1);
    ASSERT_EQ(mapping.Records().size(), 1u);
    auto fields = test::RecordFields(mapping.Records()[0]);
    std::string entries = "0.85^1.00";
    for (int k = 0; k < 46; ++k) entries += "^0.50";
    EXPECT_EQ(fields["DATA1"], entries);
    EXPECT_EQ(fields["DATA2"], "3");
    EXPECT_EQ(fields["DATA3"], "E");
    EXPECT_EQ(fields["DATATYPE"], "2500");
    EXPECT_EQ(fields["DESC"], "Weekday");
}

// The factory data is kept as written after its label. The download record takes its date and
// time, 11:30:00, from the first History line, even though that TERM BOLUS line yields no record
// while the later glucose line does. FinishDownloadRecord is called after all lines are mapped and
// before DownloadRecord is read.
TEST(HistoryMapping, FirstHistoryLineDatesTheDownloadAndFactoryDataIsKept) {
    const std::vector<std::string> text = {
        "Factory Data\tSN 4711",
        HistoryLine("1/5/2011", "11:30:00", "TERM BOLUS", "Time Remaining\t10"),
        BgLine("10:00:00", "100"),
    };
    const std::vector<std::string_view> lines(text.begin(), text.end());
    HistoryMapping mapping(lines);
    for (int i = 1; i <= 3; ++i) mapping.MapLine(i);
    EXPECT_TRUE(mapping.HasFactoryData());
    EXPECT_EQ(mapping.FactoryData(), "SN 4711");
    mapping.FinishDownloadRecord();
    // Counter() reads 1 after finishing, matching the download record's NO 001.
    EXPECT_EQ(mapping.Counter(), 1);
    ExpectRecord(mapping.DownloadRecord(),
                 {{"NO", "001"},
                  {"DATE", "05012011"},
                  {"TIME", "113000"},
                  {"DATA1", "0"},
                  {"DATATYPE", "15"},
                  {"COMMENT", "DOWNLOAD"},
                  {"UNIT", "IU"}},
                 "download record");
}

// Lines run newest first. A RESUME at 14:35, then a TIME ADJ at 13:30 that set the clock to 14:30,
// then a SUSPEND at 13:20 are read as one pattern: MapLine(1) consumes the two following lines and
// appends three records. The correction record takes the clock-change time 13:30 and the rate of
// the older basal line beyond the glucose line (0,80 read as 0.80). Its DESC is 60.00, the hour
// the clock jumped from 13:30 to 14:30.
TEST(HistoryMapping, ResumeAfterClockChangeDuringSuspensionConsumesTwoLines) {
    const std::vector<std::string> text = {
        HistoryLine("1/5/2011", "14:35:00", "RESUME"),
        HistoryLine("1/5/2011", "13:30:00", "TIME ADJ", "To\t14:30"),
        HistoryLine("1/5/2011", "13:20:00", "SUSPEND"),
        BgLine("13:00:00", "100"),
        BasalLine("12:00:00", "0,80"),
    };
    const std::vector<std::string_view> lines(text.begin(), text.end());
    HistoryMapping mapping(lines);
    const HistoryMapping::Step step = mapping.MapLine(1);
    EXPECT_TRUE(step.produced);
    EXPECT_EQ(step.consumed, 2);
    ASSERT_EQ(mapping.Records().size(), 3u);
    ExpectRecord(mapping.Records()[0],
                 {{"NO", "000"},
                  {"TIME", "143500"},
                  {"DATA1", "138"},
                  {"DATA2", "4"},
                  {"DATATYPE", "999"},
                  {"COMMENT", "RESUME"},
                  {"FLAGS", "RESUME"}},
                 "resume");
    // The clock-change record keeps the To time in its comment, as TIME ADJ:->14:30.
    ExpectRecord(mapping.Records()[1],
                 {{"NO", "001"},
                  {"TIME", "133000"},
                  {"DATA1", "146"},
                  {"DATATYPE", "999"},
                  {"COMMENT", "TIME ADJ:->14:30"},
                  {"FLAGS", "TIME ADJ"}},
                 "clock change");
    ExpectRecord(mapping.Records()[2],
                 {{"NO", "002"},
                  {"TIME", "133000"},
                  {"DATA1", "0.80"},
                  {"DATATYPE", "15"},
                  {"DESC", "60.00"},
                  {"COMMENT", "CORRECTION"},
                  {"FLAGS", "CORRECTION"}},
                 "correction");
}

// With no SUSPEND after the TIME ADJ the pattern fails, so the RESUME consumes nothing and maps
// alone to its single record.
TEST(HistoryMapping, ResumeWithoutTheClockChangePatternStandsAlone) {
    const std::vector<std::string> text = {
        HistoryLine("1/5/2011", "14:35:00", "RESUME"),
        HistoryLine("1/5/2011", "13:30:00", "TIME ADJ", "To\t14:30"),
        BgLine("13:00:00", "100"),
    };
    const std::vector<std::string_view> lines(text.begin(), text.end());
    HistoryMapping mapping(lines);
    EXPECT_EQ(mapping.MapLine(1).consumed, 0);
    EXPECT_EQ(mapping.Records().size(), 1u);
    // At the very end of the text there is nothing to look at.
    EXPECT_EQ(mapping.MapLine(3).consumed, 0);
}

// Lines run newest first. The 12:00 off rate delivers nothing, so the DOWNLOAD comment goes to the
// 10:00 rate of 1.00, the newest that delivers. It is not repeated on the older 08:00 rate. Three
// basal records still add PUMP BASERATE to Categories() only once.
TEST(HistoryMapping, OnlyTheNewestDeliveringBasalRateMarksTheDownload) {
    const std::vector<std::string> text = {
        BasalLine("12:00:00", "off", "Fixed temp", "", "00:30"),
        BasalLine("10:00:00", "1.00"),
        BasalLine("08:00:00", "0.90"),
    };
    const std::vector<std::string_view> lines(text.begin(), text.end());
    HistoryMapping mapping(lines);
    for (int i = 1; i <= 3; ++i) mapping.MapLine(i);
    ASSERT_EQ(mapping.Records().size(), 3u);
    EXPECT_EQ(test::RecordFields(mapping.Records()[0])["COMMENT"], "");
    EXPECT_EQ(test::RecordFields(mapping.Records()[1])["COMMENT"], "DOWNLOAD");
    EXPECT_EQ(test::RecordFields(mapping.Records()[2])["COMMENT"], "");
    EXPECT_EQ(mapping.Categories(), "PUMP BASERATE");
}

// Items in final order, as "DATE|TIME|DATATYPE|DESC|COMMENT" in a record of the template.
std::string Item(const std::string& time, const std::string& type, const std::string& desc,
                 const std::string& comment = "") {
    // The result has fifteen separators, as ExpectRecord needs. NO is 000 and DATE is 05012011;
    // DATA1 to DATA3, EVENT, EVENTS and the five fields after COMMENT stay empty.
    return "000|05012011|" + time + "||||" + type + "|||" + desc + "|" + comment + "|||||";
}

// ApplyBasalDurations fills the DESC of each rate item marked #1# with the minutes, to two
// decimals, until the next DATATYPE 15 item that is not a CORRECTION. A rate with no such item
// after it, or whose next one is earlier, gets 0. Items here run oldest first, the reverse of the
// library lines, and the empty last item stays empty.
TEST(BasalDurations, RateLastsUntilTheNextDeliveryStateRecord) {
    struct Case {
        const char* name;
        std::vector<std::string> items;
        std::vector<std::string> descs;
    };
    // Worked rows: 08:00 to 10:30 is 150 minutes, giving 150.00, and the 10:30 rate meets an item
    // at the same 10:30 and gets 0. With a suspension at 09:00, the 08:00 rate lasts 60.00, and
    // the 10:30 rate ends at 11:00 after 30.00. The glucose item and the correction at 08:30 are
    // passed over, and the correction keeps its own 5.00.
    const std::vector<Case> cases = {
        {"two rates",
         {Item("080000", "15", "#1#"), Item("103000", "15", "#1#"), Item("103000", "15", ""), ""},
         {"150.00", "0", "", ""}},
        {"a suspension ends the rate",
         {Item("080000", "15", "#1#"), Item("090000", "15", ""), Item("103000", "15", "#1#"),
          Item("110000", "15", ""), ""},
         {"60.00", "", "30.00", "", ""}},
        {"other records and corrections do not end it",
         {Item("080000", "15", "#1#"), Item("0830", "1", ""),
          Item("083000", "15", "5.00", "CORRECTION"), Item("090000", "15", ""), ""},
         {"60.00", "", "5.00", "", ""}},
        {"the last rate has nothing after it", {Item("080000", "15", "#1#"), ""}, {"0", ""}},
        {"a later record before it counts as zero",
         {Item("100000", "15", "#1#"), Item("090000", "15", ""), ""},
         {"0", "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A copy is changed, so c.items stays the before state for the comparison below.
        std::vector<std::string> items = c.items;
        test::ApplyBasalDurations(items);
        ASSERT_EQ(items.size(), c.descs.size());
        for (size_t k = 0; k < items.size(); ++k) {
            // Empty items must come back empty.
            if (c.items[k].empty()) {
                EXPECT_EQ(items[k], "");
                continue;
            }
            auto fields = test::RecordFields(items[k]);
            EXPECT_EQ(fields["DESC"], c.descs[k]) << k;
            // Nothing but DESC changes.
            auto before = test::RecordFields(c.items[k]);
            // Only DESC may differ, so every other field of the changed item must equal the
            // original.
            before["DESC"] = c.descs[k];
            EXPECT_EQ(fields, before) << k;
        }
    }
}

}  // namespace
}  // namespace vessilo
