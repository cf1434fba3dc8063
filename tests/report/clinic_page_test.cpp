// The first page's rules: the glucose unit and its conversion, the period, the figures over
// it, control characters in device texts, and days that only a basal runs through.

#include <gtest/gtest.h>

#include "tests/report/report_test_records.h"

#include <cmath>
#include <cstdio>

#include "core/report/clinic_figures.h"
#include "core/report/glucose_units.h"
#include "core/report/html_text.h"
#include "core/report/logbook.h"
#include "core/report/report_period.h"
#include "core/report/report_texts.h"
#include "core/report/report_writer.h"

namespace vessilo::report {
namespace {

using namespace open_data;
using test::Count;
using test::Make;
using test::Reading;

int64_t Day(const char* date) {
    return *ParseDay(date);
}

// Every whole mg/dL value from 20 to 600 against the rule written out by hand: tenths of
// mmol/L rounded half away from zero; the range edges named.
TEST(GlucoseUnit, ConversionFollowsTheDocumentedRule) {
    for (int mgdl = 20; mgdl <= 600; ++mgdl) {
        const long tenths = std::lround(mgdl * 10 / 18.01559);
        char expected[48];
        std::snprintf(expected, sizeof expected, "%ld.%ld", tenths / 10, tenths % 10);
        ASSERT_EQ(GlucoseText(mgdl, GlucoseUnit::MmolL, 0), expected) << mgdl;
        ASSERT_EQ(GlucoseText(mgdl, GlucoseUnit::MgDl, 0), std::to_string(mgdl));
    }
    const struct {
        int mgdl;
        const char* mmol;
    } edges[] = {{54, "3.0"}, {69, "3.8"}, {70, "3.9"}, {180, "10.0"}, {250, "13.9"}};
    for (const auto& edge : edges) EXPECT_EQ(GlucoseText(edge.mgdl, GlucoseUnit::MmolL, 0), edge.mmol);
    EXPECT_EQ(GlucoseText(70, GlucoseUnit::MmolL, 5), "3,9");
}

TEST(GlucoseUnit, NamesAndLocales) {
    EXPECT_EQ(UnitForName("mg/dL"), GlucoseUnit::MgDl);
    EXPECT_EQ(UnitForName("MMOL/L"), GlucoseUnit::MmolL);
    EXPECT_EQ(UnitForName("mmol/dl"), std::nullopt);
    EXPECT_EQ(UnitForName(""), std::nullopt);
    const struct {
        const char* locale;
        GlucoseUnit unit;
    } cases[] = {{"nl_NL.UTF-8", GlucoseUnit::MmolL}, {"nl", GlucoseUnit::MmolL},
                 {"en_GB.UTF-8", GlucoseUnit::MmolL}, {"en_IE", GlucoseUnit::MmolL},
                 {"en_CA", GlucoseUnit::MmolL},       {"fr_CA.UTF-8", GlucoseUnit::MmolL},
                 {"en_AU", GlucoseUnit::MmolL},       {"en-NZ", GlucoseUnit::MmolL},
                 {"sv_SE", GlucoseUnit::MmolL},       {"fi", GlucoseUnit::MmolL},
                 {"nb_NO.UTF-8@x", GlucoseUnit::MmolL}, {"en_US.UTF-8", GlucoseUnit::MgDl},
                 {"de_DE", GlucoseUnit::MgDl},        {"fr_FR", GlucoseUnit::MgDl},
                 {"it_IT", GlucoseUnit::MgDl},        {"nl_BE", GlucoseUnit::MgDl},
                 {"C", GlucoseUnit::MgDl},            {"", GlucoseUnit::MgDl}};
    for (const auto& c : cases) EXPECT_EQ(UnitForLocale(c.locale), c.unit) << c.locale;
}

TEST(ReportPeriod, ChoicesAndTheirMistakes) {
    const struct {
        const char *days, *from, *to;
        bool ok;
    } cases[] = {{"", "", "", true},       {"90", "", "", true},
                 {"all", "", "", true},    {"1", "2026-03-01", "", true},
                 {"", "2026-02-28", "2026-03-01", true},
                 {"0", "", "", false},     {"36601", "", "", false},
                 {"-3", "", "", false},    {"7x", "", "", false},
                 {"", "2026-02-30", "", false}, {"", "26-03-01", "", false},
                 {"", "2026-03-02", "2026-03-01", false},
                 {"7", "2026-03-01", "2026-03-09", false}};
    for (const auto& c : cases) {
        EXPECT_EQ(ParsePeriodChoice(c.days, c.from, c.to).error.empty(), c.ok)
            << c.days << " " << c.from << " " << c.to;
    }
    const int64_t oldest = Day("2025-01-01"), newest = Day("2026-03-08");
    auto resolve = [&](const char* days, const char* from, const char* to) {
        const Period period =
            ResolvePeriod(ParsePeriodChoice(days, from, to).choice, oldest, newest);
        return DateText(period.first) + " " + DateText(period.last);
    };
    EXPECT_EQ(resolve("", "", ""), "2026-02-23 2026-03-08");
    EXPECT_EQ(resolve("90", "", ""), "2025-12-09 2026-03-08");
    EXPECT_EQ(resolve("all", "", ""), "2025-01-01 2026-03-08");
    EXPECT_EQ(resolve("", "2026-03-01", ""), "2026-03-01 2026-03-08");
    EXPECT_EQ(resolve("3", "2026-03-01", ""), "2026-03-01 2026-03-03");
    EXPECT_EQ(resolve("", "", "2026-01-31"), "2026-01-18 2026-01-31");
    EXPECT_EQ(resolve("", "2027-01-01", "2027-01-02"), "2027-01-01 2027-01-02");
    EXPECT_TRUE(ResolvePeriod(PeriodChoice(), std::nullopt, std::nullopt).Empty());
}

TEST(ClinicFigures, BandsSlotsAndSpreadOverThePeriod) {
    EXPECT_EQ(BandOf(53), kVeryLow);
    EXPECT_EQ(BandOf(54), kLow);
    EXPECT_EQ(BandOf(69), kLow);
    EXPECT_EQ(BandOf(70), kInRange);
    EXPECT_EQ(BandOf(180), kInRange);
    EXPECT_EQ(BandOf(181), kHigh);
    EXPECT_EQ(BandOf(250), kHigh);
    EXPECT_EQ(BandOf(251), kVeryHigh);
    EXPECT_DOUBLE_EQ(Quantile({10, 20, 30, 40}, 0.25), 17.5);

    Document document;
    // Before the period: must not count.
    document.data.push_back(Make(DeviceTime{2026, 2, 1, 7, 0, 0}, Reading(40)));
    for (int value : {50, 60, 100, 200, 300}) {
        document.data.push_back(Make(DeviceTime{2026, 3, 7, 7, value % 60, 0}, Reading(value)));
    }
    Smbg control = Reading(500);
    control.controlSolution = true;
    document.data.push_back(Make(DeviceTime{2026, 3, 8, 23, 0, 0}, control));
    const PeriodFigures figures =
        FiguresFor(document, Period{Day("2026-03-01"), Day("2026-03-14")}, TargetRange{80, 120, true});
    const GlucoseStatistics& g = figures.glucose;
    EXPECT_EQ(g.count, 5);
    EXPECT_EQ(g.notCounted, 1);
    EXPECT_DOUBLE_EQ(g.mean, 142);
    EXPECT_NEAR(*g.sd, std::sqrt((92 * 92 + 82 * 82 + 42 * 42 + 58 * 58 + 158 * 158) / 4.0), 1e-9);
    EXPECT_NEAR(*g.cv, 100 * *g.sd / 142, 1e-9);
    EXPECT_EQ(g.bands, (std::array<int, kBands>{1, 1, 1, 1, 1}));
    EXPECT_EQ(g.deviceWithin, 1);
    EXPECT_EQ(g.under70, 2);
    EXPECT_DOUBLE_EQ(g.under70PerWeek, 1.0);  // two in two weeks
    EXPECT_EQ(figures.sufficiency.daysUnder4, 13);  // the one day with five readings has enough
    EXPECT_EQ(figures.sufficiency.daysWithData, 2);
    EXPECT_EQ(figures.slots[3].values, (std::vector<int>{50, 60, 100, 200, 300}));
    EXPECT_DOUBLE_EQ(figures.slots[3].median, 100);
    EXPECT_FALSE(figures.hasInsulin);
    // Every day of the period is in the insulin days, none known: never zero.
    ASSERT_EQ(figures.insulin.days.size(), 14u);
    for (const InsulinDay& day : figures.insulin.days) EXPECT_FALSE(day.known);
}

// The five ranges' limits as the first page names them, in both units.
TEST(ClinicPage, RangeLimitsInBothUnits) {
    Document document;
    document.data.push_back(Make(DeviceTime{2026, 3, 1, 8, 0, 0}, Reading(100)));
    ReportOptions options;
    const std::string mgdl = RenderReport(document, options);
    options.unit = GlucoseUnit::MmolL;
    const std::string mmol = RenderReport(document, options);
    for (const char* limits : {"&lt; 54 mg/dL", "54\xE2\x80\x93" "69 mg/dL", "70\xE2\x80\x93" "180 mg/dL",
                               "181\xE2\x80\x93" "250 mg/dL", "&gt; 250 mg/dL"}) {
        EXPECT_NE(mgdl.find(limits), std::string::npos) << limits;
    }
    for (const char* limits : {"&lt; 3.0 mmol/L", "3.0\xE2\x80\x93" "3.8 mmol/L", "3.9\xE2\x80\x93" "10.0 mmol/L",
                               "10.1\xE2\x80\x93" "13.9 mmol/L", "&gt; 13.9 mmol/L"}) {
        EXPECT_NE(mmol.find(limits), std::string::npos) << limits;
    }
    EXPECT_EQ(mmol.find(" mg/dL<"), std::string::npos);
}

TEST(ClinicFigures, LogbookColumnsByHour) {
    const int expected[24] = {0, 0, 0, 0, 0, 0, 1, 1, 1, 2, 2, 3, 3, 4, 4, 4, 5, 5, 5, 6, 6, 7, 7, 7};
    for (int hour = 0; hour < 24; ++hour) EXPECT_EQ(LogbookColumn(hour), expected[hour]) << hour;
}

// Control characters from a device or a file name never reach the page as they are.
TEST(ReportText, ControlCharactersAreReplaced) {
    const std::string replacement = "\xEF\xBF\xBD";
    EXPECT_EQ(Escape(std::string("a\x01z", 3)), "a" + replacement + "z");
    EXPECT_EQ(Escape(std::string("\0", 1)), replacement);
    EXPECT_EQ(Escape("a\rb\x1F\x7F"), "a" + replacement + "b" + replacement + replacement);
    EXPECT_EQ(Escape("\xC2\x80\xC2\x9F"), replacement + replacement);  // C1
    EXPECT_EQ(Escape("\t\n\xC2\xA0\xC3\xA9<"), "\t\n\xC2\xA0\xC3\xA9&lt;");  // kept
    Document document;
    document.source.model = "Pump\x07";
    document.source.file = std::string("/media/h\x1b[0m.hxf");
    document.data.push_back(Make(DeviceTime{2026, 3, 1, 8, 0, 0}, Reading(100)));
    const std::string page = RenderReport(document, ReportOptions());
    for (char c = 1; c < 0x20; ++c) {
        if (c == '\t' || c == '\n') continue;
        ASSERT_EQ(page.find(c), std::string::npos) << int(c);
    }
}

// A basal that runs on for weeks between records (a damaged clock, a long pause) gives one
// note per run of days, never a chart per day; over many such files the page grows with the
// records, not with the days they span.
TEST(ReportDays, DaysOfBasalAloneFoldAndThePageStaysSmall) {
    auto sparse = [](int records) {
        Document document;
        for (int i = 0; i < records; ++i) {
            Basal basal;
            basal.rate = Decimal{80, 2};
            basal.durationMs = int64_t{59} * 86400000;
            const DeviceTime time = FromCivilSeconds(CivilSeconds(DeviceTime{2000, 1, 1, 8, 0, 0}) +
                                                     int64_t{59} * 86400 * i);
            document.data.push_back(Make(time, basal, i));
        }
        document.data.push_back(Make(FromCivilSeconds(CivilSeconds(document.data.back().deviceTime) + 3600),
                                     Reading(100), records));
        return document;
    };
    ReportOptions all;
    all.period.all = true;
    const std::string small = RenderReport(sparse(10), all);
    EXPECT_EQ(Count(small, "class=\"day-chart\""), 1u);  // the day with the reading
    EXPECT_NE(small.find(std::string(Tr(Text::BasalContinued, 0)) + " (0.80 U/h)"), std::string::npos);
    EXPECT_NE(small.find("<p class=\"no-data basal\">"), std::string::npos);
    const std::string large = RenderReport(sparse(1000), all);
    // Per record, not per day: 59000 days in 1000 records.
    EXPECT_LT(large.size() - small.size(), 990u * 600);
    EXPECT_LT(RenderReport(sparse(1000), ReportOptions()).size(), 60000u);
}

// Readings of a meter and of the controller on one page (a store's report of both devices):
// each meter reading says where it came from; a page of one device needs no such mark.
TEST(ClinicPage, ReadingsOfTwoDevicesSayWhichDeviceTheyCameFrom) {
    Document both;
    both.data.push_back(Make(DeviceTime{2026, 3, 1, 7, 0, 0}, Reading(110)));
    Datum meter = Make(DeviceTime{2026, 3, 1, 12, 0, 0}, Reading(140), 3);
    meter.origin.log = "meter";
    both.data.push_back(meter);
    both.data.push_back(Make(DeviceTime{2026, 3, 2, 7, 0, 0}, Reading(95)));
    const std::string page = RenderReport(both, ReportOptions());
    const std::string logbook = page.substr(page.find("id=\"logbook\""));
    // The note and the one meter reading.
    EXPECT_EQ(Count(logbook, "class=\"from-meter\""), 2u);
    EXPECT_NE(logbook.find(Tr(Text::FromMeter, 0)), std::string::npos);

    Document controllerOnly = both;
    controllerOnly.data.erase(controllerOnly.data.begin() + 1);
    EXPECT_EQ(Count(RenderReport(controllerOnly, ReportOptions()), "from-meter"), 0u);
    Document meterOnly;
    meterOnly.data.push_back(meter);
    EXPECT_EQ(Count(RenderReport(meterOnly, ReportOptions()), "from-meter"), 0u);
}

// Page one counts as "not read" only the records that were not: a reading stored without a
// value or a clock that moved is a problem of data that were read, and is told apart.
TEST(ClinicPage, ProblemsNoteCountsOnlyUnreadRecordsAsNotRead) {
    const Problem damaged{"history", 7, "failed CRC check", std::nullopt};
    const Problem noValue{"history", 9, "a reading without a value", std::nullopt};
    const Problem clock{"history", 12, "the device clock moved by +1:00:00", std::nullopt};
    struct Case {
        std::vector<Problem> problems;
        const char* note;  // "" for none
    } const cases[] = {
        {{}, ""},
        {{damaged}, "1 records could not be read; they are listed under Problems."},
        {{noValue, clock}, "2 problems in the data; they are listed under Problems."},
        {{damaged, noValue, clock},
         "1 records could not be read; they are listed under Problems. 2 other problems in the "
         "data are listed there too."},
    };
    for (const Case& c : cases) {
        Document document;
        document.data.push_back(Make(DeviceTime{2026, 3, 1, 8, 0, 0}, Reading(100)));
        document.problems = c.problems;
        const std::string page = RenderReport(document, ReportOptions());
        const size_t at = page.find("<dd id=\"problems-note\">");
        if (*c.note == '\0') {
            EXPECT_EQ(at, std::string::npos);
            continue;
        }
        ASSERT_NE(at, std::string::npos) << c.note;
        const size_t start = page.find('>', at) + 1;
        EXPECT_EQ(page.substr(start, page.find("</dd>", start) - start), c.note);
    }
}

}  // namespace
}  // namespace vessilo::report
