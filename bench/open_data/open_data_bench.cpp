// What the open-data export adds to a batch import of a full-capacity controller file (7181
// history and 3620 alarm records): the import alone (library, mapping, host import text),
// the export alone from the same library lines (typed records, UTC times, JSON and CSV
// texts), and both together as the batch importer runs them.

#include <benchmark/benchmark.h>

#include <string>

#include "bench/import/capacity_run.h"
#include "core/format/date.h"
#include "core/frame/program_state.h"
#include "core/frame/transfer_run.h"
#include "core/host_import/host_import_text.h"
#include "core/importers/history/history_answer.h"
#include "core/importers/history/history_file_reader.h"
#include "core/open_data/controller_records.h"
#include "core/open_data/csv_writer.h"
#include "core/open_data/json_writer.h"
#include "core/open_data/time_zone.h"
#include "core/text/text_walker.h"

namespace {

const std::string& CapacityFile() { return bench::CapacityHistoryFile(1); }

std::string HostImportText(const std::string& lines) {
    const std::string answer = vessilo::HistoryAnswer(lines, CapacityFile(), 1000);
    std::string text;
    vessilo::BuildHostImportText(vessilo::CompleteTransferAnswer(answer), "", vessilo::Now(), text);
    return text;
}

// Counts what the writers stream, as they stream into the batch importer's files.
struct CountedOutput final : vessilo::open_data::TextOutput {
    void Write(const char* bytes, size_t size) override {
        benchmark::DoNotOptimize(bytes);
        this->bytes += size;
    }
    size_t bytes = 0;
};

size_t OpenDataBytes(const std::string& lines) {
    vessilo::open_data::Document document;
    vessilo::open_data::AddControllerRecords(vessilo::SplitTerminated(lines, '\r'), document);
    vessilo::open_data::PlaceDocument(vessilo::open_data::FixedOffsetZone(60), document);
    CountedOutput output;
    vessilo::open_data::WriteJson(document, output);
    vessilo::open_data::WriteCsvFiles(document, [&output](const char*) -> vessilo::open_data::TextOutput& {
        return output;
    });
    return output.bytes;
}

void BM_BatchImport(benchmark::State& state) {
    bench::PrepareHistoryRun();
    for (auto _ : state) {
        const std::string text = HostImportText(vessilo::ReadHistoryFile(CapacityFile()));
        benchmark::DoNotOptimize(text.data());
    }
}

void BM_OpenDataExport(benchmark::State& state) {
    const std::string lines = vessilo::ReadHistoryFile(CapacityFile());
    size_t bytes = 0;
    for (auto _ : state) bytes = OpenDataBytes(lines);
    state.counters["bytes"] = static_cast<double>(bytes);
}

void BM_BatchImportWithExport(benchmark::State& state) {
    bench::PrepareHistoryRun();
    for (auto _ : state) {
        const std::string lines = vessilo::ReadHistoryFile(CapacityFile());
        const std::string text = HostImportText(lines);
        benchmark::DoNotOptimize(text.data());
        benchmark::DoNotOptimize(OpenDataBytes(lines));
    }
}

BENCHMARK(BM_BatchImport)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenDataExport)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BatchImportWithExport)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
