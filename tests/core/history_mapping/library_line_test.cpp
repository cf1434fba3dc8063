/*
 * Tests ParseLibraryLine and the number readers it builds on. The line kind comes from the first
 * field. History and Pump Alarm lines carry a type and typed details held in a variant, while
 * configuration lines fill profile, summary or failure members. Insulin amounts are read as
 * integer hundredths, checked both on fixed texts and by a round trip through the library's own
 * text form. A randomized property test checks that any input gives the same raw fields as a
 * direct FieldSplit, and that the parsed line views the input itself.
 */
#include "core/importers/history/library_line.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <random>
#include <string>

#include "core/text/text_walker.h"

namespace vessilo {
namespace {

// The library's insulin text: "%01d.%02d", with "-0.%02d" for -99 .. -1.
std::string InsulinText(int32_t v) {
    char buffer[32];
    // Values from -99 to -1 need their own form: v / 100 is 0 there and would drop the sign, so -5
    // is written -0.05.
    if (v >= -99 && v <= -1) {
        std::snprintf(buffer, sizeof buffer, "-0.%02d", -v);
    } else {
        // Division truncates toward zero, so for -150 the whole part is -1 and v % 100 is -50,
        // negated to 50, giving -1.50.
        std::snprintf(buffer, sizeof buffer, "%01d.%02d", v / 100, v < 0 ? -(v % 100) : v % 100);
    }
    return buffer;
}

// The first field selects the kind, ignoring case but only as a whole field, so Historyx and a
// line starting with a tab are kOther. An empty line or a lone line feed is kEmpty.
TEST(LibraryLineKind, FirstFieldNamesTheKindWhateverItsCase) {
    const struct {
        const char* line;
        LineKind kind;
    } cases[] = {
        {"", LineKind::kEmpty},
        {"\n", LineKind::kEmpty},
        {"Factory Data\tAB12\n", LineKind::kFactoryData},
        {"User Setting\tLANGUAGE\tGerman\n", LineKind::kUserSetting},
        {"Profile\tTarget BG\t3", LineKind::kProfile},
        {"Basal Profile\tday\t1\tE", LineKind::kBasalProfile},
        {"History\t1\t1/5/2011\t10:00:00\t0\tBG\t\t\t\t\t", LineKind::kHistory},
        {"HISTORY\t1", LineKind::kHistory},
        {"pump alarm\t1", LineKind::kPumpAlarm},
        {"Insulin Summary\t1/5/2011\t", LineKind::kInsulinSummary},
        {"Error\tCRC\tHistory\t12\n", LineKind::kError},
        {"Stop\tReceived alarm\n", LineKind::kStop},
        {"\t", LineKind::kOther},
        {"Historyx\t1", LineKind::kOther},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseLibraryLine(c.line).kind, c.kind) << c.line;
    }
}

// ParseHundredths takes an optional minus, whole units and at most two decimals: 2 reads as 200,
// 1.5 as 150 and -.50 as -50. A trailing point, a third decimal, a sign after the point or a
// letter gives no value.
TEST(LibraryLineNumbers, DevicePrecisionReaders) {
    const struct {
        const char* text;
        OptionalInt hundredths;
    } insulin[] = {
        {"1.50", 150}, {"0.05", 5}, {"0.00", 0},           {"-0.50", -50},
        {"-1.50", -150}, {"2", 200}, {"1.5", 150},         {"", std::nullopt},
        {"off", std::nullopt}, {"1.", std::nullopt},       {"1.505", std::nullopt},
        {"1.-5", std::nullopt}, {"x.50", std::nullopt},    {"-.50", -50},
    };
    for (const auto& c : insulin) EXPECT_EQ(ParseHundredths(c.text), c.hundredths) << c.text;

    EXPECT_EQ(ParseDeviceInteger("-42"), -42);
    EXPECT_EQ(ParseDeviceInteger("4294967297"), 1);  // low 32 bits, like every line number
    EXPECT_EQ(ParseDeviceInteger("-"), std::nullopt);
    EXPECT_EQ(ParseDeviceInteger("12a"), std::nullopt);
    // No leading whitespace is skipped.
    EXPECT_EQ(ParseDeviceInteger(" 1"), std::nullopt);

    EXPECT_EQ(ParseDurationMinutes("01:30"), 90);
    // Each part takes its own sign, so -1 hours and -30 minutes give -90. Without a colon there is
    // no duration.
    EXPECT_EQ(ParseDurationMinutes("-1:-30"), -90);
    EXPECT_EQ(ParseDurationMinutes("0130"), std::nullopt);

    const DeviceDate date = ParseDeviceDate("12/31/2011");
    EXPECT_EQ(date.year, 2011);
    EXPECT_EQ(date.month, 12);
    EXPECT_EQ(date.day, 31);
    const DeviceTime time = ParseDeviceTime("07:05:09");
    EXPECT_EQ(time.hour, 7);
    EXPECT_EQ(time.minute, 5);
    EXPECT_EQ(time.second, 9);
}

// Round trip over 20000 values from a fixed seed. Even steps draw from plus or minus 2000000
// hundredths, odd steps from plus or minus 250, where the -0.xx form and single-digit hundredths
// are common.
TEST(LibraryLineNumbers, EveryInsulinTextReadsBackToItsValue) {
    std::mt19937 random(1505);
    std::uniform_int_distribution<int32_t> wide(-2000000, 2000000);
    std::uniform_int_distribution<int32_t> near(-250, 250);
    for (int k = 0; k < 20000; ++k) {
        const int32_t v = (k % 2 == 0) ? wide(random) : near(random);
        ASSERT_EQ(ParseHundredths(InsulinText(v)), v) << InsulinText(v);
    }
}

// Reads every fixed column of one line. The elapsed field holds 4294967296, beyond 32 bits, and
// comes back whole as int64_t. The flag columns N E, U, C and P together set the five flags
// listed.
TEST(LibraryLineHistory, PrefixFlagsAndTypeOfEveryTypeName) {
    const LibraryLine line = ParseLibraryLine(
        "History\t7181\t12/31/2011\t23:59:58\t4294967296\tTERM BASAL\tN E\tU\tC\tP\t"
        "Time Remaining\t15\n");
    EXPECT_EQ(line.recordNumber, 7181);
    EXPECT_EQ(line.date.month, 12);
    EXPECT_EQ(line.date.day, 31);
    EXPECT_EQ(line.date.year, 2011);
    EXPECT_EQ(line.time.hour, 23);
    EXPECT_EQ(line.time.second, 58);
    EXPECT_EQ(line.elapsed, int64_t{4294967296});
    EXPECT_EQ(line.typeName, "TERM BASAL");
    EXPECT_EQ(line.type, HistoryType::kTermBasal);
    EXPECT_EQ(line.flags, history_flag::kFirstOfDay | history_flag::kLastOfDay |
                              history_flag::kUnconfirmed | history_flag::kShownOnly |
                              history_flag::kInProgress);
    EXPECT_EQ(std::get<TermBasalDetails>(line.details).timeRemaining, 15);

    // Each of the twenty single-bit types must give a name that reads back to the same type.
    for (uint32_t bit = 0; bit <= 19; ++bit) {
        const auto type = static_cast<HistoryType>(uint32_t{1} << bit);
        EXPECT_EQ(HistoryTypeFromName(HistoryTypeName(type)), type) << bit;
    }
    // INVALID is a known name of its own, an unrecognised name gives kUnknown, and matching
    // ignores case, as resume shows.
    EXPECT_EQ(HistoryTypeFromName("INVALID"), HistoryType::kInvalid);
    EXPECT_EQ(HistoryTypeFromName("Invalid History Type"), HistoryType::kUnknown);
    EXPECT_EQ(HistoryTypeFromName("resume"), HistoryType::kResume);
}

// A bolus line that stops after Extended Duration has no calculation. An empty immediate duration
// reads as no value, and 01:30 reads as 90 minutes.
TEST(LibraryLineHistory, BolusWithAndWithoutCalculation) {
    const LibraryLine plain = ParseLibraryLine(
        "History\t3\t1/5/2011\t10:00:00\t0\tBOLUS\t\t\t\t\tVolume\t2.35\tImmediate Duration\t"
        "\tExtended Duration\t01:30\t\n");
    const auto& b = std::get<BolusDetails>(plain.details);
    EXPECT_EQ(b.volume, 235);
    EXPECT_EQ(b.immediateDuration, std::nullopt);
    EXPECT_EQ(b.extendedDurationMinutes, 90);
    EXPECT_FALSE(b.calculation.has_value());

    // With the calculator fields present, the meal text (45 / 15) = 3.00 gives carbs 45, ratio 15
    // and bolus 300 hundredths. The correction text (180 - 120) / 50 = 1.20 gives glucose 180,
    // target 120, factor 50 and bolus 120, classed as kFormula.
    const LibraryLine calc = ParseLibraryLine(
        "History\t9\t1/5/2011\t10:00:00\t0\tBOLUS\t\t\t\t\tVolume\t4.10\tImmediate Duration\t"
        "30\tExtended Duration\t\tSuggested Bolus\t4.10\tMeal\t(45 / 15) = 3.00\t"
        "Correction\t(180 - 120) / 50 = 1.20\tCorrection Insulin on Board\t0.10\t"
        "Meal Insulin on Board\t0.00\tTotal\t4.10\tCorrect\t50\tBG\t180\tTarget BG\t120\t"
        "Correction Above\t150\tReverse Correction\tOn\tIC Ratio\t15\tCarbs\t45\t"
        "Programmed Correction\t1.20\tProgrammed Meal\t\tSuggested Calculation Record\t8\n");
    const auto& d = std::get<BolusDetails>(calc.details);
    EXPECT_EQ(d.immediateDuration, 30);
    ASSERT_TRUE(d.calculation.has_value());
    const BolusCalculation& c = *d.calculation;
    EXPECT_EQ(c.suggested, 410);
    EXPECT_EQ(c.mealCarbs, 45);
    EXPECT_EQ(c.mealRatio, 15);
    EXPECT_EQ(c.mealBolus, 300);
    EXPECT_EQ(c.correctionKind, CorrectionKind::kFormula);
    EXPECT_EQ(c.correctionGlucose, 180);
    EXPECT_EQ(c.correctionTarget, 120);
    EXPECT_EQ(c.correctionFactor, 50);
    EXPECT_EQ(c.correctionBolus, 120);
    EXPECT_EQ(c.correctionInsulinOnBoard, 10);
    EXPECT_EQ(c.total, 410);
    EXPECT_EQ(c.glucose, 180);
    EXPECT_EQ(c.targetGlucose, 120);
    EXPECT_EQ(c.correctionAbove, 150);
    EXPECT_TRUE(c.reverseCorrection);
    EXPECT_EQ(c.icRatio, 15);
    EXPECT_EQ(c.carbs, 45);
    EXPECT_EQ(c.programmedCorrection, 120);
    EXPECT_EQ(c.programmedMeal, std::nullopt);
    EXPECT_EQ(c.calculationRecord, 8);

    // A correction written as 0.50 (BG <= 100) is a threshold correction: bolus 50 hundredths at
    // threshold 100. A BG of --- and the empty fields read as no value, and Off sets
    // reverseCorrection false.
    const LibraryLine threshold = ParseLibraryLine(
        "History\t9\t1/5/2011\t10:00:00\t0\tBOLUS\t\t\t\t\tVolume\t0.50\tImmediate Duration\t"
        "\tExtended Duration\t\tSuggested Bolus\t0.50\tMeal\t\tCorrection\t0.50 (BG <= 100)\t"
        "Correction Insulin on Board\t\tMeal Insulin on Board\t\tTotal\t0.50\tCorrect\t40\t"
        "BG\t---\tTarget BG\t100\tCorrection Above\t100\tReverse Correction\tOff\t"
        "IC Ratio\t\tCarbs\t\tProgrammed Correction\t\tProgrammed Meal\t\t"
        "Suggested Calculation Record\t2\n");
    const BolusCalculation& t = *std::get<BolusDetails>(threshold.details).calculation;
    EXPECT_EQ(t.mealCarbs, std::nullopt);
    EXPECT_EQ(t.correctionKind, CorrectionKind::kThreshold);
    EXPECT_EQ(t.correctionBolus, 50);
    EXPECT_EQ(t.correctionThreshold, 100);
    EXPECT_EQ(t.glucose, std::nullopt);
    EXPECT_FALSE(t.reverseCorrection);
    EXPECT_EQ(t.icRatio, std::nullopt);
}

// An empty Type is a scheduled rate, and a Rate of off is kOff with no rate. The percent keeps its
// sign and drops the % sign.
TEST(LibraryLineHistory, BasalForms) {
    const struct {
        const char* details;
        BasalKind kind;
        OptionalInt rate, percent, minutes;
    } cases[] = {
        {"Rate\t1.25\tType\t\tPercent\t\tDuration\t", BasalKind::kScheduled, 125, std::nullopt,
         std::nullopt},
        {"Rate\toff\tType\tFixed temp\tPercent\t\tDuration\t00:30", BasalKind::kOff,
         std::nullopt, std::nullopt, 30},
        {"Rate\t0.75\tType\tPercent temp\tPercent\t-50%\tDuration\t02:00",
         BasalKind::kPercentTemp, 75, -50, 120},
        {"Rate\t0.80\tType\tFixed temp\tPercent\t\tDuration\t01:00", BasalKind::kFixedTemp, 80,
         std::nullopt, 60},
    };
    for (const auto& c : cases) {
        const std::string text =
            std::string("History\t4\t1/5/2011\t10:00:00\t0\tBASAL\t\t\t\t\t") + c.details;
        const LibraryLine line = ParseLibraryLine(text);
        const auto& d = std::get<BasalDetails>(line.details);
        EXPECT_EQ(d.kind, c.kind) << c.details;
        EXPECT_EQ(d.rate, c.rate) << c.details;
        EXPECT_EQ(d.percent, c.percent) << c.details;
        EXPECT_EQ(d.durationMinutes, c.minutes) << c.details;
    }
}

// HIGH sets the reading kind and leaves no numeric reading, Statistics N reads false, and text
// fields are kept as written. A plain number fills reading.
TEST(LibraryLineHistory, GlucoseAlarmCarbsAndClockChanges) {
    const LibraryLine bg = ParseLibraryLine(
        "History\t5\t1/5/2011\t10:00:00\t0\tBG\t\t\t\t\tReading\tHIGH\tBG Flags\tManual\t"
        "In Range\tAbove Range\tError Code\t-3\tStatistics\tN\tAverages\tN\tTag1\tPre-meal\t"
        "Tag2\tControl\n");
    const auto& g = std::get<GlucoseDetails>(bg.details);
    EXPECT_EQ(g.readingKind, GlucoseReading::kHigh);
    EXPECT_EQ(g.reading, std::nullopt);
    EXPECT_EQ(g.bgFlags, "Manual");
    EXPECT_EQ(g.inRange, "Above Range");
    EXPECT_EQ(g.errorCode, -3);
    EXPECT_FALSE(g.statistics);
    EXPECT_EQ(g.tag1, "Pre-meal");
    EXPECT_EQ(g.tag2, "Control");
    EXPECT_EQ(std::get<GlucoseDetails>(
                  ParseLibraryLine("History\t5\t1/5/2011\t10:00:00\t0\tBG\t\t\t\t\tReading\t123")
                      .details)
                  .reading,
              123);

    const LibraryLine alarm = ParseLibraryLine(
        "History\t6\t1/5/2011\t10:00:00\t0\tALARM\t\t\t\t\tAlarm Date\t1/4/2011\tAlarm Time\t"
        "09:08:07\tDescription\talarmType - 45\t45\tFile\t3\tLine\t120\tError Code\t65535\n");
    const auto& a = std::get<AlarmDetails>(alarm.details);
    EXPECT_EQ(a.date.day, 4);
    EXPECT_EQ(a.time.minute, 8);
    EXPECT_EQ(a.description, "alarmType - 45");
    EXPECT_EQ(a.alarmType, 45);
    EXPECT_EQ(a.file, 3);
    EXPECT_EQ(a.line, 120);
    EXPECT_EQ(a.errorCode, 65535);

    // A Pump Alarm line takes its type from the category column, here PUMP HAZ, and fills the same
    // AlarmDetails from a shorter detail list.
    const LibraryLine pump = ParseLibraryLine(
        "Pump Alarm\t12\t1/5/2011\t10:00:00\t99\tPUMP HAZ\t\t\t\t\tDescription\t"
        "AlrmHAZ_PUMP_OCCL\t17\tError Code\t2\n");
    EXPECT_EQ(pump.type, HistoryType::kPumpHazard);
    EXPECT_EQ(pump.recordNumber, 12);
    const auto& p = std::get<AlarmDetails>(pump.details);
    EXPECT_EQ(p.description, "AlrmHAZ_PUMP_OCCL");
    EXPECT_EQ(p.alarmType, 17);
    EXPECT_EQ(p.errorCode, 2);

    const auto carb = std::get<CarbDetails>(
        ParseLibraryLine("History\t7\t1/5/2011\t10:00:00\t0\tCARB\t\t\t\t\tCarbs\t60\t"
                         "IsPreset\tY\n")
            .details);
    EXPECT_EQ(carb.carbs, 60);
    EXPECT_TRUE(carb.preset);
    const auto adj = std::get<TimeAdjustDetails>(
        ParseLibraryLine("History\t8\t1/5/2011\t10:00:00\t0\tTIME ADJ\t\t\t\t\tTo\t14:05\n")
            .details);
    EXPECT_EQ(adj.hour, 14);
    EXPECT_EQ(adj.minute, 5);
    const auto chg = std::get<DateChangeDetails>(
        ParseLibraryLine("History\t8\t1/5/2011\t10:00:00\t0\tDATE CHNG\t\t\t\t\tTo\t2/6/2012\n")
            .details);
    EXPECT_EQ(chg.date.year, 2012);
    EXPECT_EQ(chg.date.month, 2);
    // A type without detail fields leaves the variant holding std::monostate.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(
        ParseLibraryLine("History\t8\t1/5/2011\t10:00:00\t0\tSUSPEND\t\t\t\t\t\n").details));
}

