/*
 * Checks that the direct digit copies give the same text as the slow road through a double.
 * AppendDecimalOf appends the text padded to a total width with a fixed number of places, and
 * returns whether the value is above zero. Fixed cases, random texts, random integers and a
 * counter run up to 120000 are each compared with ThroughDouble or with ZeroPaddedInteger.
 */
#include "core/format/decimal_of_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

#include "core/format/format_text.h"
#include "core/format/units.h"
#include "core/text/text_ops.h"

namespace vessilo {
namespace {

// The slow road the digit copy stands in for.
std::string ThroughDouble(std::string_view text, int width, int places) {
    // Commas become points first, so '1,25' reads as 1.25 on both roads.
    return ZeroPaddedDecimal(ReadDecimal(NormaliseDecimalText(text)), width, places);
}

TEST(DecimalOfText, KnownTexts) {
    struct Case {
        const char* text;
        int width, places;
        const char* expected;
    };
    // Width counts the whole text: '7' at width 3 becomes '007', '45' with one place becomes
    // '45.0', and a longer number is not cut. Unreadable text such as '' or 'off' reads as zero.
    const Case cases[] = {
        {"1.50", 3, 2, "1.50"},   {"0.05", 3, 2, "0.05"},
        {"2", 3, 2, "2.00"},      {"7", 3, 0, "007"},
        {"007", 3, 0, "007"},     {"45", 3, 1, "45.0"},
        {"1.5", 3, 2, "1.50"},    {"0", 3, 2, "0.00"},
        {"-0.50", 3, 2, "-0.50"}, {"1,25", 3, 2, "1.25"},
        {"1.255", 3, 2, "1.25"},  {"", 3, 2, "0.00"},
        {"off", 3, 2, "0.00"},    {" 3", 3, 2, "3.00"},
        {"1e2", 3, 0, "100"},     {"1234567890", 3, 0, "1234567890"},
    };
    for (const Case& c : cases) {
        // Starting from 'x' shows that the digits are appended to the string, not assigned to it.
        std::string out = "x";
        AppendDecimalOf(out, c.text, c.width, c.places);
        EXPECT_EQ(out, std::string("x") + c.expected) << c.text;
        EXPECT_EQ(out.substr(1), ThroughDouble(c.text, c.width, c.places)) << c.text;
    }
}

// Over many texts of the shapes the library writes and near them, the digit copy and the
// double round trip agree, on the text and on the value.
TEST(DecimalOfText, AgreesWithTheRoundTrip) {
    std::mt19937 random(23);
    const std::string alphabet = "0123456789.,-+ e";
    for (int n = 0; n < 200000; ++n) {
        std::string text;
        const int length = static_cast<int>(random() % 12);
        for (int k = 0; k < length; ++k) {
            // Mostly digits and one point, sometimes anything of the alphabet.
            const bool digit = random() % 8 != 0;
            text += digit ? static_cast<char>('0' + random() % 10)
                          : alphabet[random() % alphabet.size()];
        }
        for (const int places : {0, 1, 2}) {
            std::string out;
            // The returned flag must match the double being strictly above zero, so '0' and
            // '-0.50' both give false.
            const bool positive = AppendDecimalOf(out, text, 3, places);
            ASSERT_EQ(out, ThroughDouble(text, 3, places)) << '"' << text << "\" " << places;
            ASSERT_EQ(positive, ReadDecimal(NormaliseDecimalText(text)) > 0) << text;
        }
        ASSERT_EQ(DecimalOf(text), ReadDecimal(NormaliseDecimalText(text))) << text;
    }
}

TEST(DecimalOfText, IntegersAsTheDecimalFormatterPadsThem) {
    std::mt19937_64 random(7);
    for (int n = 0; n < 100000; ++n) {
        // Small numbers mostly, and the 32-bit ends.
        const int64_t value = n % 3 == 0   ? static_cast<int32_t>(random())
                              : n % 3 == 1 ? static_cast<int64_t>(random() % 2000) - 1000
                                           : static_cast<int64_t>(random() % 100);
        for (const int width : {0, 3, 8}) {
            std::string out;
            AppendZeroPaddedInteger(out, value, width);
            ASSERT_EQ(out, ZeroPaddedDecimal(static_cast<double>(value), width, 0)) << value;
            ASSERT_EQ(ZeroPaddedInteger(value, width).View(), out) << value << " " << width;
        }
    }
    // These 64-bit ends are beyond what a double holds exactly, so only the two integer writers
    // are compared.
    for (const int64_t value : {INT64_MIN, INT64_MIN + 1, INT64_MAX, int64_t{-7}}) {
        std::string out;
        AppendZeroPaddedInteger(out, value, 8);
        EXPECT_EQ(ZeroPaddedInteger(value, 8).View(), out) << value;
    }
}

TEST(DecimalOfText, ACounterReadsAsItsNumberWrittenAnew) {
    for (const int width : {0, 3}) {
        // The counter keeps its text and increments it in place. Each step is compared with n
        // written afresh, so carries such as 999 to 1000 are covered at width 0 and at width 3.
        DecimalCounter counter(width);
        for (int64_t n = 0; n <= 120000; ++n) {
            if (n > 0) counter.Increment();
            ASSERT_EQ(counter.Text(), ZeroPaddedInteger(n, width).View()) << n;
        }
    }
}

}  // namespace
}  // namespace vessilo
