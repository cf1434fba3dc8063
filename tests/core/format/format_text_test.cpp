/*
 * Tests FormatText, a printf-like formatter with its own conversions. %i, %b, %w and %q are
 * integers of different widths, %d is a rounded decimal, %s is text, %X and %x are hex, and %c and
 * %f are also handled. A width pads with '0' unless a quote names another pad character. Wrong,
 * missing or unknown arguments give '?', and escapes start with a backslash. ZeroPaddedDecimal
 * must give the exact bytes of the matching '%w.pd' template.
 */
#include "core/format/format_text.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <string>
#include <vector>

namespace vessilo {
namespace {

TEST(FormatText, ProgramTemplates) {
    EXPECT_EQ(FormatText("%3i", 7), "007");
    EXPECT_EQ(FormatText("%3i", 0), "000");
    EXPECT_EQ(FormatText("%3i", 1234), "1234");
    // %d rounds to whole units and pads: 98.6 becomes '099'. Ties go to the even neighbour, so 2.5
    // gives '2' and 3.5 gives '4'.
    EXPECT_EQ(FormatText("%3d", 98.6), "099");
    EXPECT_EQ(FormatText("%3.1d", 5.24), "5.2");
    EXPECT_EQ(FormatText("%3.1d", 0.5), "0.5");
    // Width counts the whole field including the point, so 1.5 already fills three characters and
    // gets no padding.
    EXPECT_EQ(FormatText("%03.1d", 1.5), "1.5");
    EXPECT_EQ(FormatText("%03.1d", 27 / 18.0), "1.5");
    EXPECT_EQ(FormatText("%1.2d", 0.85), "0.85");
    EXPECT_EQ(FormatText("%3.2d", 0.0), "0.00");
    EXPECT_EQ(FormatText("%3.2d", 12.345), "12.35");  // 12.345 is stored as 12.3450000000000006
    EXPECT_EQ(FormatText("%.2d", 2.5), "2.50");
    EXPECT_EQ(FormatText("%d", 2.5), "2");
    EXPECT_EQ(FormatText("%d", 3.5), "4");
}

TEST(FormatText, FlagsAndPadding) {
    EXPECT_EQ(FormatText("%3i", 5), "005");
    EXPECT_EQ(FormatText("%-3i", 5), "500");  // left-justified, default pad "0"
    EXPECT_EQ(FormatText("%' 3i", 5), "  5");
    // A quote makes the next character the pad, here 'x', and '-' puts the padding after the
    // value.
    EXPECT_EQ(FormatText("%'x-4i|", 5), "5xxx|");
    EXPECT_EQ(FormatText("%3i", -5), "0-5");  // pad in front of the sign
    EXPECT_EQ(FormatText("%+i", 5), "+5");
    EXPECT_EQ(FormatText("%+i", -5), "-5");
    EXPECT_EQ(FormatText("%+4.1d", 1.25), "+1.2");
    EXPECT_EQ(FormatText("%+s", "a"), "a");  // the sign flag is for numbers
    EXPECT_EQ(FormatText("%5s|", "ab"), "000ab|");
    EXPECT_EQ(FormatText("%.2s", "abcdef"), "ab");
    EXPECT_EQ(FormatText("%s", std::string("text")), "text");
}

TEST(FormatText, IntegerWidthsAndOtherConversions) {
    // %b and %w keep 8 and 16 signed bits, so 200 becomes -56 and 40000 becomes -25536. %i keeps
    // 32 bits, so 2^32+1 gives 1, while %q keeps all 64.
    EXPECT_EQ(FormatText("%b", 200), "-56");
    EXPECT_EQ(FormatText("%w", 40000), "-25536");
    EXPECT_EQ(FormatText("%i", int64_t{4294967297}), "1");
    EXPECT_EQ(FormatText("%q", int64_t{4294967297}), "4294967297");
    EXPECT_EQ(FormatText("%c", 65), "A");
    // Precision sets how many hex digits are written and keeps the low ones. A bare %X and '.3'
    // give '?'.
    EXPECT_EQ(FormatText("%.2X", 0x1AB), "AB");
    EXPECT_EQ(FormatText("%.4x", 0x1AB), "01ab");
    EXPECT_EQ(FormatText("%8X", -1), "FFFFFFFF");
    EXPECT_EQ(FormatText("%.16X", int64_t{1}), "0000000000000001");
    EXPECT_EQ(FormatText("%.3X", 1), "?");
    EXPECT_EQ(FormatText("%X", 1), "?");
    EXPECT_EQ(FormatText("%f", 2.5f), "2");
    EXPECT_EQ(FormatText("%.1f", 0.05f), "0.1");  // 0.05f is slightly above 0.05
}

TEST(FormatText, PercentEscapesAndUnknowns) {
    EXPECT_EQ(FormatText("100%%"), "100%");
    EXPECT_EQ(FormatText("%% %i", 3), "% 3");  // "%%" consumes no argument
    // Backslash-quote writes a double quote and backslash-bracket writes ESC. An unknown escape
    // letter vanishes, and a lone trailing backslash is dropped.
    EXPECT_EQ(FormatText("\\'x\\'"), "\"x\"");
    EXPECT_EQ(FormatText("a\\nb\\rc\\td\\\\"), "a\nb\rc\td\\");
    EXPECT_EQ(FormatText("\\v\\a\\b\\f\\["), "\v\a\b\f\x1b");
    EXPECT_EQ(FormatText("a\\zb"), "ab");
    EXPECT_EQ(FormatText("ab\\"), "ab");
    EXPECT_EQ(FormatText("%z|%i", 1, 2), "?|2");  // unknown letters use up an argument
    EXPECT_EQ(FormatText("%i %i", 1), "1 ?");     // missing argument
    // A mismatched argument prints '?' and still takes the width, so nullptr at width 3 gives
    // '00?'.
    EXPECT_EQ(FormatText("%3i", nullptr), "00?");
    EXPECT_EQ(FormatText("%s", static_cast<const char*>(nullptr)), "?");
    EXPECT_EQ(FormatText("%i", "text"), "?");
    EXPECT_EQ(FormatText("%s", 5), "?");
    EXPECT_EQ(FormatText("ab%3"), "ab");  // template ends inside a conversion
    EXPECT_EQ(FormatText("ab%'"), "ab");
}

TEST(FormatText, HostileTemplatesStayBounded) {
    const std::string wide = FormatText("%999999999999i", 1);
    EXPECT_LE(wide.size(), 5000u);
    EXPECT_EQ(wide.back(), '1');
    // Precision is capped at 512 places, and with '1.' in front that makes 514 bytes. 1e308 prints
    // all 309 integer digits.
    EXPECT_EQ(FormatText("%.99999999d", 1.0).size(), 2u + 512u);
    EXPECT_EQ(FormatText("%d", 1e308).size(), 309u);
}

// Record fields take the direct form; it must give FormatText's bytes for every value,
// ties, negatives, huge values and non-numbers included.
TEST(ZeroPaddedDecimal, SameBytesAsTheTemplateForm) {
    std::mt19937_64 random(15);
    std::uniform_real_distribution<double> wide(-2e6, 2e6);
    std::uniform_int_distribution<int> cents(-100000, 100000);
    std::vector<double> values = {0.0, -0.0, 0.5, 1.5, 2.5, -0.5, 0.125, 0.005, 1e308, -1e18,
                                  std::numeric_limits<double>::quiet_NaN(),
                                  std::numeric_limits<double>::infinity()};
    for (int k = 0; k < 3000; ++k) {  // about a second under the sanitizers
        values.push_back(wide(random));
        values.push_back(cents(random) / 100.0);
        values.push_back(cents(random) / 1000.0);
        values.push_back(cents(random) / 8.0);  // exact ties at every precision below 3
    }
    // Every pair of width 0 to 4 and places 0 to 3 builds a template; for example width 3 with 2
    // places gives '%3.2d'.
    for (const double value : values) {
        for (int width = 0; width <= 4; ++width) {
            for (int places = 0; places <= 3; ++places) {
                const std::string templ =
                    "%" + std::to_string(width) + "." + std::to_string(places) + "d";
                ASSERT_EQ(ZeroPaddedDecimal(value, width, places), FormatText(templ, value))
                    << templ << " " << value;
            }
        }
    }
}

}  // namespace
}  // namespace vessilo
