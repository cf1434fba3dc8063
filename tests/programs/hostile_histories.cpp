// Writes the controller history files the export attack runs through vessilo-import: device
// texts that a spreadsheet would run, texts with TAB, CR and LF, a serial number with dots
// and the host's separators, and a plain file to compare against.
// Usage: hostile-histories FOLDER

#include <cstdio>
#include <fstream>
#include <string>

#include "tests/equipment/hxf_builder/hxf_builder.h"

namespace {

bool Save(const std::string& path, const hxf::HxfFile& file) {
    const hxf::Bytes bytes = file.Build();
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// Two readings and a basal rate, with the given device texts.
hxf::HxfFile WithTexts(const std::string& factory, const std::string& program,
                       const std::string (&tags)[4]) {
    hxf::HxfFile file;
    file.factoryData = factory;
    file.basalNames[0] = program;
    // Program 1 runs 0.5 U/h until 00:30, then 0.8 U/h: its name must not move the entries.
    for (hxf::ProfileSpec& p : file.profiles) {
        if (p.logId != 15) continue;
        for (int i = 0; i < 48; ++i) p.entries[i] = i == 0 ? 50 : 80;
    }
    file.Day(2025, 6, 2);
    file.Glucose("07:30", 120, tags[0], tags[1]);
    file.Glucose("12:00", 140, tags[2], tags[3]);
    file.Basal("08:00", 80);
    return file;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: hostile-histories FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    const std::string formulas[4] = {"=cmd|' /C calc'!A0", "+SUM(1,2)", "-2+3", "@SUM(A1)"};
    const std::string tabs[4] = {"Pre\tmeal", "Post", "a\rb", "c\nd"};
    const std::string plain[4] = {"Pre meal", "Post", "", ""};
    const bool saved = Save(folder + "/formulas.hxf", WithTexts("SN 1", "=1+2", formulas)) &&
                       Save(folder + "/tabs.hxf", WithTexts("SN\t12", "We\tek", tabs)) &&
                       Save(folder + "/serial.hxf", WithTexts("SN 4.7|B^C=D", "Weekday", plain)) &&
                       Save(folder + "/plain.hxf", WithTexts("SN 12", "Weekday", plain));
    return saved ? 0 : 1;
}
