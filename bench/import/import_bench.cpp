// From the bytes of a controller history file to the host import file: the library run
// (loaded afresh each time), the mapping, the final order and duration pass, the completed
// transfer result and the host import file, for a full-capacity file (7181 history and 3620
// alarm records) and for a quarter of it. The time should grow with the file, no faster.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/import/capacity_run.h"
#include "core/format/date.h"
#include "core/frame/program_state.h"
#include "core/frame/transfer_run.h"
#include "core/host_import/host_import_file.h"
#include "core/host_import/host_import_text.h"
#include "core/importers/history/history_file_reader.h"
#include "core/importers/history/history_import.h"
#include "core/text/text_ops.h"

namespace {

using bench::CapacityHistoryFile;

// Everything but writing the file: the work the machine does.
void BM_HistoryToHostImportText(benchmark::State& state) {
    const std::string& path = CapacityHistoryFile(static_cast<int>(state.range(0)));
    vessilo::ImportSession& session = bench::HistorySession();
    int64_t records = 0;
    for (auto _ : state) {
        const vessilo::TransferResult transfer =
            bench::ReadTransfer(vessilo::ImportHistory(session, path), session);
        std::string text;
        vessilo::BuildHostImportText(transfer.block, transfer.records, "", vessilo::Now(), text);
        records = static_cast<int64_t>(transfer.records.Count());
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["lines"] = static_cast<double>(records);
}

// The same with the host import file written in one piece (temporary file, rename).
void BM_HistoryToHostImportFile(benchmark::State& state) {
    const std::string& path = CapacityHistoryFile(static_cast<int>(state.range(0)));
    const std::string target = bench::Scratch().path + "/host-import.00001";
    vessilo::ImportSession& session = bench::HistorySession();
    for (auto _ : state) {
        const int written = vessilo::WriteHostImportFile(
            bench::ReadTransfer(vessilo::ImportHistory(session, path), session), target, "");
        if (written != vessilo::kHostImportWritten) state.SkipWithError("write failed");
    }
}

// The host import file's text alone, from a completed transfer result made once: the writer's
// own share of the way.
void BM_HostImportTextAlone(benchmark::State& state) {
    const std::string& path = CapacityHistoryFile(static_cast<int>(state.range(0)));
    vessilo::ImportSession& session = bench::HistorySession();
    const vessilo::TransferResult transfer =
        bench::ReadTransfer(vessilo::ImportHistory(session, path), session);
    std::string text;
    for (auto _ : state) {
        vessilo::BuildHostImportText(transfer.block, transfer.records, "", vessilo::Now(), text);
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["lines"] = static_cast<double>(transfer.records.Count());
}

// The library alone, for comparison: loading it, the file and every line.
void BM_LibraryLines(benchmark::State& state) {
    const std::string& path = CapacityHistoryFile(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const vessilo::HistoryFileRead read = vessilo::ReadHistoryFile(path);
        benchmark::DoNotOptimize(read.lines.Bytes());
    }
}

// Argument: the divisor of the capacity (1 the full file, 4 a quarter).
BENCHMARK(BM_LibraryLines)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HistoryToHostImportText)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HistoryToHostImportFile)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HostImportTextAlone)->Arg(1)->Arg(4)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
