// Writes the demo controller history file to the path given as the argument.

#include <cstdio>

#include "tests/equipment/hxf_builder/demo_file.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: hxf-build-demo FILE\n");
        return 2;
    }
    const hxf::Bytes bytes = hxf::DemoWeek().Build();
    FILE* out = std::fopen(argv[1], "wb");
    if (!out) {
        std::perror(argv[1]);
        return 1;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    if (std::fclose(out) != 0 || !written) {
        std::perror(argv[1]);
        return 1;
    }
    std::printf("wrote %zu bytes to %s\n", bytes.size(), argv[1]);
    return 0;
}
