// The history mapping parses each library line once and hands it on: to the open-data model,
// and to the basal durations it fills as it makes the records. Both must give exactly what
// separate passes over the text give, on many built files, damaged ones included.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "core/importers/history/controller_records.h"
#include "core/importers/history/history_answer.h"
#include "core/importers/history/history_mapping.h"
#include "core/open_data/json_writer.h"
#include "core/text/text_walker.h"
#include "tests/core/history_mapping/basal_duration_pass.h"
#include "tests/open_data/library_lines.h"
#include "tests/open_data/random_history.h"

namespace {

using namespace vessilo;
using namespace vessilo::open_data;
using namespace opendata_test;

std::string BuiltFileText(unsigned seed) {
    RandomOptions options;
    options.faults = seed % 3 == 0;
    return LibraryText(RandomHistory(seed, options).Build());
}

TEST(SharedLines, ModelFromTheMappingsLinesIsTheModelFromTheText) {
    for (unsigned seed = 1; seed <= 120; ++seed) {
        const std::string text = BuiltFileText(seed);
        ASSERT_NE(text.rfind("ERROR", 0), 0u) << "seed " << seed;
        Document fromMapping;
        ControllerRecordsBuilder builder(fromMapping);
        RunFrame frame;
        ImportSession session(frame);
        session.records = &builder;
        HistoryAnswer(session, LibraryLines::FromText(text, '\r'), "x.hxf", 1000);
        EXPECT_EQ(builder.LinesAdded(), SplitTerminated(text, '\r').size()) << "seed " << seed;
        builder.Finish();
        const std::string json = WriteJson(fromMapping);
        EXPECT_EQ(json, WriteJson(ControllerDocument(text))) << "seed " << seed;
        // Streamed a buffer at a time, as the batch importer writes its files: the same bytes.
        std::string streamed;
        StringOutput output(streamed);
        WriteJson(fromMapping, output);
        EXPECT_EQ(streamed, json) << "seed " << seed;
    }
}

// The records in their final order, as the importer's answer lists them.
std::vector<std::string> FinalOrder(const HistoryMapping& mapping) {
    std::vector<std::string> items;
    for (std::size_t k = mapping.RecordCount(); k-- > 0;) items.emplace_back(mapping.Record(k));
    if (!mapping.DownloadRecord().empty()) items.push_back(mapping.DownloadRecord());
    items.emplace_back();
    return items;
}

TEST(SharedLines, DurationsFilledWhileMappingMatchTheSeparatePass) {
    for (unsigned seed = 1; seed <= 120; ++seed) {
        const std::string text = BuiltFileText(seed);
        const std::vector<std::string_view> lines = SplitTerminated(text, '\r');
        HistoryMapping mapping(lines);
        for (int i = 1; i <= static_cast<int>(lines.size()); ++i) i += mapping.MapLine(i).consumed;
        mapping.FinishDownloadRecord();
        const std::vector<std::string> filled = FinalOrder(mapping);
        std::vector<std::string> separate = filled;
        test::ApplyBasalDurations(separate);
        EXPECT_EQ(filled, separate) << "seed " << seed;
    }
}

}  // namespace
