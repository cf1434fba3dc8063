// Writes the demo controller history file to the path given as the argument; with
// --full-capacity, a file filled to the logs' capacity (for speed measurements).

#include <cstdio>
#include <cstring>

#include "tests/equipment/hxf_builder/demo_file.h"

namespace {
const char kUsage[] =
    "usage: hxf-build-demo [--full-capacity] FILE\n"
    "Writes the demo controller history file (a week of records) to FILE; with\n"
    "--full-capacity, one filled to the logs' capacity.\n";
}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    const bool full = argc == 3 && std::strcmp(argv[1], "--full-capacity") == 0;
    // Any other option is a mistake, never a file name.
    if ((argc != 2 && !full) || (argv[argc - 1][0] == '-' && argv[argc - 1][1] != '\0')) {
        std::fprintf(stderr, "%s", kUsage);
        return 2;
    }
    const char* path = argv[argc - 1];
    const hxf::Bytes bytes = full ? hxf::FullCapacity().Build() : hxf::DemoWeek().Build();
    if (!hxf::WriteFile(path, bytes)) {
        std::perror(path);
        return 1;
    }
    std::printf("wrote %zu bytes to %s\n", bytes.size(), path);
    return 0;
}