TEST(LibraryLineConfiguration, SettingsProfilesSummaryAndFailures) {
    const LibraryLine setting = ParseLibraryLine("User Setting\tBG_GOAL_LOW\t80\n");
    EXPECT_EQ(setting.name, "BG_GOAL_LOW");
    EXPECT_EQ(setting.value, "80");

    // Basal profile fields are a name, value 7, then E, read as active, and 48 entries; entry 47
    // is 47 times 5, which is 235.
    std::string basal = "Basal Profile\tweekday\t7\tE";
    for (int k = 0; k < 48; ++k) basal += "\t" + std::to_string(k * 5);
    basal += "\n";  // the record's views point into this text
    const LibraryLine program = ParseLibraryLine(basal);
    EXPECT_EQ(program.profile.name, "weekday");
    EXPECT_EQ(program.profile.value, 7);
    EXPECT_TRUE(program.profile.active);
    EXPECT_EQ(program.profile.entries[0], 0);
    EXPECT_EQ(program.profile.entries[47], 235);

    // Here the Profile line's entries follow the value directly, with no E field, so active stays
    // false.
    std::string calc = "Profile\tICRatio\t2";
    for (int k = 0; k < 48; ++k) calc += "\t" + std::to_string(k);
    const LibraryLine profile = ParseLibraryLine(calc);
    EXPECT_FALSE(profile.profile.active);
    EXPECT_EQ(profile.profile.entries[47], 47);

    // Summary totals read as hundredths (3.00 as 300), and percents drop the % sign. Y and Yes
    // read true, N reads false.
    const LibraryLine day = ParseLibraryLine(
        "Insulin Summary\t1/5/2011\tTotal Basal\t3.00\tBasal Confirmed\tY\tPercent Basal\t75%\t"
        "Total Bolus\t1.00\tBolus Confirmed\tN\tPercent Bolus\t25%\tTotal Insulin\t4.00\t"
        "Error\t\tIn Progress\tYes\n");
    EXPECT_EQ(day.summary.date.day, 5);
    EXPECT_EQ(day.summary.totalBasal, 300);
    EXPECT_TRUE(day.summary.basalConfirmed);
    EXPECT_EQ(day.summary.percentBasal, 75);
    EXPECT_EQ(day.summary.totalBolus, 100);
    EXPECT_FALSE(day.summary.bolusConfirmed);
    EXPECT_EQ(day.summary.percentBolus, 25);
    EXPECT_EQ(day.summary.totalInsulin, 400);
    EXPECT_TRUE(day.summary.inProgress);
    // Empty values read as no value, and the Error field keeps its text.
    const LibraryLine damaged = ParseLibraryLine(
        "Insulin Summary\t1/5/2011\tTotal Basal\t\tBasal Confirmed\t\tPercent Basal\t\t"
        "Total Bolus\t\tBolus Confirmed\t\tPercent Bolus\t\tTotal Insulin\t\tError\t"
        "Remote Alarm\tIn Progress\t\n");
    EXPECT_EQ(damaged.summary.totalInsulin, std::nullopt);
    EXPECT_EQ(damaged.summary.error, "Remote Alarm");

    // An Error line gives reason, log name and record number, while a Stop line has only a reason.
    const LibraryLine crc = ParseLibraryLine("Error\tCRC\tAlarm\t31\n");
    EXPECT_EQ(crc.failure.reason, "CRC");
    EXPECT_EQ(crc.failure.log, "Alarm");
    EXPECT_EQ(crc.failure.recordNumber, 31);
    EXPECT_EQ(ParseLibraryLine("Stop\tReceived alarm\n").failure.reason, "Received alarm");
}

