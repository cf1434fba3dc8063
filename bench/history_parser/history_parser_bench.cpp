// SpecifyInputFile and every GetNextRecord until the end, on files of a quarter, half and
// all of the logs' capacity (7181 history and 3620 alarm records, about a year of days).
// The time per record must stay flat: no pass may restart from the newest record per line.

#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

#include "history_parser/include/vessilo.h"
#include "tests/equipment/hxf_builder/demo_file.h"

namespace {

struct Library {
    decltype(&SpecifyInputFile) specify;
    decltype(&GetNextRecord) next;
    decltype(&CloseInputFile) close;
};

const Library& Load() {
    static const Library library = [] {
        void* handle = dlopen(VESSILO_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            std::fprintf(stderr, "cannot load %s: %s\n", VESSILO_LIBRARY_PATH, dlerror());
            std::abort();
        }
        Library l;
        l.specify =
            reinterpret_cast<decltype(&SpecifyInputFile)>(dlsym(handle, "SpecifyInputFile"));
        l.next = reinterpret_cast<decltype(&GetNextRecord)>(dlsym(handle, "GetNextRecord"));
        l.close = reinterpret_cast<decltype(&CloseInputFile)>(dlsym(handle, "CloseInputFile"));
        return l;
    }();
    return library;
}

void ReadWholeFile(benchmark::State& state) {
    const int history = static_cast<int>(state.range(0));
    const int alarms = history * 3620 / 7181;
    const hxf::Bytes bytes = hxf::FullCapacity(history, alarms).Build();
    const Library& library = Load();
    char line[1024];
    long lines = 0;
    for (auto _ : state) {
        if (library.specify(bytes.data(), static_cast<int>(bytes.size())) != 0) {
            state.SkipWithError("file refused");
            break;
        }
        lines = 0;
        while (library.next(line, sizeof line) != VESSILO_LINE_NONE) ++lines;
        if (line[0] != '\0') {
            state.SkipWithError(line);
            break;
        }
        library.close();
    }
    state.counters["lines"] = static_cast<double>(lines);
    state.counters["records"] = history + alarms;
    state.counters["ns_per_record"] = benchmark::Counter(
        static_cast<double>(history + alarms),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(bytes.size()));
}

}  // namespace

BENCHMARK(ReadWholeFile)->Arg(7181 / 4)->Arg(7181 / 2)->Arg(7181)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
