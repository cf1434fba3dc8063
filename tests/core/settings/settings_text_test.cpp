/*
 * Tests the text layer under the settings file. Parsing followed by rendering must give back any
 * bytes unchanged. The byte-order mark must choose the encoding, and group names and keys must
 * come out in codepage 1252.
 */
#include "core/settings/settings_text.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace vessilo {
namespace {

// Whatever the bytes, a file the program does not change comes back exactly as it was.
TEST(SettingsText, UnchangedTextRendersByteForByte) {
    std::mt19937 random(11);
    // The alphabet holds parts of byte-order marks, CR, LF and NUL, so odd line ends and false
    // marks show up inside the text.
    static const char kAlphabet[] = "[]=;\r\n \tab\xEF\xBB\xBF\xFF\xFE\xC3\x00\x0D";
    static const char* const kMarks[] = {"", "\xEF\xBB\xBF", "\xFF\xFE", "\xFE\xFF"};
    for (int round = 0; round < 2000; ++round) {
        std::string bytes(static_cast<std::size_t>(random() % 120), '\0');
        for (char& c : bytes) c = kAlphabet[random() % (sizeof kAlphabet - 1)];
        bytes.insert(0, kMarks[round % 4]);
        // Nothing is changed between parsing and rendering, so the output must equal the input
        // exactly.
        ASSERT_EQ(RenderSettingsText(ParseSettingsText(bytes)), bytes) << round;
    }
}

TEST(SettingsText, LinesAreReadInTheirEncoding) {
    struct Case {
        std::string bytes;
        SettingsEncoding encoding;
        std::vector<std::string> names;  // group names and keys, in order
    };
    // Text with no mark is read as Ansi. The UTF-16 strings need an explicit length of 16 because
    // they contain NUL bytes.
    const Case cases[] = {
        {"[S\xE9]\r\nk=v", SettingsEncoding::Ansi, {"S\xE9", "k"}},
        {"\xEF\xBB\xBF[S\xC3\xA9]\nk=v", SettingsEncoding::Utf8, {"S\xE9", "k"}},
        {std::string("\xFF\xFE[\0S\0\xE9\0]\0\r\0k\0=\0", 16),
         SettingsEncoding::Utf16LE,
         {"S\xE9", "k"}},
        {std::string("\xFE\xFF\0[\0S\0]\0\n\0k\0=\0\x4E", 16),
         SettingsEncoding::Utf16BE,
         {"S", "k"}},
    };
    for (const Case& c : cases) {
        const SettingsText text = ParseSettingsText(c.bytes);
        EXPECT_EQ(text.encoding, c.encoding);
        std::vector<std::string> names;
        // Each parsed line's name is either a group name or a key, in file order.
        for (const SettingsLine& line : text.lines) names.push_back(line.name);
        EXPECT_EQ(names, c.names);
    }
}

}  // namespace
}  // namespace vessilo
