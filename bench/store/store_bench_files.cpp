// Writes the files of the store's instruction counts (callgrind_store.sh): the ten years of
// history, one file a year (year-0.hxf ... year-9.hxf), and the newest 90 days (last-90.hxf).
// Usage: store-bench-files FOLDER

#include <cstdio>
#include <string>

#include "bench/store/ten_years.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: store-bench-files FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    for (int year = 0; year < store_bench::kYears; ++year) {
        if (!hxf::WriteFile(folder + "/year-" + std::to_string(year) + ".hxf", store_bench::Year(year).Build())) {
            std::perror(folder.c_str());
            return 1;
        }
    }
    if (!hxf::WriteFile(folder + "/last-90.hxf", store_bench::Last90Days().Build())) {
        std::perror(folder.c_str());
        return 1;
    }
    return 0;
}
