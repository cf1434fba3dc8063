// report-sample KIND FILE: writes a controller history file for the report's tests and
// measurements: "demo" (the demo week), "damaged" (the demo week with two records that fail
// their CRC and one cut short) or "full" (the logs filled to capacity, about a year).

#include <cstdio>
#include <string>

#include "tests/equipment/hxf_builder/demo_file.h"

namespace {

hxf::Bytes Build(const std::string& kind) {
    if (kind == "demo") return hxf::DemoWeek().Build();
    if (kind == "full") return hxf::FullCapacity().Build();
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
