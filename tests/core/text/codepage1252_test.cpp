/*
 * Tests conversion between UTF-8 and codepage 1252 in both directions, and comparison of 1252 text
 * without regard to case.
 */
#include "core/text/codepage1252.h"

#include <gtest/gtest.h>

#include <string>

namespace vessilo {
namespace {

TEST(Codepage1252, Utf8Conversion) {
    EXPECT_EQ(Utf8To1252("Gr\xc3\xbc\xc3\x9f \xe2\x82\xac \xc5\x93"), "Gr\xfc\xdf \x80 \x9c");
    // Characters 1252 lacks and malformed sequences become "?".
    EXPECT_EQ(Utf8To1252("\xe4\xb8\xad"), "?");
    EXPECT_EQ(Utf8To1252("\xf0\x9f\x98\x80"), "?");
    EXPECT_EQ(Utf8To1252("a\xc3"), "a?");
    // Each byte of an overlong or surrogate sequence becomes its own "?". The cut-off "a\xc3"
    // yields a single "?".
    EXPECT_EQ(Utf8To1252("\xc0\xaf"), "??");       // overlong
    EXPECT_EQ(Utf8To1252("\xed\xa0\x80"), "???");  // surrogate
    EXPECT_EQ(Utf8To1252("\xff"), "?");
}

TEST(Codepage1252, EveryByteSurvivesARoundTrip) {
    std::string all;
    for (int c = 0; c < 256; ++c) all += static_cast<char>(c);
    // All 256 bytes make the round trip, including the five codes 1252 leaves undefined.
    EXPECT_EQ(Utf8To1252(Cp1252ToUtf8(all)), all);
}

TEST(Codepage1252, SameTextWithoutCase) {
    struct Case {
        const char* a;
        const char* b;
        bool same;
    };
    // Folding covers letters above 0x7F as well. "\xdf" does not expand to two letters, and a
    // prefix is not equal to the longer text.
    for (const Case& c : {Case{"ComPort", "COMPORT", true}, Case{"\xe9t\xe9", "\xc9T\xc9", true},
                          Case{"\x9a\x9c\xff", "\x8a\x8c\x9f", true},
                          Case{"\xd7", "\xf7", false},  // multiplication and division signs
                          Case{"\xdf", "SS", false}, Case{"port", "port1", false},
                          Case{"", "", true}}) {
        EXPECT_EQ(SameText1252NoCase(c.a, c.b), c.same) << c.a << " / " << c.b;
    }
}

}  // namespace
}  // namespace vessilo
