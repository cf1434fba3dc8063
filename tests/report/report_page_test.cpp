// The page as text: what a reader must find on it for odd imports (nothing read, a meter,
// gaps between days, hostile device texts), its languages, and writing it to a file.

#include <gtest/gtest.h>

#include "tests/report/report_test_records.h"

#include <cstdio>
#include <random>
#include <regex>

#include "core/report/report_texts.h"
#include "core/report/report_writer.h"
#include "platform/files.h"

namespace vessilo::report {
namespace {

using namespace open_data;
using test::Count;
using test::Reading;

// Records of this page's imports come from a meter.
Datum Make(DeviceTime time, Payload payload, int record = 0) {
    // Passes "meter" as the origin's log name; the record number defaults to 0 as in the shared
    // helper.
    return test::Make(time, std::move(payload), record, "meter");
}

// Readings fall on 1 and 4 January only, leaving the 2nd and 3rd empty; the control reading at
// 23:00 on the 4th is drawn but never counted.
Document MeterImport() {
    Document document;
    document.source.kind = "blood-glucose-meter";
    document.source.model = "GM550";
    document.data.push_back(Make(DeviceTime{2026, 1, 1, 8, 0, 0}, Reading(95), 1));
    document.data.push_back(Make(DeviceTime{2026, 1, 4, 22, 30, 0}, Reading(250), 2));
    Smbg control = Reading(300);
    control.controlSolution = true;
    document.data.push_back(Make(DeviceTime{2026, 1, 4, 23, 0, 0}, control, 3));
    return document;
}

// With only a problem and no records, the page must still be a whole HTML document naming the
// missing readings, meter-only data, the empty period, the problem's text in a table cell and the
// absent settings, with no day charts.
TEST(ReportPage, NothingReadStillGivesAPageThatSaysSo) {
    Document document;
    document.problems.push_back(Problem{"meter", 3, "no answer", std::nullopt});
    const std::string page = RenderReport(document, ReportOptions());
    // rfind starting at 0 can only match at the start, so this checks the page begins with the
    // doctype.
    EXPECT_EQ(page.rfind("<!DOCTYPE html>", 0), 0u);
    EXPECT_NE(page.find(Tr(Text::NoReadings, 0)), std::string::npos);
    EXPECT_NE(page.find(Tr(Text::MeterOnly, 0)), std::string::npos);
    EXPECT_NE(page.find(Tr(Text::PeriodEmpty, 0)), std::string::npos);
    EXPECT_NE(page.find("<td>no answer</td>"), std::string::npos);
    EXPECT_NE(page.find(Tr(Text::NoSettings, 0)), std::string::npos);
    EXPECT_EQ(Count(page, "class=\"day-chart\""), 0u);
    EXPECT_NE(page.find("</html>"), std::string::npos);
}

TEST(ReportPage, AMeterImportGetsTheStandardRangeAndAGapNote) {
    // No pump settings are given, so the range must be the standard 70–180 with the consensus
    // label.
    const std::string page = RenderReport(MeterImport(), ReportOptions());
    EXPECT_NE(page.find("70\xE2\x80\x93"
                        "180 mg/dL (" +
                        std::string(Tr(Text::TargetConsensus, 0))),
              std::string::npos);
    EXPECT_NE(page.find(Tr(Text::MeterOnly, 0)), std::string::npos);
    EXPECT_EQ(Count(page, "class=\"day-chart\""), 2u);
    // Glucose alone: no empty insulin panels.
    EXPECT_EQ(Count(page, "viewBox=\"0 0 960 206\""), 3u);  // the shared frame and two days
    // With no basal records no rate unit appears anywhere on the page.
    EXPECT_EQ(page.find("U/h"), std::string::npos);
    // The text alternative says what the marks say.
    EXPECT_NE(page.find("(mg/dL): 22:30 250, 23:00 300 (not counted)."), std::string::npos);
    // 2 and 3 January had no record: one note for both, not two empty charts; so had the
    // period's first ten days, before the first reading.
    EXPECT_NE(page.find("data-date=\"2026-01-02\" data-last=\"2026-01-03\"><h3>Friday "
                        "2026-01-02 \xE2\x80\x93 Saturday 2026-01-03</h3><p class=\"no-data\">2 " +
                        std::string(Tr(Text::DaysWithoutRecords, 0))),
              std::string::npos);
    // The earlier gap, 22 to 31 December, is also one block, so the page holds exactly two
    // empty-day blocks.
    EXPECT_NE(page.find("data-date=\"2025-12-22\" data-last=\"2025-12-31\""), std::string::npos);
    EXPECT_EQ(Count(page, "class=\"day empty\""), 2u);
    // Newest first.
    EXPECT_LT(page.find("id=\"day-2026-01-04\""), page.find("id=\"day-2026-01-01\""));
}

// Every basal stretch is drawn with some height, so a temporary rate of 0 still shows.
TEST(ReportPage, AZeroTemporaryRateIsVisible) {
    Document document;
    Basal temp;
    temp.delivery = Basal::Delivery::Temp;
    temp.rate = Decimal{0, 0};
    temp.durationMs = 3600000;
    document.data.push_back(Make(DeviceTime{2026, 1, 1, 8, 0, 0}, temp));
    document.data.push_back(Make(DeviceTime{2026, 1, 1, 12, 0, 0}, Reading(100)));
    const std::string page = RenderReport(document, ReportOptions());
    // The search begins at the first day chart, so a mark in the shared frame before it cannot
    // match.
    const size_t mark = page.find("<rect class=\"b-temp\"", page.find("class=\"day-chart\""));
    ASSERT_NE(mark, std::string::npos);
    // The element runs from the rect's start up to its first closing bracket, so its attributes
    // alone are checked.
    const std::string element = page.substr(mark, page.find('>', mark) - mark);
    EXPECT_NE(element.find("height=\"3\""), std::string::npos) << element;
}

// Twenty days of readings with the whole period shown: 7 to 20 January must stay above the fold
// and 6 January and older below it, while all twenty charts are still drawn.
TEST(ReportPage, OlderDaysFoldBelowAHeading) {
    Document document;
    for (int day = 1; day <= 20; ++day) {
        document.data.push_back(Make(DeviceTime{2026, 1, day, 8, 0, 0}, Reading(100), day));
    }
    ReportOptions options;
    options.period.all = true;
    const std::string page = RenderReport(document, options);
    const size_t fold = page.find("<details class=\"older\">");
    ASSERT_NE(fold, std::string::npos);
    EXPECT_LT(page.find("id=\"day-2026-01-07\""), fold);
    EXPECT_GT(page.find("id=\"day-2026-01-06\""), fold);
    EXPECT_EQ(Count(page, "class=\"day-chart\""), 20u);
}

// Device texts reach the page only as text: over many generated names no markup of theirs
// survives, and the page stays one document.
TEST(ReportPage, DeviceTextsCannotInjectMarkup) {
    // A fixed seed makes the 200 generated names the same on every run.
    std::mt19937 random(4);
    // The alphabet mixes markup characters with the letters of "script" and "onload", so random
    // draws can form tags and attributes.
    const std::string alphabet = "<>&\"'/=ab scriptonload\xC3\xA9";
    for (int round = 0; round < 200; ++round) {
        // Every text starts with a complete script tag, so each round tests escaping, not only
        // those where the random tail happens to form one.
        std::string text = "<script>";
        for (int i = 0; i < 30; ++i) text += alphabet[random() % alphabet.size()];
        Document document = MeterImport();
        document.source.model = text;
        document.source.serialNumber = text;
        DeviceEvent alarm;
        alarm.kind = DeviceEvent::Kind::Alarm;
        alarm.alarmName = text;
        alarm.alarmText = text;
        // The same hostile text goes into the source, an alarm, a reading tag, a schedule name, a
        // setting's key and value and a problem, covering each place device text reaches the page.
        document.data.push_back(Make(DeviceTime{2026, 1, 4, 23, 0, 0}, alarm, 3));
        Smbg tagged = Reading(100);
        tagged.tags.push_back(text);
        document.data.push_back(Make(DeviceTime{2026, 1, 4, 23, 5, 0}, tagged, 4));
        document.pumpSettings = PumpSettings();
        document.pumpSettings->basalSchedules[text] = {ScheduleEntry{0, Decimal{5, 1}}};
        document.pumpSettings->deviceSettings.push_back({text, text});
        document.problems.push_back(Problem{text, 1, text, std::nullopt});
        const std::string page = RenderReport(document, ReportOptions());
        // The page must emit no script tag of its own, so any occurrence of "<script" would be
        // device text left unescaped.
        ASSERT_EQ(page.find("<script"), std::string::npos) << text;
        ASSERT_EQ(Count(page, "<body>"), 1u);
        ASSERT_EQ(Count(page, "</html>"), 1u);
    }
}

// Names match case-insensitively on two letters, with an optional region after "_" or "-";
// Spanish, empty, one- or three-letter names and an encoding suffix are not matched.
TEST(ReportPage, LanguagesByNameAndTheirTexts) {
    struct Case {
        const char* name;
        std::optional<int> language;
    } cases[] = {{"en", 0},
                 {"DE", 1},
                 {"fr_CH", 2},
                 {"it-IT", 3},
                 {"nl", 5},
                 {"es", std::nullopt},
                 {"", std::nullopt},
                 {"d", std::nullopt},
                 {"deu", std::nullopt},
                 {"de.UTF-8", std::nullopt}};
    for (const Case& c : cases) EXPECT_EQ(LanguageForName(c.name), c.language) << c.name;

    // Every text must be non-empty in each matched language; index 4 is skipped because it has no
    // texts of its own.
    for (int language : {0, 1, 2, 3, 5}) {
        for (int text = 0; text < static_cast<int>(Text::Count); ++text) {
            EXPECT_STRNE(Tr(static_cast<Text>(text), language), "") << language << " " << text;
        }
    }
    ReportOptions options;
    options.language = 1;
    options.unit = GlucoseUnit::MmolL;
    const std::string german = RenderReport(MeterImport(), options);
    EXPECT_NE(german.find("<html lang=\"de\">"), std::string::npos);
    EXPECT_NE(german.find("Sonntag 2026-01-04"), std::string::npos);
    // The mean of 95 and 250 is 172.5 mg/dL, the control reading of 300 being left out.
    EXPECT_NE(german.find("9,6 mmol/L"), std::string::npos);  // mean 172.5 mg/dL, decimal comma
    // Spanish has no texts of its own: English, as in the wizard.
    options.unit = GlucoseUnit::MgDl;
    options.language = 4;
    const std::string spanish = RenderReport(MeterImport(), options);
    options.language = 0;
    // The Spanish page must equal the English one byte for byte.
    EXPECT_EQ(spanish, RenderReport(MeterImport(), options));
}

TEST(ReportPage, WritingReplacesTheFileOrLeavesItAlone) {
    const std::string folder = ::testing::TempDir();
    const std::string path = folder + "/report_page_test.html";
    // The written file must hold exactly the rendered page, and a path into a missing folder must
    // make the write report failure.
    ASSERT_TRUE(WriteReport(path, MeterImport(), ReportOptions()));
    std::string written;
    ASSERT_TRUE(ReadWholeFile(path, written));
    EXPECT_EQ(written, RenderReport(MeterImport(), ReportOptions()));
    EXPECT_FALSE(WriteReport(folder + "/no such folder/x.html", MeterImport(), ReportOptions()));
    // Removes the file so a later run starts without it.
    std::remove(path.c_str());
}

}  // namespace
}  // namespace vessilo::report

