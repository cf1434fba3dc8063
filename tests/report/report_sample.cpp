// report-sample KIND FILE: writes a controller history file for the report's tests and
// measurements: "demo" (the demo week), "damaged" (the demo week with two records that fail
// their CRC and one cut short), "full" (the logs filled to capacity, about a year) or
// "sparse" (as many basal records as "full", 59 days apart: a damaged clock or long pauses).

#include <cstdio>
#include <string>

#include "tests/equipment/hxf_builder/demo_file.h"

namespace {

hxf::HxfFile Sparse() {
    hxf::HxfFile file;
    file.firstHistoryNumber = 50000;
    // Day numbers from 2000-01-01, 59 apart, back to calendar dates.
    for (int i = 0; i < 7181; ++i) {
        long days = 59L * i;
        int year = 2000;
        auto leap = [](int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; };
        while (days >= (leap(year) ? 366 : 365)) days -= leap(year++) ? 366 : 365;
        static const int kMonths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        int month = 0;
        while (days >= kMonths[month] + (month == 1 && leap(year) ? 1 : 0)) {
            days -= kMonths[month] + (month == 1 && leap(year) ? 1 : 0);
            ++month;
        }
        file.Day(year, month + 1, static_cast<int>(days) + 1);
        file.Basal("08:00:00", 80 + i % 40);
    }
    return file;
}

hxf::Bytes Build(const std::string& kind) {
    if (kind == "demo") return hxf::DemoWeek().Build();
    if (kind == "full") return hxf::FullCapacity().Build();
    if (kind == "sparse") return Sparse().Build();
    if (kind == "damaged") {
        hxf::HxfFile file = hxf::DemoWeek();
        file.history.at(3).status = 4;
        file.history.at(file.history.size() / 2).status = 4;
        file.history.at(file.history.size() - 4).payloadLength = 6;
        return file.Build();
    }
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    const hxf::Bytes bytes = argc == 3 ? Build(argv[1]) : hxf::Bytes();
    if (bytes.empty()) {
        std::fprintf(stderr, "usage: report-sample demo|damaged|full FILE\n");
        return 2;
    }
    std::FILE* out = std::fopen(argv[2], "wb");
    const bool written = out && std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    if (!out || std::fclose(out) != 0 || !written) {
        std::perror(argv[2]);
        return 1;
    }
    return 0;
}
