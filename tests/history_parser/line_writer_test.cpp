// The library's line writer (header-only, compiled in): numbers of every size and sign as printf writes
// them, the controller's fixed-point texts, and lines longer than the writer's buffer, which
// must still come out whole and in order. (Record lines never reach the buffer's end, so the
// comparisons with the reference library cannot show that path.)

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "history_parser/src/line_writer.h"

namespace vessilo::history {
namespace {

std::string Printed(const char* format, int64_t value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// Every digit count, each side of every power of ten, the ends of 32 and 64 bits, and
// random values of every magnitude.
std::vector<int64_t> Numbers() {
    std::vector<int64_t> values = {0,
                                   std::numeric_limits<int64_t>::max(),
                                   std::numeric_limits<int64_t>::min(),
                                   std::numeric_limits<int32_t>::max(),
                                   std::numeric_limits<int32_t>::min(),
                                   int64_t{std::numeric_limits<uint32_t>::max()},
                                   int64_t{std::numeric_limits<uint32_t>::max()} + 1};
    for (int64_t power = 1; power <= std::numeric_limits<int64_t>::max() / 10; power *= 10) {
        for (int64_t v : {power - 1, power, power + 1, power * 10 - 1}) {
            values.push_back(v);
            values.push_back(-v);
        }
    }
    std::mt19937_64 random(7);
    for (int i = 0; i < 20000; ++i) {
        const int64_t v = static_cast<int64_t>(random() >> (random() % 64));
        values.push_back(v);
        if (v != std::numeric_limits<int64_t>::min()) values.push_back(-v);
    }
    return values;
}

TEST(LineWriter, NumbersAsPrintfWritesThem) {
    for (int64_t v : Numbers()) {
        std::string line = "x";
        LineWriter writer(line);
        writer.Int(v);
        writer.Char('|');
        writer.TwoDigits(v);
        writer.Finish();
        ASSERT_EQ(line, "x" + Printed("%" PRId64, v) + "|" + Printed("%02" PRId64, v)) << v;
    }
}

TEST(LineWriter, FixedPointTexts) {
    struct Case {
        int64_t hundredths;
        const char* text;
    };
    const Case insulin[] = {{0, "0.00"},          {5, "0.05"},     {150, "1.50"},
                            {-5, "-0.05"},        {-50, "-0.50"},  {-99, "-0.99"},
                            {-100, "-1.00"},      {-150, "-1.50"}, {123456789, "1234567.89"},
                            {int64_t{1} << 50, "11258999068426.24"}};
    for (const Case& c : insulin) {
        std::string line;
        LineWriter writer(line);
        writer.Insulin(c.hundredths);
        writer.Finish();
        EXPECT_EQ(line, c.text) << c.hundredths;
    }
    // Minutes: hours and minutes each taken modulo 256, as the controller prints them.
    const Case durations[] = {{0, "00:00"},     {5, "00:05"},     {90, "01:30"},
                              {1439, "23:59"},  {-1, "00:255"},   {-61, "255:255"},
                              {32767, "34:07"}, {-32768, "222:248"}};
    for (const Case& c : durations) {
        std::string line;
        LineWriter writer(line);
        writer.Duration(static_cast<int16_t>(c.hundredths));
        writer.Finish();
        EXPECT_EQ(line, c.text) << c.hundredths;
    }
}

TEST(LineWriter, LinesLongerThanTheBufferComeOutWhole) {
    std::mt19937 random(11);
    for (int round = 0; round < 200; ++round) {
        std::string line = "kept\t";
        std::string expected = line;
        LineWriter writer(line);
        const int pieces = 1 + static_cast<int>(random() % 400);
        for (int i = 0; i < pieces; ++i) {
            switch (random() % 4) {
                case 0:
                    writer.Text("Correction Insulin on Board\t");
                    expected += "Correction Insulin on Board\t";
                    break;
                case 1: {
                    const std::string text(random() % 3000, static_cast<char>('a' + round % 26));
                    writer.Text(text);
                    expected += text;
                    break;
                }
                case 2: {
                    const int64_t v = static_cast<int64_t>(random()) - (int64_t{1} << 31);
                    writer.Int(v);
                    expected += Printed("%" PRId64, v);
                    break;
                }
                default:
                    writer.Char('\t');
                    expected += '\t';
                    break;
            }
        }
        writer.Finish();
        ASSERT_EQ(line, expected) << "round " << round;
    }
}

}  // namespace
}  // namespace vessilo::history
