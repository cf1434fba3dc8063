// History records: the line of every record type, the flag columns, the bolus calculator's
// arithmetic, and records that produce no line.

#include <gtest/gtest.h>

#include "tests/history_parser/vessilo_api.h"

namespace vessilo_test {
namespace {

using hxf::HxfFile;

// The text after the flag columns of the line of a single record (without the line feed).
std::string DetailsOf(const std::string& line) {
    // Skips the ten TABs that end History, number, date, time, elapsed, type and the four flag
    // columns. If fewer are found, the marker <no details> is returned, so the missing-record case
    // fails visibly instead of matching an empty expectation. That includes the empty string
    // HistoryLine gives for a missing record.
    size_t at = 0;
    for (int tabs = 0; tabs < 10 && at != std::string::npos; ++tabs) at = line.find('\t', at + 1);
    if (at == std::string::npos) return "<no details>";
    std::string details = line.substr(at + 1);
    // The trailing line feed is dropped so the expected details are written without it.
    if (!details.empty() && details.back() == '\n') details.pop_back();
    return details;
}

// Observed mapping from flag word to the four columns: 0x0002 gives N and 0x0008 gives E. Both go
// in the first column, joined by a space, so 0x000A gives "N E". 0x0015 fills the other three
// columns with U, C and P and leaves the first empty.
TEST(HistoryLine, PrefixAndFlagColumns) {
    struct Case {
        uint16_t flags;
        const char* columns;
    } cases[] = {
        {0x000A, "N E\t\t\t\t"}, {0x0008, "E\t\t\t\t"}, {0x0015, "\tU\tC\tP\t"},
        {0x0002, "N\t\t\t\t"},   {0, "\t\t\t\t"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        HxfFile file;
        // Numbering from 499 puts the record under test at 500, between neighbours flagged N and
        // E. Flags leaking from an adjacent record would therefore show in its columns. The
        // elapsed value -5 and the seconds in 07:05:09 must come through as stored.
        file.firstHistoryNumber = 499;
        file.Day(2026, 3, 2, hxf::DayMarks{false, false});
        file.Record("07:00", hxf::kResume, {}, hxf::kFlagN);
        file.Record("07:05:09", hxf::kSuspend, {}, c.flags).elapsed = -5;
        file.Record("07:06", hxf::kResume, {}, hxf::kFlagE);
        const std::string expected =
            std::string("History\t500\t3/2/2026\t07:05:09\t-5\tSUSPEND\t") + c.columns + "\n";
        EXPECT_EQ(HistoryLine(ReadAll(file), 500), expected);
    }
}

// Volumes and rates are hundredths: 235 is 2.35, and -50 is -0.50 with its sign. Durations are
// minutes shown as hours and minutes without wrapping at a day: 90 is 01:30, and 1500 is 25:00. A
// basal rate of 0 prints off; a duration with no percent is a Fixed temp, and a percent makes it a
// Percent temp.
TEST(HistoryLine, DetailsByType) {
    struct Case {
        const char* name;
        uint32_t type;
        hxf::Bytes details;
        const char* expected;
    };
    // This is a day before the record's own day, so the alarm lines show the stored alarm date and
    // time, not the record's.
    const hxf::DateTime alarmAt{2026, 3, 1, 23, 5, 7};
    // Glucose -1, -2 and -3 print ---, HIGH and LOW. Error code 0x12345 prints 9029, its low
    // sixteen bits, while -1 stays -1. Flag bit 0x01 is Manual, 0x02 Temp Error, 0x40 Other, 0x04
    // Below Range and 0x08 Above Range, and 0x10 clears Averages alone. Tags are cut to 24
    // characters, and an unnamed alarm type prints alarmType - N.
    const Case cases[] = {
        {"bolus with extended part", hxf::kBolus, hxf::BolusDetails(235, 90),
         "Volume\t2.35\tImmediate Duration\t\tExtended Duration\t01:30\t"},
        {"bolus with immediate duration", hxf::kBolus, hxf::BolusDetails(-150, 0, 0, 12),
         "Volume\t-1.50\tImmediate Duration\t12\tExtended Duration\t\t"},
        {"small negative bolus", hxf::kBolus, hxf::BolusDetails(-50),
         "Volume\t-0.50\tImmediate Duration\t\tExtended Duration\t\t"},
        {"basal program", hxf::kBasal, hxf::BasalDetails(105),
         "Rate\t1.05\tType\t\tPercent\t\tDuration\t"},
        {"basal off", hxf::kBasal, hxf::BasalDetails(0, 30),
         "Rate\toff\tType\tFixed temp\tPercent\t\tDuration\t00:30"},
        {"percent temp", hxf::kBasal, hxf::BasalDetails(75, 120, -50),
         "Rate\t0.75\tType\tPercent temp\tPercent\t-50%\tDuration\t02:00"},
        {"fixed temp", hxf::kBasal, hxf::BasalDetails(5, 1500),
         "Rate\t0.05\tType\tFixed temp\tPercent\t\tDuration\t25:00"},
        {"time adjustment", hxf::kTimeAdj, hxf::TimeAdjustDetails(9, 4), "To\t09:04"},
        {"date change", hxf::kDateChange, hxf::DateChangeDetails(2026, 12, 31), "To\t12/31/2026"},
        {"alarm", hxf::kAlarm, hxf::AlarmDetails(alarmAt, 17, -3, 412, 65535),
         "Alarm Date\t3/1/2026\tAlarm "
         "Time\t23:05:07\tDescription\tAlrmHAZ_PUMP_OCCL\t17\tFile\t-3\tLine\t412\tError "
         "Code\t65535"},
        {"alarm without name", hxf::kAlarm, hxf::AlarmDetails(alarmAt, 45),
         "Alarm Date\t3/1/2026\tAlarm Time\t23:05:07\tDescription\talarmType - "
         "45\t45\tFile\t0\tLine\t0\tError Code\t0"},
        {"remote hazard", hxf::kRemoteHaz, hxf::AlarmDetails(alarmAt, 13),
         "Alarm Date\t3/1/2026\tAlarm "
         "Time\t23:05:07\tDescription\tAlrmHAZ_REMOTE\t13\tFile\t0\tLine\t0\tError Code\t0"},
        {"glucose", hxf::kBg, hxf::GlucoseDetails(123, "Before Meal", "", 0x01 | 0x04, 0x12345),
         "Reading\t123\tBG Flags\tManual\tIn Range\tBelow Range\tError "
         "Code\t9029\tStatistics\tY\tAverages\tY\tTag1\tBefore Meal\tTag2\t"},
        {"glucose high, control", hxf::kBg, hxf::GlucoseDetails(-2, "", "Control"),
         "Reading\tHIGH\tBG Flags\t\tIn Range\t\tError "
         "Code\t0\tStatistics\tN\tAverages\tN\tTag1\t\tTag2\tControl"},
        {"glucose none", hxf::kBg, hxf::GlucoseDetails(-1, "", "", 0x40 | 0x08, -1),
         "Reading\t---\tBG Flags\tOther\tIn Range\tAbove Range\tError "
         "Code\t-1\tStatistics\tN\tAverages\tN\tTag1\t\tTag2\t"},
        {"glucose low, not averaged", hxf::kBg, hxf::GlucoseDetails(-3, "", "", 0x02 | 0x20),
         "Reading\tLOW\tBG Flags\tTemp Error\tIn Range\t\tError "
         "Code\t0\tStatistics\tN\tAverages\tN\tTag1\t\tTag2\t"},
        {"glucose excluded from averages only", hxf::kBg, hxf::GlucoseDetails(99, "", "", 0x10),
         "Reading\t99\tBG Flags\t\tIn Range\t\tError "
         "Code\t0\tStatistics\tY\tAverages\tN\tTag1\t\tTag2\t"},
        {"glucose with full-width tag", hxf::kBg,
         hxf::GlucoseDetails(99, "ABCDEFGHIJKLMNOPQRSTUVWXYZ"),
         "Reading\t99\tBG Flags\t\tIn Range\t\tError "
         "Code\t0\tStatistics\tY\tAverages\tY\tTag1\tABCDEFGHIJKLMNOPQRSTUVWX\tTag2\t"},
        {"carbohydrates", hxf::kCarb, hxf::CarbDetails(45, true), "Carbs\t45\tIsPreset\tY"},
        {"bolus terminated", hxf::kTermBolus, hxf::TermBolusDetails(180, -7),
         "Time Remaining\t-7\tVolume Remaining\t180"},
        {"basal terminated", hxf::kTermBasal, hxf::TermBasalDetails(25), "Time Remaining\t25"},
        {"resume", hxf::kResume, {}, ""},
        {"occlusion", hxf::kOcclusion, {}, ""},
    };
    // Each case is a file with a single record, looked up as number 0 and compared on its details
    // alone.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HxfFile file;
        file.Day(2026, 3, 2);
        file.Record("10:00", c.type, c.details);
        const Reading reading = ReadAll(file);
        EXPECT_EQ(DetailsOf(HistoryLine(reading, 0)), c.expected);
    }
}

// Records 20 to 24: the hidden bolus and the calculation print no line of their own. The record
// with status 4 becomes an Error CRC line. The pump hazard prints a line with empty details plus
// two diagnostics. The bolus after them still prints, so reading goes on past all of these.
TEST(HistoryLine, RecordsWithoutLinesAndStatusLines) {
    HxfFile file;
    file.firstHistoryNumber = 20;
    file.Day(2026, 3, 2);
    file.Record("07:00", hxf::kBolus | hxf::kHidden, hxf::BolusDetails(100));
    file.Record("07:01", hxf::kSuggCalc, hxf::CalculationDetails(hxf::Calculation{}));
    file.Bolus("07:03", 100).status = 4;
    file.Record("07:05", hxf::kPumpHaz);
    file.Bolus("07:06", 100);
    // The capture encloses only ReadAll, so the diagnostics hold just this read's standard error.
    testing::internal::CaptureStderr();
    const Reading reading = ReadAll(file);
    const std::string diagnostics = testing::internal::GetCapturedStderr();
    EXPECT_EQ(HistoryLine(reading, 20), "");
    EXPECT_EQ(HistoryLine(reading, 21), "");
    EXPECT_EQ(LinesStartingWith(reading, "Error\tCRC\tHistory\t22\n").size(), 1u);
    // An empty result, not <no details>, means the line has all ten TABs and nothing after them.
    EXPECT_EQ(DetailsOf(HistoryLine(reading, 23)), "");
    // Slot 3 of 5 holds the pump hazard, stamped 07:05 on the running clock.
    char stamp[100];
    // The elapsed value is the builder's clock for 07:05 on the record's day, printed by %08X as
    // eight uppercase hex digits.
    std::snprintf(stamp, sizeof stamp,
                  "Unknown history record type at index 3: 0x00000100 (elapsed: 0x%08X)\n",
                  static_cast<unsigned>(hxf::ClockOf({2026, 3, 2, 7, 5, 0})));
    EXPECT_NE(diagnostics.find(stamp), std::string::npos) << diagnostics;
    EXPECT_NE(diagnostics.find("No record-specific history field output: PUMP HAZ\n"),
              std::string::npos);
    EXPECT_NE(HistoryLine(reading, 24), "");
}

struct BolusCase {
    const char* name;
    hxf::Calculation calculation;
    uint16_t flags;
    const char* details;  // the calculation details as shown after the bolus
};

// Arguments in order: glucose, correction threshold, target and carbs, then correction bolus, meal
// bolus, and correction and meal insulin on board in hundredths. Every other field keeps
// hxf::Calculation's default, which is where Correct 50 and IC Ratio 10 in the details come from.
hxf::Calculation Calc(int16_t g, int16_t a, int16_t t, int16_t c, int32_t corr, int32_t meal,
                      int32_t ciob, int32_t miob) {
    hxf::Calculation calc;
    calc.glucose = g;
    calc.correctAbove = a;
    calc.target = t;
    calc.carbs = c;
    calc.correctionBolus = corr;
    calc.mealBolus = meal;
    calc.correctionIob = ciob;
    calc.mealIob = miob;
    return calc;
}

// A reading above Correction Above, such as 200 over 150, prints the correction as (200 - 100) /
// 50 = 0.80 using target and Correct; otherwise it prints 0.80 (BG <= 150). Carbs -1 blanks Meal,
// IC Ratio and Carbs. A reading of -1 prints --- and blanks correction and both insulin-on-board
// values. A negative total prints 0.00.
TEST(SuggestedBolus, ArithmeticAndDetails) {
    const BolusCase cases[] = {
        {"above threshold, meal iob exceeds correction", Calc(200, 150, 100, 45, 80, 150, 20, 100),
         0,
         "Suggested Bolus\t1.30\tMeal\t(45 / 10) = 1.50\tCorrection\t(200 - 100) / 50 = 0.80\t"
         "Correction Insulin on Board\t0.20\tMeal Insulin on "
         "Board\t1.00\tTotal\t1.30\tCorrect\t50\t"
         "BG\t200\tTarget BG\t100\tCorrection Above\t150\tReverse Correction\tOff\tIC "
         "Ratio\t10\tCarbs\t45"
         "\tProgrammed Correction\t\tProgrammed Meal\t\tSuggested Calculation Record\t0"},
        {"below target, no carbs", Calc(90, 150, 100, -1, 80, 150, 20, 0), 0,
         "Suggested Bolus\t2.10\tMeal\t\tCorrection\t0.80 (BG <= 150)\tCorrection Insulin on "
         "Board\t0.20\t"
         "Meal Insulin on Board\t0.00\tTotal\t2.10\tCorrect\t50\tBG\t90\tTarget "
         "BG\t100\tCorrection Above\t150\t"
         "Reverse Correction\tOff\tIC Ratio\t\tCarbs\t\tProgrammed Correction\t\tProgrammed "
         "Meal\t\t"
         "Suggested Calculation Record\t0"},
        {"negative total becomes zero", Calc(90, 150, 100, -1, -300, 150, 20, 0), 0,
         "Suggested Bolus\t0.00\tMeal\t\tCorrection\t-3.00 (BG <= 150)\tCorrection Insulin on "
         "Board\t0.20\t"
         "Meal Insulin on Board\t0.00\tTotal\t0.00\tCorrect\t50\tBG\t90\tTarget "
         "BG\t100\tCorrection Above\t150\t"
         "Reverse Correction\tOff\tIC Ratio\t\tCarbs\t\tProgrammed Correction\t\tProgrammed "
         "Meal\t\t"
         "Suggested Calculation Record\t0"},
        {"reverse correction with carbs", Calc(80, 150, 100, 30, -40, 300, 0, 0), hxf::kFlagReverse,
         "Suggested Bolus\t2.60\tMeal\t(30 / 10) = 3.00\tCorrection\t(80 - 100) / 50 = -0.40\t"
         "Correction Insulin on Board\t0.00\tMeal Insulin on "
         "Board\t0.00\tTotal\t2.60\tCorrect\t50\t"
         "BG\t80\tTarget BG\t100\tCorrection Above\t150\tReverse Correction\tOn\tIC "
         "Ratio\t10\tCarbs\t30"
         "\tProgrammed Correction\t\tProgrammed Meal\t\tSuggested Calculation Record\t0"},
        {"carbs without reverse correction", Calc(80, 150, 100, 30, -40, 300, 10, 0), 0,
         "Suggested Bolus\t2.90\tMeal\t(30 / 10) = 3.00\tCorrection\t-0.40 (BG <= 150)\t"
         "Correction Insulin on Board\t0.10\tMeal Insulin on "
         "Board\t0.00\tTotal\t2.90\tCorrect\t50\t"
         "BG\t80\tTarget BG\t100\tCorrection Above\t150\tReverse Correction\tOff\tIC "
         "Ratio\t10\tCarbs\t30"
         "\tProgrammed Correction\t\tProgrammed Meal\t\tSuggested Calculation Record\t0"},
        {"no reading", Calc(-1, 150, 100, 20, 55, 200, 30, 40), 0,
         "Suggested Bolus\t2.00\tMeal\t(20 / 10) = 2.00\tCorrection\t\tCorrection Insulin on "
         "Board\t\t"
         "Meal Insulin on Board\t\tTotal\t2.00\tCorrect\t50\tBG\t---\tTarget BG\t100\tCorrection "
         "Above\t150\t"
         "Reverse Correction\tOff\tIC Ratio\t10\tCarbs\t20\tProgrammed Correction\t\tProgrammed "
         "Meal\t\t"
         "Suggested Calculation Record\t0"},
    };
    for (const BolusCase& c : cases) {
        SCOPED_TRACE(c.name);
        HxfFile file;
        file.Day(2026, 3, 2);
        // The bolus at the same minute gets 1 as its third argument, which points back one record.
        // That is the calculation, record 0, shown as Suggested Calculation Record 0.
        file.Record("12:00", hxf::kSuggCalc, hxf::CalculationDetails(c.calculation), c.flags);
        file.Record("12:00", hxf::kBolus, hxf::BolusDetails(100, 0, 1));
        const Reading reading = ReadAll(file);
        const std::string details = DetailsOf(HistoryLine(reading, 1));
        // The bolus's own details come first and must match exactly; only the rest is the
        // calculation.
        const std::string prefix = "Volume\t1.00\tImmediate Duration\t\tExtended Duration\t\t";
        ASSERT_EQ(details.compare(0, prefix.size(), prefix), 0) << details;
        EXPECT_EQ(details.substr(prefix.size()), c.details);
    }
}

// Programmed amounts are hundredths shown with their sign: 125 is 1.25 and -5 is -0.05. The record
// number is 71 minus the distance 1, giving 70.
TEST(SuggestedBolus, ProgrammedAmountsShownWhenSet) {
    hxf::Calculation calc = Calc(-1, 150, 100, -1, 0, 0, 0, 0);
    calc.programmedCorrection = 125;
    calc.programmedMeal = -5;
    HxfFile file;
    file.firstHistoryNumber = 70;
    file.Day(2026, 3, 2);
    file.Record("12:00", hxf::kSuggCalc, hxf::CalculationDetails(calc));
    file.Record("12:00", hxf::kBolus, hxf::BolusDetails(100, 0, 1));
    const std::string line = HistoryLine(ReadAll(file), 71);
    EXPECT_NE(line.find("\tProgrammed Correction\t1.25\tProgrammed Meal\t-0.05\tSuggested "
                        "Calculation Record\t70\n"),
              std::string::npos)
        << line;
}

// Records 40, 41 and 42: the bolus at 41 looks back by distance, to 38, which is below the first
// record 40, or to 40, which holds no usable calculation. The valid calculation at 42 lies after
// the bolus and must not be picked. The bolus still prints its line, just without calculation
// details.
TEST(SuggestedBolus, CalculationNotFound) {
    struct Case {
        const char* name;
        int16_t distance;
        uint32_t calcType;
        uint16_t calcStatus;
    } cases[] = {
        {"below the first record held", 3, hxf::kSuggCalc, 0},
        {"not a calculation", 1, hxf::kBolus, 0},
        {"hidden calculation", 1, hxf::kSuggCalc | hxf::kHidden, 0},
        {"calculation with CRC error", 1, hxf::kSuggCalc, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HxfFile file;
        file.firstHistoryNumber = 40;
        file.Day(2026, 3, 2);
        file.Record("12:00", c.calcType, hxf::CalculationDetails(hxf::Calculation{})).status =
            c.calcStatus;
        file.Record("12:00", hxf::kBolus, hxf::BolusDetails(100, 0, c.distance));
        file.Record("12:01", hxf::kSuggCalc, hxf::CalculationDetails(hxf::Calculation{}));
        const std::string line = HistoryLine(ReadAll(file), 41);
        EXPECT_NE(line, "");
        EXPECT_EQ(line.find("Suggested Bolus"), std::string::npos) << line;
    }
}

}  // namespace
}  // namespace vessilo_test
