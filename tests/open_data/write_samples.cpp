// Writes the history files the open-data command-line test exports: varied random files
// (some damaged) and one with records around the changes of the clocks in 2025.
// Usage: open-data-samples FOLDER

#include <cstdio>
#include <fstream>
#include <string>

#include "tests/open_data/random_history.h"

namespace {

bool Save(const std::string& path, const hxf::Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: open-data-samples FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    for (unsigned seed = 1; seed <= 12; ++seed) {
        opendata_test::RandomOptions options;
        options.faults = seed % 2 == 0;
        if (!Save(folder + "/random-" + std::to_string(seed) + ".hxf",
                  opendata_test::RandomHistory(seed, options).Build())) {
            return 1;
        }
    }
    hxf::HxfFile clocks;
    for (int day : {29, 30}) {
        clocks.Day(2025, 3, day);
        clocks.Glucose("01:30:00", 101);
        clocks.Glucose("02:30:00", 102);
        clocks.Glucose("03:30:00", 103);
    }
    for (int day : {25, 26}) {
        clocks.Day(2025, 10, day);
        clocks.Glucose("01:30:00", 111);
        clocks.Glucose("02:30:00", 112);
        clocks.Glucose("03:30:00", 113);
    }
    return Save(folder + "/clock-changes.hxf", clocks.Build()) ? 0 : 1;
}
