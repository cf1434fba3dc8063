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
    EXPECT_EQ(Utf8To1252("\xc0\xaf"), "??");       // overlong
    EXPECT_EQ(Utf8To1252("\xed\xa0\x80"), "???");  // surrogate
    EXPECT_EQ(Utf8To1252("\xff"), "?");
}

TEST(Codepage1252, EveryByteSurvivesARoundTrip) {
    std::string all;
    for (int c = 0; c < 256; ++c) all += static_cast<char>(c);
    EXPECT_EQ(Utf8To1252(Cp1252ToUtf8(all)), all);
}

}  // namespace
}  // namespace vessilo
