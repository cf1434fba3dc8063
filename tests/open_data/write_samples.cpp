// Writes the history files the open-data command-line test exports: varied random files
// (some damaged) and one with records around the changes of the clocks in 2025.
// Usage: open-data-samples FOLDER

#include <cstdio>
#include <cstdint>
#include <fstream>
#include <string>

#include "tests/open_data/random_history.h"

namespace {

bool Save(const std::string& path, const hxf::Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// Files for the values that must hold whatever the clock does: a reading stored without a
// value among good records, settings with no dated record, a rate set as a percentage, and
// the clock set back, forward and silently moved.
bool SaveValueFiles(const std::string& folder) {
    hxf::HxfFile noValue;
    noValue.Day(2026, 3, 10);
    for (int i = 0; i < 30; ++i) {
        char time[8];
        std::snprintf(time, sizeof time, "%02d:%02d", 6 + i / 2, i % 2 * 30);
        noValue.Glucose(time, static_cast<int16_t>(i == 7 ? -1 : 90 + i));  // -1: "---"
    }
    hxf::HxfFile settingsOnly;
    hxf::HxfFile clocks;
    clocks.Day(2026, 3, 10);
    clocks.Basal("10:00", 100);
    clocks.Basal("10:30", 75, 60, 50);
    clocks.Record("11:00", hxf::kTimeAdj, hxf::TimeAdjustDetails(10, 0));  // set back an hour
    clocks.Basal("10:30", 120).elapsed = hxf::ClockOf({2026, 3, 10, 11, 30, 0});
    clocks.Record("10:45", hxf::kTimeAdj, hxf::TimeAdjustDetails(12, 45)).elapsed =
        hxf::ClockOf({2026, 3, 10, 11, 45, 0});  // forward two hours
    clocks.Glucose("13:00", 110).elapsed = hxf::ClockOf({2026, 3, 10, 12, 0, 0});
    // Moved forward half an hour with no record of it.
    clocks.Glucose("14:00", 111).elapsed = hxf::ClockOf({2026, 3, 10, 12, 30, 0});
    return Save(folder + "/value-missing.hxf", noValue.Build()) &&
           Save(folder + "/settings-only.hxf", settingsOnly.Build()) &&
           Save(folder + "/clock-set.hxf", clocks.Build());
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
    if (!Save(folder + "/clock-changes.hxf", clocks.Build())) return 1;
    return SaveValueFiles(folder) ? 0 : 1;
}
