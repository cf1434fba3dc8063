// Texts the device stores (factory data, basal program names, glucose tags) go into the
// TAB-separated lines with each TAB, CR and LF as a blank: no field moves, no line splits.

#include <gtest/gtest.h>

#include <string>

#include "tests/equipment/hxf_builder/hxf_builder.h"
#include "tests/history_parser/vessilo_api.h"

namespace vessilo_test {
namespace {

hxf::HxfFile WithTexts(const std::string& factory, const std::string& program,
                       const std::string& tag1, const std::string& tag2) {
    hxf::HxfFile file;
    file.factoryData = factory;
    file.basalNames[0] = program;
    file.Day(2025, 6, 2);
    file.Glucose("07:30", 120, tag1, tag2);
    file.Basal("08:00", 80);
    return file;
}

TEST(DeviceTexts, SeparatorsBecomeBlanksAndNoFieldMoves) {
    struct Case {
        const char *factory, *program, *tag1, *tag2;
    };
    // Each text beside the text the line must show: the file built with the second reads
    // exactly like the file built with the first.
    const Case cases[][2] = {
        {{"SN\t12", "We\tek", "Pre\tmeal", "Post"}, {"SN 12", "We ek", "Pre meal", "Post"}},
        {{"a\rb\nc", "\r\n", "\n", "x\r"}, {"a b c", "  ", " ", "x "}},
        {{"\t\t\t", "\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t", "\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t",
          "Control\t"},
         {"   ", "                ", "                        ", "Control "}},
    };
    for (const auto& c : cases) {
        const Reading hostile = ReadAll(WithTexts(c[0].factory, c[0].program, c[0].tag1, c[0].tag2));
        const Reading plain = ReadAll(WithTexts(c[1].factory, c[1].program, c[1].tag1, c[1].tag2));
        ASSERT_EQ(hostile.code, plain.code) << c[0].factory;
        EXPECT_EQ(hostile.lines, plain.lines) << c[0].factory;
        EXPECT_EQ(hostile.lines[0], std::string("Factory Data\t") + c[1].factory + "\n");
    }
}

// A text the device stores without separators keeps its bytes (every other byte as it is).
TEST(DeviceTexts, OtherBytesStayAsTheyAre) {
    const std::string bytes = "\x01|^=;,\"\x7f\xe4\xff";
    const Reading reading = ReadAll(WithTexts(bytes, "P|^=", "T\x01", "\xe4"));
    ASSERT_FALSE(reading.lines.empty());
    EXPECT_EQ(reading.lines[0], "Factory Data\t" + bytes + "\n");
    const std::vector<std::string> programs = LinesStartingWith(reading, "Basal Profile\t");
    ASSERT_FALSE(programs.empty());
    EXPECT_EQ(Fields(programs[0])[1], "P|^=");
    const std::vector<std::string> readings = LinesStartingWith(reading, "History\t");
    bool found = false;
    for (const std::string& line : readings) {
        if (line.find("\tTag1\tT\x01\tTag2\t\xe4") != std::string::npos) found = true;
    }
    EXPECT_TRUE(found);
}

}  // namespace
}  // namespace vessilo_test
