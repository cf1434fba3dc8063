// What the store costs beside the import: adding the full-capacity file (7181 history and
// 3620 alarm records) to an empty store and again (every record already there), each as a
// ratio to the batch import alone, timed in pairs; and a 90-day report from a store holding
// ten years against the same report from one import of those 90 days.
//
// The stores live in /dev/shm where there is one: the figures are the work of the program,
// not the disk's flush (a finished import waits for it on a real disk). The paired ratios
// are of processor time.

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <string>

#include "bench/import/capacity_run.h"
#include "bench/store/ten_years.h"
#include "core/format/date.h"
#include "core/host_import/host_import_text.h"
#include "core/importers/history/controller_records.h"
#include "core/importers/history/history_answer.h"
#include "core/importers/history/history_file_reader.h"
#include "core/report/report_writer.h"
#include "core/store/store.h"
#include "core/text/text_walker.h"

namespace {

const bool kHeapKept = bench::KeepFreedHeap();

// The paired ratios count this process's processor time (user and system): on a shared
// machine, wall time would count other programs' work into whichever half they fell on.
struct Clock {
    using duration = std::chrono::nanoseconds;
    using time_point = std::chrono::nanoseconds;
    static time_point now() {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec);
    }
};
using vessilo::open_data::Document;

struct Folder {
    Folder() {
        const std::string base =
            std::filesystem::exists("/dev/shm") ? "/dev/shm" : bench::Scratch().path;
        std::string pattern = base + "/vessilo-store-bench-XXXXXX";
        path = ::mkdtemp(&pattern[0]) ? pattern : bench::Scratch().path;
    }
    ~Folder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::string path;
};

Folder& Stores() {
    static Folder folder;
    return folder;
}

void RemoveStore(const std::string& path) {
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path + suffix);
}

vessilo::open_data::Source Controller() {
    vessilo::open_data::Source s;
    s.kind = "insulin-pump-controller";
    s.deviceNumber = 1000;
    s.model = "Vessilo (File)";
    s.deviceId = "Vessilo-bench";
    return s;
}

// The batch import alone: the library, the mapping and the host import text.
void ImportOnce() {
    benchmark::DoNotOptimize(bench::HostImportTextOf(bench::CapacityLines()).data());
}

// As vessilo-import --store runs it: the import, its typed records, then the store.
void ImportIntoStoreOnce(const std::string& store) {
    const vessilo::LibraryLines lines = bench::CapacityLines();
    Document document;
    vessilo::open_data::ControllerRecordsBuilder builder(document);
    builder.Reserve(lines.Bytes() / 64);
    const std::string text = bench::HostImportTextOf(lines, &builder);
    builder.Finish();
    benchmark::DoNotOptimize(text.data());
    document.source = Controller();
    vessilo::store::ImportCounts counts;
    const std::string why = vessilo::store::AddToStore(store, document, {0, "bench"}, counts);
    if (!why.empty()) std::abort();
}

// Import alone and import with the store in turn: the ratio of the two, paired run by run.
void StoreRatio(benchmark::State& state, bool emptyStore) {
    bench::HistorySession();
    const std::string store = Stores().path + "/ratio.sqlite";
    RemoveStore(store);
    if (!emptyStore) ImportIntoStoreOnce(store);
    Clock::duration alone{}, withStore{};
    for (auto _ : state) {
        if (emptyStore) RemoveStore(store);
        const Clock::time_point start = Clock::now();
        ImportOnce();
        const Clock::time_point between = Clock::now();
        ImportIntoStoreOnce(store);
        alone += between - start;
        withStore += Clock::now() - between;
    }
    state.counters["with_store_over_import"] = std::chrono::duration<double>(withStore).count() /
                                               std::chrono::duration<double>(alone).count();
}

void BM_ImportIntoEmptyStore(benchmark::State& state) {
    StoreRatio(state, true);
}
void BM_ImportIntoStoreAgain(benchmark::State& state) {
    StoreRatio(state, false);
}

// The library's lines of one year, through a file as the import reads it.
vessilo::LibraryLines YearLines(int year) {
    const std::string file = bench::Scratch().path + "/year.hxf";
    if (!hxf::WriteFile(file, store_bench::Year(year).Build())) std::abort();
    return vessilo::ReadHistoryFile(file).lines;
}

