// The report page from the records of a full-capacity controller history (about a year:
// 7181 history and 3620 alarm records) and of a quarter of it, over 14 days, 90 days and all
// days: the day split and figures, the charts and the page text. The time and the page's
// size should grow with the period, no faster. The records are made once, through the
// library, as an import makes them.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/importers/history/controller_records.h"
#include "core/importers/history/history_file_reader.h"
#include "core/report/report_writer.h"
#include "core/text/text_walker.h"
#include "tests/equipment/hxf_builder/demo_file.h"

namespace {

// The records of 1/divisor of the capacity, made once.
const vessilo::open_data::Document& Records(int divisor) {
    static vessilo::open_data::Document documents[5];
    static bool made[5] = {};
    if (!made[divisor]) {
        made[divisor] = true;
        std::string pattern =
            (std::filesystem::temp_directory_path() / "vessilo-report-bench-XXXXXX").string();
        const std::string folder = ::mkdtemp(&pattern[0]) ? pattern : std::string(".");
        const std::string path = folder + "/capacity.hxf";
        const hxf::Bytes bytes = hxf::FullCapacity(7181 / divisor, 3620 / divisor).Build();
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        const vessilo::HistoryFileRead read = vessilo::ReadHistoryFile(path);
        std::filesystem::remove_all(folder);
        vessilo::open_data::AddControllerRecords(read.lines.Views(), documents[divisor]);
    }
    return documents[divisor];
}

// range(0): divisor of the capacity; range(1): days of the period, 0 for all.
void RenderReport(benchmark::State& state) {
    const auto& document = Records(static_cast<int>(state.range(0)));
    vessilo::report::ReportOptions options;
    if (state.range(1) == 0)
        options.period.all = true;
    else
        options.period.days = static_cast<int>(state.range(1));
    size_t bytes = 0;
    for (auto _ : state) {
        const std::string page = vessilo::report::RenderReport(document, options);
        bytes = page.size();
        benchmark::DoNotOptimize(page.data());
    }
    state.counters["page_bytes"] = static_cast<double>(bytes);
    state.counters["records"] = static_cast<double>(document.data.size());
}
BENCHMARK(RenderReport)
    ->Args({1, 14})
    ->Args({1, 90})
    ->Args({1, 0})
    ->Args({4, 0})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
