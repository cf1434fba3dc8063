// hxf_samples FOLDER: writes the controller history files on which vessilo.dll and
// libvessilo.so must give the same lines, byte for byte. Built for Linux by
// scripts/test-windows.sh from the HXF builder's sources.

#include <cstdio>
#include <string>

#include "tests/equipment/hxf_builder/demo_file.h"
#include "tests/equipment/hxf_builder/hxf_builder.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: hxf_samples FOLDER\n");
        return 2;
    }
    const std::string folder = std::string(argv[1]) + "/";
    const hxf::Bytes demo = hxf::DemoWeek().Build();

    hxf::HxfFile accents = hxf::DemoWeek();
    accents.basalNames = {"Sp\xE4tdienst", "F\xE9rias", "\x80uro", "", "", "", ""};
    hxf::HxfFile other = hxf::DemoWeek();
    other.manufacturer = "Other";
    hxf::Bytes badSum = demo;
    badSum[badSum.size() / 2] ^= 0x5A;
    const hxf::Bytes truncated(demo.begin(), demo.begin() + demo.size() * 2 / 3);

    struct Sample {
        const char* name;
        hxf::Bytes bytes;
    };
    const Sample samples[] = {
        {"demo.hxf", demo},
        {"full.hxf", hxf::FullCapacity().Build()},
        {"accents.hxf", accents.Build()},
        {"other.hxf", other.Build()},
        {"badsum.hxf", badSum},
        {"truncated.hxf", truncated},
        {"empty.hxf", {}},
    };
    for (const Sample& s : samples) {
        if (!hxf::WriteFile(folder + s.name, s.bytes)) {
            std::perror(s.name);
            return 1;
        }
    }
    return 0;
}