const std::string& TenYearStore() {
    static const std::string path = [] {
        const std::string store = Stores().path + "/ten-years.sqlite";
        for (int year = 0; year < store_bench::kYears; ++year) {
            Document d;
            vessilo::open_data::AddControllerRecords(YearLines(year).Views(), d);
            d.source = Controller();
            vessilo::store::ImportCounts counts;
            if (!vessilo::store::AddToStore(store, d, {0, "bench"}, counts).empty()) std::abort();
        }
        return store;
    }();
    return path;
}

std::string Last90File() {
    static const std::string path = [] {
        const std::string file = bench::Scratch().path + "/last-90.hxf";
        if (!hxf::WriteFile(file, store_bench::Last90Days().Build())) std::abort();
        return file;
    }();
    return path;
}

// Both reports cover the 90 days (the report's own default is 14).
vessilo::report::ReportOptions NinetyDays() {
    vessilo::report::ReportOptions options;
    options.period.days = 90;
    return options;
}

// The report as vessilo-import --days 90 --report makes it from one import of the 90 days.
size_t ReportFromImport() {
    Document d;
    vessilo::open_data::AddControllerRecords(vessilo::ReadHistoryFile(Last90File()).lines.Views(),
                                             d);
    d.source = Controller();
    return vessilo::report::RenderReport(d, NinetyDays()).size();
}

// The same 90 days' report from the ten-year store.
size_t ReportFromStore() {
    std::string error;
    auto store =
        vessilo::store::OpenStore(TenYearStore(), vessilo::store::OpenMode::Existing, error);
    vessilo::store::Selection selection;
    selection.days = 90;
    std::vector<Document> documents;
    vessilo::store::Period used;
    if (!store || !store->Read(selection, documents, used).ok() || documents.size() != 1)
        std::abort();
    return vessilo::report::RenderReport(documents[0], NinetyDays()).size();
}

void BM_Report90DaysFromImport(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(ReportFromImport());
}

void BM_Report90DaysFromTenYearStore(benchmark::State& state) {
    TenYearStore();
    for (auto _ : state) benchmark::DoNotOptimize(ReportFromStore());
}

// Both in turn, paired: the store's report over the import's.
void BM_Report90DaysRatio(benchmark::State& state) {
    TenYearStore();
    Clock::duration fromImport{}, fromStore{};
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        benchmark::DoNotOptimize(ReportFromImport());
        const Clock::time_point between = Clock::now();
        benchmark::DoNotOptimize(ReportFromStore());
        fromImport += between - start;
        fromStore += Clock::now() - between;
    }
    state.counters["store_over_import"] = std::chrono::duration<double>(fromStore).count() /
                                          std::chrono::duration<double>(fromImport).count();
}

// The store's own part: a model already built, added to an empty store and again.
void AddOnly(benchmark::State& state, bool emptyStore) {
    Document document;
    vessilo::open_data::AddControllerRecords(bench::CapacityLines().Views(), document);
    document.source = Controller();
    const std::string store = Stores().path + "/add.sqlite";
    RemoveStore(store);
    vessilo::store::ImportCounts counts;
    if (!emptyStore) vessilo::store::AddToStore(store, document, {0, "bench"}, counts);
    for (auto _ : state) {
        if (emptyStore) {
            state.PauseTiming();
            RemoveStore(store);
            state.ResumeTiming();
        }
        if (!vessilo::store::AddToStore(store, document, {0, "bench"}, counts).empty())
            std::abort();
    }
}
void BM_AddToEmptyStore(benchmark::State& state) {
    AddOnly(state, true);
}
void BM_AddAgain(benchmark::State& state) {
    AddOnly(state, false);
}
void BM_ImportAlone(benchmark::State& state) {
    bench::HistorySession();
    for (auto _ : state) ImportOnce();
}

BENCHMARK(BM_ImportAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddToEmptyStore)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddAgain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportIntoEmptyStore)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportIntoStoreAgain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Report90DaysFromImport)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Report90DaysFromTenYearStore)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Report90DaysRatio)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
