// Properties of the controller export over many built files, read through the real library:
// nothing the library hands out is lost, the totals agree with the device's own summaries,
// and the document is the same bytes every time.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <sstream>

#include "core/open_data/csv_writer.h"
#include "core/open_data/decimal_text.h"
#include "core/open_data/json_writer.h"
#include "core/text/text_walker.h"
#include "tests/equipment/hxf_builder/demo_file.h"
#include "tests/open_data/library_lines.h"
#include "tests/open_data/random_history.h"

namespace {

using namespace vessilo::open_data;
using opendata_test::ControllerDocument;
using opendata_test::Hundredths;
using opendata_test::LibraryText;
using opendata_test::RandomHistory;
using opendata_test::RandomOptions;

std::string Key(std::string_view log, int record) {
    return std::string(log) + "#" + std::to_string(record);
}

// What the library's lines promise: each history and alarm line a datum of that origin (or,
// for a reading without a value, a problem), each calculation a wizard record linked to its
// bolus, each summary a daily total, each unreadable record a problem.
void ExpectComplete(const std::string& text, const Document& document, const std::string& what) {
    std::multiset<std::string> data, wizards, problems;
    std::map<std::string, std::string> wizardBolus;
    int totals = 0;
    for (const Datum& d : document.data) {
        if (std::holds_alternative<DailyTotal>(d.payload)) {
            ++totals;
        } else if (const auto* w = std::get_if<Wizard>(&d.payload)) {
            wizards.insert(Key(d.origin.log, d.origin.record));
            ASSERT_TRUE(w->bolus) << what;
            wizardBolus[Key(d.origin.log, d.origin.record)] = Key(w->bolus->log, w->bolus->record);
        } else {
            data.insert(Key(d.origin.log, d.origin.record));
        }
    }
    for (const Problem& p : document.problems) {
        problems.insert(Key(p.log, p.record.value_or(-1)));
    }
    int summaries = 0;
    vessilo::FieldSplit fields;
    for (std::string_view line : vessilo::SplitTerminated(text, '\r')) {
        fields.Reset(line, '\t');
        const std::string kind(fields.Field(1));
        const std::string number(fields.Field(kind == "Error" ? 4 : 2));
        if (kind == "History" || kind == "Pump Alarm") {
            const std::string key = Key(kind == "History" ? "history" : "alarm", std::stoi(number));
            const bool kept = data.count(key) == 1 ||
                              (fields.Field(6) == "BG" && problems.count(key) == 1);
            EXPECT_TRUE(kept) << what << ": no record for " << line;
            for (int i = 11; i + 1 <= fields.Count(); ++i) {
                if (fields.Field(i) != "Suggested Calculation Record") continue;
                const std::string calc = Key("history", std::stoi(std::string(fields.Field(i + 1))));
                EXPECT_EQ(wizards.count(calc), 1u) << what << ": no calculator record in " << line;
                EXPECT_EQ(wizardBolus[calc], key) << what;
            }
        } else if (kind == "Insulin Summary") {
            ++summaries;
        } else if (kind == "Error") {
            const std::string log = fields.Field(3) == "Alarm" ? "alarm" : "history";
            EXPECT_EQ(problems.count(Key(log, std::stoi(number))), 1u) << what << ": " << line;
        }
    }
    EXPECT_EQ(totals, summaries) << what;
}

TEST(OpenDataCompleteness, EveryRecordOfManyBuiltFilesAppearsOnce) {
    for (unsigned seed = 1; seed <= 120; ++seed) {
        RandomOptions options;
        options.faults = seed % 3 == 0;
        const std::string text = LibraryText(RandomHistory(seed, options).Build());
        ASSERT_NE(text.rfind("ERROR", 0), 0u) << "seed " << seed << ": " << text;
        ExpectComplete(text, ControllerDocument(text), "seed " + std::to_string(seed));
    }
}

TEST(OpenDataCompleteness, DemoWeekAndFullCapacityFile) {
    for (const auto& [name, file] : {std::pair{"demo week", hxf::DemoWeek()},
                                     std::pair{"full capacity", hxf::FullCapacity()}}) {
        const std::string text = LibraryText(file.Build());
        const Document document = ControllerDocument(text);
        ExpectComplete(text, document, name);
        EXPECT_TRUE(document.pumpSettings) << name;
    }
}

struct DayTotals {
    int64_t bolus = 0;
    int64_t basalRateSeconds = 0;  // hundredths of U/h times seconds
};

// Days whose summary is complete and unflagged, with the difference the export shows in
// bolus and basal units (hundredths), named for the failure message.
std::vector<std::string> SummaryDifferences(const Document& document) {
    std::map<int64_t, DayTotals> days;
    auto dayOf = [](const DeviceTime& t) { return CivilSeconds({t.year, t.month, t.day}) / 86400; };
    for (const Datum& d : document.data) {
        if (const auto* b = std::get_if<Bolus>(&d.payload)) {
            days[dayOf(d.deviceTime)].bolus += Hundredths(b->normal) + Hundredths(b->extended) +
                                               Hundredths(b->total);
        } else if (const auto* b = std::get_if<Basal>(&d.payload)) {
            days[dayOf(d.deviceTime)].basalRateSeconds +=
                Hundredths(b->rate) * (b->durationMs.value_or(0) / 1000);
        }
    }
    std::vector<std::string> differences;
    for (const Datum& d : document.data) {
        const auto* total = std::get_if<DailyTotal>(&d.payload);
        if (total == nullptr || !total->error.empty() || total->inProgress ||
            total->basalConfirmed == false || total->bolusConfirmed == false) {
            continue;
        }
        const DayTotals& ours = days[dayOf(total->date)];
        // The device's own arithmetic: whole hundredths, then to 0.05 U.
        const int64_t basal = (ours.basalRateSeconds / 3600 + 2) / 5 * 5;
        const int64_t bolusDiff = ours.bolus - Hundredths(total->bolus);
        const int64_t basalDiff = basal - Hundredths(total->basal);
        if (bolusDiff != 0 || basalDiff != 0) {
            differences.push_back(DeviceTimeText(total->date).substr(0, 10) + ": bolus " +
                                  std::to_string(bolusDiff) + ", basal " +
                                  std::to_string(basalDiff) + " hundredths");
        }
    }
    return differences;
}

TEST(OpenDataAgreement, ComputedDailyTotalsMatchTheDevicesSummaries) {
    int compared = 0;
    for (unsigned seed = 1; seed <= 80; ++seed) {
        RandomOptions options;
        options.summaryComparable = true;
        // The newest day's last rate runs to the download in the export; the device counts
        // it only up to a download record, which these files lack: a closing day keeps that
        // difference out.
        options.closingDay = true;
        const Document document = ControllerDocument(LibraryText(RandomHistory(seed, options).Build()));
        for (const Datum& d : document.data) compared += std::holds_alternative<DailyTotal>(d.payload);
        std::ostringstream differences;
        for (const std::string& day : SummaryDifferences(document)) differences << day << "; ";
        EXPECT_EQ(differences.str(), "") << "seed " << seed;
    }
    EXPECT_GT(compared, 400);
}

TEST(OpenDataAgreement, DemoWeekDifferencesAreTheDocumentedOnes) {
    // The demo week ends days with a basal rate that runs into the next day's first record;
    // the device stops counting at that record, the export at the next rate change.
    const std::vector<std::string> differences =
        SummaryDifferences(ControllerDocument(LibraryText(hxf::DemoWeek().Build())));
    for (const std::string& day : differences) std::printf("demo week differs on %s\n", day.c_str());
    for (const std::string& day : differences) EXPECT_NE(day.find("bolus 0,"), std::string::npos) << day;
}

TEST(OpenDataDocument, SameInputSameBytesOldestFirst) {
    const std::string text = LibraryText(RandomHistory(77, {true, false, 12, false}).Build());
    Document a = ControllerDocument(text), b = ControllerDocument(text);
    EXPECT_EQ(WriteJson(a), WriteJson(b));
    for (size_t i = 1; i < a.data.size(); ++i) {
        EXPECT_LE(CivilSeconds(a.data[i - 1].deviceTime), CivilSeconds(a.data[i].deviceTime));
    }
    EXPECT_EQ(WriteJson(a).find("\"time\""), std::string::npos) << "a UTC time without a zone";
}

// The records are values: a copy keeps every text once the import, the lines it read and
// the original document are gone, and writes the same bytes.
TEST(OpenDataDocument, ACopyOutlivesTheImportThatMadeIt) {
    for (unsigned seed : {5u, 77u}) {
        std::string json;
        std::vector<std::pair<std::string, std::string>> csv;
        Document copy;
        int alarms = 0;
        {
            std::string text = LibraryText(RandomHistory(seed, {true, false, 12, false}).Build());
            auto original = std::make_unique<Document>(ControllerDocument(text));
            json = WriteJson(*original);
            csv = WriteCsvFiles(*original);
            copy = *original;
            for (const Datum& d : original->data) {
                const auto* event = std::get_if<DeviceEvent>(&d.payload);
                alarms += event != nullptr && !event->alarmName.empty();
            }
            std::fill(text.begin(), text.end(), 'x');
        }
        EXPECT_GT(alarms, 0) << "seed " << seed;
        EXPECT_EQ(WriteJson(copy), json) << "seed " << seed;
        EXPECT_EQ(WriteCsvFiles(copy), csv) << "seed " << seed;
    }
}

}  // namespace