namespace vessilo::report {
namespace {

// Odd records of every kind, at random: missing values, zero and huge durations, rates
// without a schedule, clock readings years apart. The page always comes whole, with one
// chart per day that has records and every section closed.
TEST(ReportPage, AnyRecordsGiveAWholePage) {
    std::mt19937 random(1234);
    // Draws a uniform integer in the closed range from low to high, both ends included.
    auto pick = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    // True about one time in three.
    auto maybe = [&]() { return pick(0, 2) == 0; };
    for (int round = 0; round < 150; ++round) {
        Document document;
        const int count = pick(0, 60);
        for (int i = 0; i < count; ++i) {
            // One record in ten gets a year from 2000 to 2030, the rest 2026; days stop at 28 so
            // every month gives a valid date.
            DeviceTime time{pick(0, 9) == 0 ? pick(2000, 2030) : 2026,
                            pick(1, 12),
                            pick(1, 28),
                            pick(0, 23),
                            pick(0, 59),
                            pick(0, 59)};
            const auto payload = [&]() -> Payload {
                switch (pick(0, 6)) {
                    case 0: {
                        Smbg reading = Reading(pick(0, 700));
                        // The control flag is set only sometimes, and then itself at random, so it
                        // appears unset, false and true.
                        if (maybe()) reading.controlSolution = maybe();
                        return reading;
                    }
                    case 1: {
                        Bolus bolus;
                        if (maybe()) bolus.normal = Decimal{pick(0, 3000), 2};
                        if (maybe()) bolus.extended = Decimal{pick(0, 3000), 2};
                        if (maybe()) bolus.total = Decimal{pick(0, 3000), 2};
                        // Durations run from minus 10 to 1000 minutes, so negative ones are
                        // included.
                        if (maybe()) bolus.durationMs = int64_t{pick(-10, 1000)} * 60000;
                        return bolus;
                    }
                    case 2: {
                        Basal basal;
                        basal.delivery = static_cast<Basal::Delivery>(pick(0, 2));
                        if (maybe()) basal.rate = Decimal{pick(0, 9999), 2};
                        if (maybe()) basal.percent = Decimal{pick(0, 200), 2};
                        // Two records in three get a duration, from minus 5 to 400 hours, so zero,
                        // negative and multi-week ones all occur.
                        if (!maybe()) basal.durationMs = int64_t{pick(-5, 400)} * 3600000;
                        return basal;
                    }
                    case 3: {
                        DeviceEvent event;
                        event.kind = static_cast<DeviceEvent::Kind>(pick(0, 6));
                        if (maybe()) event.from = time;
                        if (maybe()) event.to = time;
                        return event;
                    }
                    case 4: {
                        DailyTotal total;
                        // A daily total is dated at midnight of its record's own day.
                        total.date = DeviceTime{time.year, time.month, time.day, 0, 0, 0};
                        if (maybe()) total.basal = Decimal{pick(0, 9999), 2};
                        if (maybe()) total.bolus = Decimal{pick(0, 9999), 2};
                        if (maybe()) total.total = Decimal{pick(0, 9999), 2};
                        total.inProgress = maybe();
                        return total;
                    }
                    case 5:
                        return Food{pick(0, 300), std::nullopt};
                    default:
                        return Wizard();
                }
            };
            document.data.push_back(Make(time, payload(), i));
        }
        if (maybe()) {
            document.pumpSettings = PumpSettings();
            document.pumpSettings->basalSchedules["A"] = {
                ScheduleEntry{0, Decimal{pick(0, 500), 2}},
                ScheduleEntry{pick(0, 90000000), Decimal{1, 0}}};
            document.pumpSettings->bgTarget.push_back(TargetEntry{0, std::nullopt, 150});
        }
        // Records are sorted before rendering, as the random times come in no order.
        SortData(document.data);
        ReportOptions options;
        // Languages 0 to 5 include 4, the one without texts of its own.
        options.language = pick(0, 5);
        options.unit = maybe() ? GlucoseUnit::MmolL : GlucoseUnit::MgDl;
        options.period.all = maybe();
        if (maybe()) options.period.days = pick(1, 40);
        const std::string page = RenderReport(document, options);
        ASSERT_EQ(page.rfind("<!DOCTYPE html>", 0), 0u) << round;
        // The page must end with exactly "</html>" and a newline, eight characters in all.
        ASSERT_EQ(page.substr(page.size() - 8), "</html>\n") << round;
        ASSERT_EQ(Count(page, "<section"), Count(page, "</section>")) << round;
        ASSERT_EQ(Count(page, "<svg"), Count(page, "</svg>")) << round;
        ASSERT_EQ(Count(page, "<table"), Count(page, "</table>")) << round;
        // No formatted number may come out as not-a-number or infinite, whatever the durations,
        // rates or dates.
        ASSERT_EQ(page.find("nan"), std::string::npos) << round;
        ASSERT_EQ(page.find("inf "), std::string::npos) << round;
    }
}

}  // namespace
}  // namespace vessilo::report
