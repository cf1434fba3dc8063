// The rebuilt import path (typed lines, slot-built records and host import lines) against the
// replace-all implementation it replaces, over thousands of built history files read by the
// real library: the same answer and the same host import text, byte for byte.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>

#include "core/format/date.h"
#include "core/frame/program_state.h"
#include "core/frame/transfer_run.h"
#include "core/host_import/host_import_text.h"
#include "core/importers/history/history_answer.h"
#include "core/importers/history/history_file_reader.h"
#include "tests/equipment/hxf_builder/hxf_builder.h"
#include "tests/history_import/reference/reference_answer.h"
#include "tests/history_import/reference/reference_host_import.h"
#include "tests/history_import/test_prefix.h"

namespace vessilo {
namespace {

// Each draw goes through pick, which returns random() modulo n, a value from 0 to n-1, so one seed
// always yields the same sequence of files; for example, pick(4) == 0 comes up for about a quarter
// of the files.
hxf::HxfFile RandomFile(std::mt19937& random) {
    auto pick = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    // The tags include the empty string and a non-ASCII byte, and both tag fields of a glucose
    // record draw from this list independently.
    static const char* const kTags[] = {"", "Control", "Pre-meal", "Post-meal", "Fasting",
                                        "Sick Day", "Kontrolle", "Sport", "N\xFC" "chtern"};
    hxf::HxfFile f;
    if (pick(4) == 0) f.factoryData.reset();
    f.activeBasal = static_cast<int16_t>(pick(3));
    // From one to six days per file.
    const int days = 1 + pick(6);
    for (int d = 0; d < days; ++d) {
        // Months 1, 3, 5 and so on up to 11 (for d = 5) keep the days in rising order, whatever
        // day of the month is drawn.
        f.Day(2024, 1 + d * 2, 1 + pick(28));  // days oldest first, as the log holds them
        // From zero to eleven records, so some days have no records at all.
        const int records = pick(12);
        for (int k = 0; k < records; ++k) {
            char time[16];
            // The hour k * 2 rises with k and reaches at most 22 for k = 11, which keeps each
            // day's records in order; minutes and seconds are random.
            std::snprintf(time, sizeof time, "%02d:%02d:%02d", k * 2, pick(60), pick(60));
            // Draws 0 to 12 each pick one record kind, and 13 falls through to the occlusion
            // default.
            switch (pick(14)) {
                case 0: f.Basal(time, pick(300)); break;
                case 1: f.Basal(time, pick(300), static_cast<uint16_t>(pick(600)),
                                static_cast<int16_t>(pick(3) == 0 ? -pick(90) : pick(3) == 0 ? 0 : pick(150)));
                    break;
                // The value is -1 to -3 in about one draw of five and 0..599 otherwise; the last
                // argument sets exactly one of eight bits.
                case 2: f.Glucose(time, static_cast<int16_t>(pick(5) == 0 ? -1 - pick(3) : pick(600)),
                                  kTags[pick(9)], kTags[pick(9)], static_cast<uint8_t>(1 << pick(8)));
                    break;
                case 3: f.Bolus(time, pick(2000), static_cast<int16_t>(pick(3) == 0 ? pick(300) : 0),
                                static_cast<int16_t>(pick(2) == 0 ? pick(60) : 0));
                    break;
                case 4: {
                    hxf::Calculation c;
                    // Glucose and carbs are each -1 in about a third of calculations.
                    c.glucose = static_cast<int16_t>(pick(3) == 0 ? -1 : 60 + pick(300));
                    c.carbs = static_cast<int16_t>(pick(3) == 0 ? -1 : pick(120));
                    c.correctionBolus = pick(300);
                    c.mealBolus = pick(500);
                    f.CalculatedBolus(time, c, pick(800));
                    break;
                }
                case 5: f.Carbs(time, static_cast<int16_t>(pick(150)), pick(2) == 0); break;
                case 6: f.Alarm(time, static_cast<int16_t>(pick(62) - 1), static_cast<uint16_t>(pick(9))); break;
                case 7: f.Record(time, hxf::kSuspend); break;
                case 8: f.Record(time, hxf::kResume); break;
                case 9: f.Record(time, hxf::kTimeAdj, hxf::TimeAdjustDetails(pick(24), pick(60))); break;
                case 10: f.Record(time, hxf::kDateChange, hxf::DateChangeDetails(2024, 1 + pick(12), 1 + pick(28))); break;
                case 11: f.Record(time, hxf::kTermBasal, hxf::TermBasalDetails(static_cast<int16_t>(pick(100)))); break;
                case 12: f.Record(time, pick(2) == 0 ? hxf::kActivate : hxf::kDeactivate); break;
                default: f.Record(time, hxf::kOcclusion); break;
            }
        }
    }
    return f;
}

TEST(ReferenceComparison, ThousandsOfBuiltFilesGiveTheSameAnswerAndHostImportText) {
    test::TestPrefix prefix;
    // Fresh program state and a fixed clock give both host import builds the same templates and
    // the same Now(); the clock is reset at the end.
    Program() = ProgramState{};
    Program().headerTemplate = HeaderTemplate();
    Program().recordTemplate = RecordTemplate();
    SetFixedNow(MakeDate(2026, 1, 2, 3, 4, 5));
    // The process id in the file name keeps test runs in parallel processes from sharing one file.
    const std::string path =
        ::testing::TempDir() + "reference_comparison_" + std::to_string(getpid()) + ".hxf";
    // VESSILO_COMPARISON_SEED / _FILES run other or more files by hand.
    const char* seedText = std::getenv("VESSILO_COMPARISON_SEED");
    const char* filesText = std::getenv("VESSILO_COMPARISON_FILES");
    // Text that atol or atoi cannot parse gives 0; with 0 files the loop never runs, and the final
    // EXPECT_GT(0, 0) fails.
    const uint32_t seed = seedText ? static_cast<uint32_t>(std::atol(seedText)) : 20261212;
    const int files = filesText ? std::atoi(filesText) : 1000;
    std::mt19937 random(seed);
    int withRecords = 0;
    for (int n = 0; n < files; ++n) {
        const hxf::Bytes bytes = RandomFile(random).Build();
        // trunc keeps no tail from a longer earlier file; the temporary stream is closed at the
        // end of this statement, before the file is read.
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        const std::string text = ReadHistoryFile(path);
        // Only text that reads without an ERROR prefix is compared.
        if (text.rfind("ERROR", 0) == 0) continue;  // refused files never reach the mapping
        const std::string answer = HistoryAnswer(text, "E:\\pump.hxf", 1000);
        const std::string expected = reference::HistoryAnswer(text, "E:\\pump.hxf", 1000);
        // The seed and file index in the message are enough to rebuild the failing file through
        // the two environment variables.
        ASSERT_EQ(answer, expected) << "seed " << seed << ", file " << n;
        const std::string transfer = CompleteTransferAnswer(answer);
        ASSERT_EQ(transfer, reference::CompleteTransferAnswer(expected)) << "file " << n;
        std::string host, expectedHost;
        // Both the return value and the produced text must agree with the reference.
        const bool built = BuildHostImportText(transfer, "", Now(), host);
        ASSERT_EQ(built, reference::BuildHostImportText(transfer, "", Now(), expectedHost));
        ASSERT_EQ(host, expectedHost) << "seed " << seed << ", file " << n;
        // Counts answers that carry a data section.
        if (answer.find("BEGIN DATA\r") != std::string::npos) ++withRecords;
    }
    std::remove(path.c_str());
    SetFixedNow(kInvalidDate);
    // At least 70% of the files must reach records (701 of 1000), so most files exercise the
    // mapping and are not refused or empty.
    EXPECT_GT(withRecords, files * 7 / 10);
}

}  // namespace
}  // namespace vessilo
