// How fast a megabyte transfer block (a full controller history) is split into lines and
// fields, and how fast records are built from the template.
#include <benchmark/benchmark.h>

#include <string>

#include "core/records/import_record.h"
#include "core/records/import_records.h"
#include "core/records/record_template.h"
#include "core/records/transfer_block.h"
#include "core/text/list_ops.h"
#include "core/text/text_walker.h"

namespace vessilo {
namespace {

// About one megabyte of records in the transfer-block layout.
const std::string& MegabyteBlock() {
    // Built once, on the first call, by the lambda; both benchmarks then read the same text.
    static const std::string block = [] {
        std::string text = "HELVOR IMPORT FORMAT\r\nTRANSFER OK|RECORDS=0^NBG=0\rBEGIN DATA\r";
        text += std::string(kFieldNameLine) + "\r";
        int counter = 0;
        // Appends records until the text reaches 1 << 20 = 1048576 bytes, so the last record can
        // run slightly past one megabyte.
        while (text.size() < (1u << 20)) {
            // A fresh record from the template each time. The counter gives every line its own
            // record number.
            RecordValues record(StandardRecordTemplate());
            record.Set(field::kNo, RecordNumberText(counter++))
                .Set(field::kDate, "05012011")
                .Set(field::kTime, "123045")
                .Set(field::kData1, "1.25")
                .Set(field::kData2, "0.5")
                .Set(field::kDatatype, "15")
                .Set(field::kDesc, "30.00")
                .Set(field::kComment, "TERM BASAL")
                .Set(field::kFlags, "PERCENTTEMP^SUSPEND")
                .Set(field::kUnit, "IU");
            // Each record line ends in '\r', like the header lines above.
            text += record.Line() + "\r";
        }
        return text;
    }();
    return block;
}

void BM_SplitLinesAndFields(benchmark::State& state) {
    const std::string& block = MegabyteBlock();
    // A single FieldSplit is reset for each line rather than a new one being built.
    FieldSplit fields;
    for (auto _ : state) {
        std::size_t total = 0;
        for (std::string_view line : SplitTerminated(block, '\r')) {
            fields.Reset(line, '|');
            total += static_cast<std::size_t>(fields.Count());
        }
        // Keeps `total` in use so the split and count are not optimised away.
        benchmark::DoNotOptimize(total);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * block.size()));
    // The value is the block's size in 100 KiB units (about 10.24 for 1 MiB). The
    // iteration-invariant rate multiplies this by the iteration count and divides by the time; the
    // invert flag then reports time per unit.
    state.counters["us_per_100kB"] = benchmark::Counter(
        static_cast<double>(block.size()) / 102400.0,
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SplitLinesAndFields)->Unit(benchmark::kMicrosecond);

// The reader the host import file uses: records with fields looked up by name.
void BM_TransferBlockRecords(benchmark::State& state) {
    const std::string& block = MegabyteBlock();
    for (auto _ : state) {
        // The reader is built inside the loop, so its construction over the block is measured too.
        TransferBlock reader(block);
        std::size_t total = 0;
        reader.ForEachRecord([&](const TransferBlock::Record& r) {
            total += r.Get("DATATYPE").size() + r.Get("FLAGS").size();
        });
        benchmark::DoNotOptimize(total);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * block.size()));
}
BENCHMARK(BM_TransferBlockRecords)->Unit(benchmark::kMicrosecond);

void BM_BuildRecord(benchmark::State& state) {
    // The counter carries across iterations, so each built record has a new number.
    int counter = 0;
    for (auto _ : state) {
        RecordValues record(StandardRecordTemplate());
        record.Set(field::kNo, RecordNumberText(counter++))
            .Set(field::kDate, "05012011")
            .Set(field::kTime, "1230")
            .Set(field::kData1, "095")
            .Set(field::kDatatype, "1")
            .Set(field::kFlags, "PLASMA");
        // Passing the line to DoNotOptimize keeps the line building from being removed.
        benchmark::DoNotOptimize(record.Line());
    }
}
BENCHMARK(BM_BuildRecord);

}  // namespace
}  // namespace vessilo

BENCHMARK_MAIN();
