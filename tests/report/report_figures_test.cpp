// The report's figures from hand-made records: days and basal segments, the target range,
// the glucose counts and the average daily insulin.

#include "core/report/report_figures.h"

#include "core/report/clinic_figures.h"

#include <gtest/gtest.h>

#include "tests/report/report_test_records.h"

#include <random>

namespace vessilo::report {
namespace {

using namespace open_data;
using test::Make;
using test::Reading;

// Every record in this file falls in March 2026, so day arguments compare directly and hour and
// minute place a record within that day; seconds are always zero.
DeviceTime At(int day, int hour, int minute = 0) {
    return DeviceTime{2026, 3, day, hour, minute, 0};
}

// The rate is given in hundredths, so 100 means 1.00 as the insulin test reads it; the duration in
// hours becomes milliseconds, e.g. 10 h gives 36,000,000.
Basal Scheduled(int64_t rateHundredths, int64_t hours) {
    Basal basal;
    basal.rate = Decimal{rateHundredths, 2};
    basal.durationMs = hours * 3600000;
    return basal;
}

// The date falls at midnight of the given day; basal and bolus are in tenths (200 means 20.0) and
// stay unset when not given, while inProgress and error mark summaries the insulin figures must
// not rely on.
DailyTotal Total(int day, std::optional<int64_t> basalTenths, std::optional<int64_t> bolusTenths,
                 bool inProgress = false, std::string error = "") {
    DailyTotal total;
    total.date = At(day, 0);
    if (basalTenths) total.basal = Decimal{*basalTenths, 1};
    if (bolusTenths) total.bolus = Decimal{*bolusTenths, 1};
    total.inProgress = inProgress;
    total.error = std::move(error);
    return total;
}

// The day number on the same scale as Day::number: civil seconds divided by whole days, so
// multiplying by kSecondsPerDay gives that day's midnight.
int64_t DayOf(int day) {
    return CivilSeconds(At(day, 0)) / kSecondsPerDay;
}

// The first basal runs from 20:00 for 10 h: day 2 keeps 20:00 to midnight (4 h) and day 3 gets
// midnight to 06:00 (6 h). The second runs 200 h from 06:00 on day 3 but stops at the end of day
// 3, the last day with a record, so its segment ends at midnight of day 4.
TEST(ReportDays, BasalIsCutAtMidnightAndEndsWithTheLastDay) {
    Document document;
    document.data.push_back(Make(At(2, 20), Scheduled(100, 10)));  // 20:00 to 06:00 next day
    document.data.push_back(Make(At(3, 6), Scheduled(50, 200)));   // far past the last record
    document.data.push_back(Make(At(3, 9), Reading(120)));
    const std::vector<Day> days = SplitIntoDays(document);
    ASSERT_EQ(days.size(), 2u);
    ASSERT_EQ(days[0].basal.size(), 1u);
    EXPECT_EQ(days[0].basal[0].end - days[0].basal[0].start, 4 * 3600);
    ASSERT_EQ(days[1].basal.size(), 2u);
    EXPECT_EQ(days[1].basal[0].start, DayOf(3) * kSecondsPerDay);
    EXPECT_EQ(days[1].basal[0].end - days[1].basal[0].start, 6 * 3600);
    EXPECT_EQ(days[1].basal[1].end, DayOf(4) * kSecondsPerDay);
}

// Records on day 1 and day 9 give two Day entries whose numbers differ by 8; the seven days
// between them get no entry.
TEST(ReportDays, DaysWithoutRecordsAreNotMadeUp) {
    Document document;
    document.data.push_back(Make(At(1, 8), Reading(100)));
    document.data.push_back(Make(At(9, 8), Reading(100)));
    const std::vector<Day> days = SplitIntoDays(document);
    ASSERT_EQ(days.size(), 2u);
    EXPECT_EQ(days[1].number - days[0].number, 8);
}

// Over many generated histories: every segment lies inside its day, in order, and together
// they cover exactly the in-force time of every basal record up to the end of the last day.
TEST(ReportDays, SegmentsCoverTheBasalTimeExactly) {
    // A fixed seed makes every round repeat exactly, so a failure reported by its round number can
    // be reproduced.
    std::mt19937 random(17);
    for (int round = 0; round < 300; ++round) {
        Document document;
        int64_t expected = 0;
        std::vector<std::pair<int64_t, int64_t>> spans;
        // Start at a random second of day 1; each record then moves forward by up to three days,
        // so records come in time order and may leave whole days empty.
        int64_t seconds = CivilSeconds(At(1, 0)) + random() % 86400;
        const int count = 1 + static_cast<int>(random() % 40);
        for (int i = 0; i < count; ++i) {
            seconds += random() % (3 * 86400);
            Basal basal = Scheduled(random() % 300, 0);
            // Durations run from zero to just under five days in whole seconds; a zero span adds
            // nothing to the expected total, and a segment must never be empty.
            basal.durationMs = static_cast<int64_t>(random() % (5 * 86400)) * 1000;
            document.data.push_back(Make(FromCivilSeconds(seconds), basal, i));
            spans.push_back({seconds, seconds + *basal.durationMs / 1000});
        }
        // Midnight after the day of the last record's start: a last start at 15:00 on day N gives
        // (N + 1) days' worth of seconds.
        const int64_t periodEnd = (seconds / kSecondsPerDay + 1) * kSecondsPerDay;
        // Each span is clipped only at periodEnd, not where a later record starts, so the expected
        // total counts the whole in-force time of every record, overlaps included.
        for (const auto& span : spans) expected += std::min(span.second, periodEnd) - span.first;
        int64_t covered = 0;
        for (const Day& day : SplitIntoDays(document)) {
            for (const BasalSegment& segment : day.basal) {
                // Each segment must lie within its own day's bounds and have a positive length;
                // only then is the summed coverage compared.
                ASSERT_GE(segment.start, day.number * kSecondsPerDay);
                ASSERT_LE(segment.end, (day.number + 1) * kSecondsPerDay);
                ASSERT_LT(segment.start, segment.end);
                covered += segment.end - segment.start;
            }
        }
        ASSERT_EQ(covered, expected) << "round " << round;
    }
}

// Only a low below the high, both numbers, is taken from the device; a reversed pair, an equal
// pair, a word or a missing low all fall back to the standard range with fromDevice false.
TEST(ReportFigures, TargetRangeFromTheDeviceOnlyWhenItMakesSense) {
    struct Case {
        const char* low;
        const char* high;
        int expectedLow, expectedHigh;
        bool fromDevice;
    } cases[] = {
        {"80", "120", 80, 120, true},
        {"120", "80", kStandardLow, kStandardHigh, false},
        {"90", "90", kStandardLow, kStandardHigh, false},
        {"off", "140", kStandardLow, kStandardHigh, false},
        {nullptr, "140", kStandardLow, kStandardHigh, false},
    };
    for (const Case& c : cases) {
        Document document;
        // The optional settings must be present before entries are pushed into them.
        document.pumpSettings = PumpSettings();
        if (c.low) document.pumpSettings->deviceSettings.push_back({"BG_GOAL_LOW", c.low});
        document.pumpSettings->deviceSettings.push_back({"BG_GOAL_UP", c.high});
        const TargetRange range = FindTargetRange(document);
        EXPECT_EQ(range.low, c.expectedLow) << (c.low ? c.low : "none");
        EXPECT_EQ(range.high, c.expectedHigh);
        EXPECT_EQ(range.fromDevice, c.fromDevice);
    }
    // A document with no pump settings at all also yields the standard range.
    EXPECT_FALSE(FindTargetRange(Document()).fromDevice);
}

// Seven readings sit at both sides of each boundary; the control, excluded and deleted readings
// stay out of count and mean and are tallied as notCounted instead.
TEST(ReportFigures, GlucoseCountsBoundariesAndLeavesControlReadingsOut) {
    Document document;
    for (int value : {53, 54, 69, 70, 180, 181, 600})
        document.data.push_back(Make(At(1, 8), Reading(value)));
    Smbg control = Reading(20);
    control.controlSolution = true;
    Smbg excluded = Reading(30);
    excluded.excludedFromStatistics = true;
    Smbg deleted = Reading(40);
    deleted.deleted = true;
    for (const Smbg& reading : {control, excluded, deleted})
        document.data.push_back(Make(At(1, 9), reading));

    const int64_t day = CivilSeconds(At(1, 0)) / kSecondsPerDay;
    // Period{day, day} covers 1 March alone; the range 70–180 is passed in explicitly rather than
    // read from the document.
    const PeriodFigures figures = FiguresFor(document, Period{day, day}, TargetRange{70, 180, false});
    const GlucoseStatistics& summary = figures.glucose;
    EXPECT_EQ(summary.count, 7);
    EXPECT_EQ(summary.notCounted, 3);
    EXPECT_DOUBLE_EQ(summary.mean, (53 + 54 + 69 + 70 + 180 + 181 + 600) / 7.0);
    // With the range 70–180 inclusive at both ends: 53, 54 and 69 are below, 70 and 180 within,
    // 181 and 600 above.
    EXPECT_EQ(summary.deviceBelow, 3);
    EXPECT_EQ(summary.deviceWithin, 2);
    EXPECT_EQ(summary.deviceAbove, 2);
    // The expected bands hold 53; 54 and 69; 70 and 180; 181; and 600.
    EXPECT_EQ(summary.bands, (std::array<int, kBands>{1, 2, 2, 1, 1}));
    EXPECT_EQ(summary.under70, 3);
    // Only 53 counts here, so a reading of exactly 54 is not under 54.
    EXPECT_EQ(summary.under54, 1);
}

// Day 1 uses its complete summary (20.0 basal, 10.0 bolus) over the 24 h record. Day 2's summary
// is in progress, so the records give basal 12 × 1.00 + 12 × 0.50 = 18 and bolus 1.5 + 2.5 = 4.
// Day 3 has an erroring summary and basal known only from 12:00, so it is dropped; the averages
// run over 2 days: basal 19, bolus 7, total 26.
TEST(ReportFigures, InsulinFromCompleteSummariesElseFromFullyCoveredDays) {
    Document document;
    // Day 1: a complete summary wins over the records.
    document.data.push_back(Make(At(1, 0), Total(1, 200, 100)));
    document.data.push_back(Make(At(1, 0), Scheduled(100, 24)));
    // Day 2: summary in progress; the records cover the day: 12 h at 1.00, 12 h at 50 % of it.
    document.data.push_back(Make(At(2, 0), Total(2, 50, 10, true)));
    document.data.push_back(Make(At(2, 0), Scheduled(100, 12)));
    Basal temp;
    temp.delivery = Basal::Delivery::Temp;
    temp.percent = Decimal{5, 1};
    temp.durationMs = 12 * 3600000LL;
    document.data.push_back(Make(At(2, 12), temp));
    Bolus bolus;
    bolus.normal = Decimal{15, 1};
    bolus.extended = Decimal{25, 1};
    document.data.push_back(Make(At(2, 13), bolus));
    // Day 3: a summary with an error, and basal for half the day only: left out.
    document.data.push_back(Make(At(3, 0), Total(3, 100, 10, false, "Remote Alarm")));
    Basal suspend;
    suspend.delivery = Basal::Delivery::Suspend;
    suspend.durationMs = 12 * 3600000LL;
    document.data.push_back(Make(At(3, 12), suspend));

    // The days come from SplitIntoDays, so the basal segments that fill day 2 are the same ones
    // the day tests check.
    const InsulinSummary insulin = SummariseInsulin(document, SplitIntoDays(document));
    ASSERT_EQ(insulin.days.size(), 2u);
    EXPECT_EQ(insulin.summaryDays, 1);
    EXPECT_EQ(insulin.computedDays, 1);
    EXPECT_TRUE(insulin.days[0].fromSummary);
    EXPECT_DOUBLE_EQ(insulin.days[1].basal, 12 + 6);
    EXPECT_DOUBLE_EQ(insulin.days[1].bolus, 4);
    EXPECT_DOUBLE_EQ(insulin.basal, (20 + 18) / 2.0);
    EXPECT_DOUBLE_EQ(insulin.bolus, (10 + 4) / 2.0);
    EXPECT_DOUBLE_EQ(insulin.total, insulin.basal + insulin.bolus);
}

// A 50 % temporary basal with no scheduled rate in force keeps an empty rate on its segment, and
// that day produces no insulin figures at all.
TEST(ReportFigures, ATemporaryPercentWithoutAKnownScheduledRateIsNotGuessed) {
    Document document;
    Basal temp;
    temp.delivery = Basal::Delivery::Temp;
    temp.percent = Decimal{5, 1};
    temp.durationMs = 24 * 3600000LL;
    document.data.push_back(Make(At(1, 0), temp));
    const std::vector<Day> days = SplitIntoDays(document);
    ASSERT_EQ(days.size(), 1u);
    EXPECT_FALSE(days[0].basal.at(0).rate.has_value());
    EXPECT_TRUE(SummariseInsulin(document, days).days.empty());
}

}  // namespace
}  // namespace vessilo::report
