#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>

#include "core/text/text_ops.h"

namespace vessilo {
namespace {

std::string Printf(double value, int places) {
    if (value == 0.0) value = 0.0;
    char buffer[900];
    const int n = std::snprintf(buffer, sizeof buffer, "%.*f", places, value);
    return std::string(buffer, static_cast<size_t>(n));
}

// DecimalText without printf in the common case must still give printf's digits, ties and
// negative values rounding to zero included.
TEST(DecimalTextProperty, SameDigitsAsPrintf) {
    std::mt19937_64 random(42);
    std::uniform_real_distribution<double> wide(-2e9, 2e9);
    std::uniform_int_distribution<int> cents(-200000, 200000);
    std::uniform_int_distribution<int> places(0, 8);
    for (int k = 0; k < 200000; ++k) {
        double value;
        switch (k % 4) {
            case 0: value = wide(random); break;
            case 1: value = cents(random) / 100.0; break;     // texts read from the lines
            case 2: value = cents(random) / 1000.0; break;    // ties at two places
            default: value = cents(random) / 12.0; break;     // carbohydrate units
        }
        const int p = places(random);
        ASSERT_EQ(DecimalText(value, p), Printf(value, p)) << value << " " << p;
    }
    for (double v : {0.0, -0.0, -0.001, -0.004, 0.005, 0.015, 0.125, 2.5, -2.5, 999999999.995,
                     1e9, -1e9, 1e300, std::numeric_limits<double>::infinity(),
                     std::numeric_limits<double>::quiet_NaN(), 0.1 + 0.2}) {
        for (int p = 0; p <= 7; ++p) EXPECT_EQ(DecimalText(v, p), Printf(v, p)) << v << " " << p;
    }
}

}  // namespace
}  // namespace vessilo
