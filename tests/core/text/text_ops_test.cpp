/*
 * Pins the exact results of the text operations on hand-picked inputs: field splitting, counting
 * and finding, replacement, clamped substrings and padding, case mapping, and reading and printing
 * numbers. Each table row or expectation is one edge case, so a change in behavior shows up as the
 * row that fails. The last test switches the process numeric locale and puts it back, so it
 * depends on a German locale being installed and skips when none is.
 */
#include "core/text/text_ops.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <string>

namespace vessilo {
namespace {

// One row of the Field table: the text, the 1-based field number, the separator text and the field
// expected.
struct FieldCase {
    const char* text;
    int n;
    const char* separator;
    const char* expected;
};

TEST(TextOps, FieldSplitsAtFirstSeparatorCharacter) {
    // The rows show that only the separator's first character splits ("^^" splits at each '^'),
    // that numbers below 1 or past the last field give an empty text, and that an empty separator
    // makes the whole text field 1 and leaves nothing for field 2.
    const FieldCase cases[] = {
        {"a|b|c", 3, "|", "c"},  {"a|b|c", 4, "|", ""}, {"a|b|c", 0, "|", ""},
        {"a|b|c", -1, "|", ""},  {"a||c", 2, "|", ""},  {"", 1, "|", ""},
        {"a^b^c", 2, "^^", "b"}, {"a|b", 1, "", "a|b"}, {"a|b", 2, "", ""},
        {"|", 1, "|", ""},       {"|", 2, "|", ""},     {"x|", 3, "|", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Field(c.text, c.n, c.separator), c.expected)
            << c.text << " #" << c.n << " sep " << c.separator;
    }
}

TEST(TextOps, CountAndFind) {
    EXPECT_EQ(Count("aaaa", "aa"), 2);  // non-overlapping
    EXPECT_EQ(Count("a\rb\r", "\r"), 2);
    EXPECT_EQ(Count("", "a"), 0);
    EXPECT_EQ(Count("abc", ""), 0);

    // Find returns the 1-based position of the first match at or after the start, and 0 for no
    // match; a start below 1 searches from the beginning (-7 gives 2), and a match may begin
    // exactly at the start (start 3 gives 3 for "c").
    EXPECT_EQ(Find("abcabc", "bc", 1), 2);
    EXPECT_EQ(Find("abcabc", "bc", 3), 5);
    EXPECT_EQ(Find("abcabc", "bc", -7), 2);
    EXPECT_EQ(Find("abcabc", "bc", 7), 0);
    EXPECT_EQ(Find("abcabc", "BC", 1), 0);
    EXPECT_EQ(Find("abc", "", 1), 0);
    EXPECT_EQ(Find("", "a", 1), 0);
    EXPECT_EQ(Find("abc", "c", 3), 3);
}

TEST(TextOps, ReplaceAllIsCaseSensitiveAndNonOverlapping) {
    EXPECT_EQ(ReplaceAll("prog.exe", ".exe", ".ini"), "prog.ini");
    EXPECT_EQ(ReplaceAll("PROG.EXE", ".exe", ".ini"), "PROG.EXE");
    // Matches are taken from the left and do not overlap, so "aaa" has "aa" replaced once and
    // keeps its last "a".
    EXPECT_EQ(ReplaceAll("aaa", "aa", "b"), "ba");
    // An empty search text replaces nothing instead of looping.
    EXPECT_EQ(ReplaceAll("abc", "", "x"), "abc");
    // The replacement is not searched again.
    EXPECT_EQ(ReplaceAll("[A][A]", "[A]", "[A][A]"), "[A][A][A][A]");
}

TEST(TextOps, SubstringsClampTheirArguments) {
    EXPECT_EQ(Left("abc", 2), "ab");
    EXPECT_EQ(Left("abc", 9), "abc");
    EXPECT_EQ(Left("abc", -1), "");
    EXPECT_EQ(Right("abc", 2), "bc");
    EXPECT_EQ(Right("abc", 9), "abc");
    EXPECT_EQ(Right("abc", 0), "");
    // Mid counts from 1 and treats a start of 0 as 1; a length running past the end is cut at the
    // end, and a start past the end or a negative length gives an empty text.
    EXPECT_EQ(Mid("abcdef", 2, 3), "bcd");
    EXPECT_EQ(Mid("abcdef", 0, 2), "ab");
    EXPECT_EQ(Mid("abcdef", 6, 5), "f");
    EXPECT_EQ(Mid("abcdef", 7, 1), "");
    EXPECT_EQ(Mid("abcdef", 2, -1), "");
    EXPECT_EQ(Trim("  a b\t "), "a b\t");
    EXPECT_EQ(Trim("   "), "");
    EXPECT_EQ(PadLeft("7", 3, "0"), "007");
    // PadLeft cuts a longer text down to the width, keeping its leftmost characters.
    EXPECT_EQ(PadLeft("12345", 3, "0"), "123");
    // An empty pad text pads with spaces, and a longer pad text uses only its first character.
    EXPECT_EQ(PadRight("ab", 4, ""), "ab  ");
    EXPECT_EQ(PadRight("ab", 4, "xy"), "abxx");
    EXPECT_EQ(PadRight("ab", -2, "x"), "");
}

// The two strings are each other's image, so Upper and Lower round-trip these bytes, those above
// 0x7f included; the later lines pin bytes that have no case partner.
TEST(TextOps, CaseMappingCoversWindows1252Letters) {
    EXPECT_EQ(Upper("abc\xe4\xf6\xfc\xe9\xff\x9a\x9c\x9e"), "ABC\xc4\xd6\xdc\xc9\x9f\x8a\x8c\x8e");
    EXPECT_EQ(Lower("ABC\xc4\xd6\xdc\xc9\x9f\x8a\x8c\x8e"), "abc\xe4\xf6\xfc\xe9\xff\x9a\x9c\x9e");
    // Sharp s, the division and multiplication signs and micro stay as they are.
    EXPECT_EQ(Upper("\xdf\xf7\xb5"), "\xdf\xf7\xb5");
    EXPECT_EQ(Lower("\xd7"), "\xd7");
}

TEST(TextOps, ReadIntegerForms) {
    const struct {
        const char* text;
        int64_t expected;
    } cases[] = {
        {" 42abc", 42}, {"\t-17", -17}, {"+5", 5},     {"$1F", 31},
        {"$ff", 255},   {"%101", 5},    {"%102", 2},   {"", 0},
        {"abc", 0},     {"- 5", 0},     {"-$10", -16}, {"007", 7},
        {"12.9", 12},   {"$", 0},       {"\r5", 0},    {"9223372036854775807", INT64_MAX},
    };
    // The table shows that spaces and tabs are skipped but a carriage return is not, "$" reads hex
    // and "%" binary up to the first digit that does not fit ("%102" reads "10" and gives 2), a
    // sign must touch its digits, and reading stops at any other character.
    for (const auto& c : cases) EXPECT_EQ(ReadInteger(c.text), c.expected) << c.text;
    // Overflow wraps instead of faulting.
    EXPECT_EQ(ReadInteger("18446744073709551617"), 1);
}

TEST(TextOps, ReadDecimalForms) {
    const struct {
        const char* text;
        double expected;
    } cases[] = {
        {"2.5", 2.5}, {"  -0.25x", -0.25}, {"1e3", 1000.0}, {"1e", 1.0},  {".5", 0.5},
        {"+.5", 0.5}, {"12,5", 12.0},      {"", 0.0},       {"abc", 0.0}, {"inf", 0.0},
        {"nan", 0.0}, {"0x1A", 0.0},       {"1e-400", 0.0}, {"\n7", 7.0}, {".", 0.0},
    };
    // Decimals skip a leading newline, stop at a comma, ignore an exponent with no digits ("1e"
    // gives 1), refuse the words inf and nan and hex forms, and give 0 for values too small to
    // represent.
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(ReadDecimal(c.text), c.expected) << c.text;
    // A value too large, by contrast, becomes positive infinity rather than 0.
    EXPECT_TRUE(std::isinf(ReadDecimal("1e999")));
    EXPECT_GT(ReadDecimal("1e999"), 0);
    EXPECT_EQ(ReadDecimal("0." + std::string(400, '0') + "1"), 0.0);
}

TEST(TextOps, NumberTexts) {
    EXPECT_EQ(IntegerText(0), "0");
    EXPECT_EQ(IntegerText(-42), "-42");
    EXPECT_EQ(IntegerText(INT64_MIN), "-9223372036854775808");
    EXPECT_EQ(DecimalText(5.24, 1), "5.2");
    EXPECT_EQ(DecimalText(2.5, 0), "2");  // round half to even, as printf
    EXPECT_EQ(DecimalText(0.85, 2), "0.85");
    // Negative zero prints without its sign.
    EXPECT_EQ(DecimalText(-0.0, 2), "0.00");
    EXPECT_EQ(DecimalText(-1.5, 1), "-1.5");
    // Places below 1 print no point at all.
    EXPECT_EQ(DecimalText(1.0, -3), "1");
    EXPECT_EQ(DecimalText(1.0, 9999).size(), 514u);  // places clamped to 512
    // 1e308 has 309 digits before the point, and all of them are kept alongside the clamped 512
    // places.
    EXPECT_EQ(DecimalText(1e308, 512).size(), 309u + 1 + 512);
    // EqualText compares bytes exactly, case included.
    EXPECT_TRUE(EqualText("abc", "abc"));
    EXPECT_FALSE(EqualText("abc", "ABC"));
}

TEST(TextOps, DecimalTextIgnoresProcessLocale) {
    // A window toolkit may switch LC_NUMERIC; record texts must keep their point.
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // The name is copied because a later setlocale call may overwrite the text the returned
    // pointer shows.
    std::string saved = previous ? previous : "C";
    // A failed switch leaves the locale as it was, so skipping here needs no restore.
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr) GTEST_SKIP() << "no de_DE locale";
    EXPECT_EQ(DecimalText(1.25, 2), "1.25");
    EXPECT_DOUBLE_EQ(ReadDecimal("1.25"), 1.25);
    // EXPECT failures do not return, so this restore runs whether or not the checks above pass.
    std::setlocale(LC_NUMERIC, saved.c_str());
}

}  // namespace
}  // namespace vessilo
