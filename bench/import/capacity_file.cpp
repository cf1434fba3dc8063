// Writes the full-capacity controller history file (7181 history and 3620 alarm records),
// or 1/DIVISOR of it, for the instruction counts of the whole batch import; or, with
// "seed:N", the random history of seed N (for comparing the outputs of two builds).
// Usage: hxf-capacity-file FILE [DIVISOR | seed:N]

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "tests/equipment/hxf_builder/demo_file.h"
#include "tests/equipment/hxf_builder/random_history.h"

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: hxf-capacity-file FILE [DIVISOR]\n");
        return 2;
    }
    hxf::Bytes bytes;
    if (argc == 3 && std::strncmp(argv[2], "seed:", 5) == 0) {
        const uint64_t seed = std::strtoull(argv[2] + 5, nullptr, 10);
        hxf::RandomShape shape;
        shape.crcDamage = seed % 3 == 0;
        shape.oddities = seed % 2 == 0;
        bytes = hxf::RandomHistory(seed, shape).Build();
    } else {
        const int divisor = argc == 3 ? std::atoi(argv[2]) : 1;
        if (divisor < 1) {
            std::fprintf(stderr, "hxf-capacity-file: DIVISOR must be 1 or more\n");
            return 2;
        }
        bytes = hxf::FullCapacity(7181 / divisor, 3620 / divisor).Build();
    }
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
    return 0;
}