// Whatever the bytes, the raw fields are those of the one-time split and every value is
// read from inside the line.
TEST(LibraryLineProperty, AnyBytesParseSafelyWithTheSameFields) {
    // Random lines are built from tabs, separators, digits, line ends, a NUL byte and whole field
    // names, up to 120 pieces each, from a fixed seed.
    std::mt19937 random(20111205);
    const std::string alphabet[] = {"\t", "\t", "\t", ":", "/", ".", "-", "%", "(", ")", " = ",
                                    "1", "42", "x", "\n", "\r", std::string(1, '\0'),
                                    "History", "Pump Alarm", "BOLUS", "BASAL", "BG", "ALARM",
                                    "Insulin Summary", "Basal Profile", "Suggested Bolus"};
    std::uniform_int_distribution<size_t> pick(0, std::size(alphabet) - 1);
    std::uniform_int_distribution<int> length(0, 120);
    // One LibraryLine and one FieldSplit are reused for every input, so state left from an earlier
    // line would show as a mismatch.
    LibraryLine line;
    FieldSplit split;
    for (int k = 0; k < 5000; ++k) {
        std::string text;
        for (int n = length(random); n > 0; --n) text += alphabet[pick(random)];
        ParseLibraryLine(text, line);
        // The expected split drops one trailing line feed and then one carriage return; the parser
        // must strip the same ending for the fields to match.
        std::string_view trimmed = text;
        if (!trimmed.empty() && trimmed.back() == '\n') trimmed.remove_suffix(1);
        if (!trimmed.empty() && trimmed.back() == '\r') trimmed.remove_suffix(1);
        split.Reset(trimmed, '\t');
        // The parser keeps at most kMaxFields fields.
        ASSERT_EQ(line.FieldCount(), std::min(split.Count(), LibraryLine::kMaxFields));
        // One field past the limit is checked too, and it must read as empty.
        for (int n = 1; n <= LibraryLine::kMaxFields + 1; ++n) {
            ASSERT_EQ(line.Field(n), n <= LibraryLine::kMaxFields ? split.Field(n) : "") << text;
        }
        // The parsed line must view the input itself, not a copy.
        ASSERT_EQ(line.text.data(), text.data());
    }
}

}  // namespace
}  // namespace vessilo
