// What the open-data export adds to a batch import of a full-capacity controller file (7181
// history and 3620 alarm records): the import alone (library, mapping, host import text),
// the export alone from the same library lines (typed records, UTC times, JSON and CSV
// texts), and both together as the batch importer runs them (the import's parsed lines
// shared with the export, the texts streamed as into files).

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "bench/import/capacity_run.h"
#include "core/format/date.h"
#include "core/frame/program_state.h"
#include "core/frame/transfer_run.h"
#include "core/host_import/host_import_text.h"
#include "core/importers/history/controller_records.h"
#include "core/importers/history/history_answer.h"
#include "core/importers/history/history_file_reader.h"
#include "core/open_data/csv_writer.h"
#include "core/open_data/json_writer.h"
#include "core/open_data/time_zone.h"
#include "core/text/text_walker.h"

namespace {

const bool kHeapKept = bench::KeepFreedHeap();

// Counts what the writers stream, as they stream into the batch importer's files.
struct CountedOutput final : vessilo::open_data::TextOutput {
    void Write(const char* bytes, size_t size) override {
        benchmark::DoNotOptimize(bytes);
        this->bytes += size;
    }
    size_t bytes = 0;
};

// The exports of a model: its UTC times, the JSON and the CSV files.
size_t ExportedBytes(vessilo::open_data::Document& document) {
    vessilo::open_data::PlaceDocument(vessilo::open_data::FixedOffsetZone(60), document);
    CountedOutput output;
    vessilo::open_data::WriteJson(document, output);
    vessilo::open_data::WriteCsvFiles(
        document, [&output](const char*) -> vessilo::open_data::TextOutput& { return output; });
    return output.bytes;
}

// The batch import alone: the library, the mapping and the host import text.
void ImportOnce() {
    benchmark::DoNotOptimize(bench::HostImportTextOf(bench::CapacityLines()).data());
}

// Both as the batch importer runs them: the mapping hands its parsed lines to the model.
void ImportWithExportOnce() {
    const vessilo::LibraryLines lines = bench::CapacityLines();
    vessilo::open_data::Document document;
    vessilo::open_data::ControllerRecordsBuilder builder(document);
    builder.Reserve(lines.Bytes() / 64);
    const std::string text = bench::HostImportTextOf(lines, &builder);
    builder.Finish();
    benchmark::DoNotOptimize(text.data());
    benchmark::DoNotOptimize(ExportedBytes(document));
}

void BM_BatchImport(benchmark::State& state) {
    bench::HistorySession();
    for (auto _ : state) ImportOnce();
}

// The export alone, its model made from the library's lines by a parse of its own.
void BM_OpenDataExport(benchmark::State& state) {
    const vessilo::LibraryLines lines = bench::CapacityLines();
    size_t bytes = 0;
    for (auto _ : state) {
        vessilo::open_data::Document document;
        vessilo::open_data::AddControllerRecords(lines.Views(), document);
        bytes = ExportedBytes(document);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}

void BM_BatchImportWithExport(benchmark::State& state) {
    bench::HistorySession();
    for (auto _ : state) ImportWithExportOnce();
}

// The import alone and with the export in turn, each timed: what the export adds, in
// percent of the import alone. Paired run by run, so that a machine whose speed drifts
// between two benchmarks does not decide the figure.
void BM_ExportShare(benchmark::State& state) {
    bench::HistorySession();
    using Clock = std::chrono::steady_clock;
    Clock::duration alone{}, withExport{};
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        ImportOnce();
        const Clock::time_point between = Clock::now();
        ImportWithExportOnce();
        alone += between - start;
        withExport += Clock::now() - between;
    }
    state.counters["export_adds_pct"] = 100.0 * (std::chrono::duration<double>(withExport).count() /
                                                     std::chrono::duration<double>(alone).count() -
                                                 1.0);
}

BENCHMARK(BM_BatchImport)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenDataExport)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BatchImportWithExport)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportShare)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
