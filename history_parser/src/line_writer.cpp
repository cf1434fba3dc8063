#include "history_parser/src/line_writer.h"

namespace zevhist {
namespace {

// Number of decimal digits of value (at least one).
template <class Unsigned>
int DecimalDigits(Unsigned value) {
    int digits = 1;
    for (;;) {
        if (value < 10) return digits;
        if (value < 100) return digits + 1;
        if (value < 1000) return digits + 2;
        if (value < 10000) return digits + 3;
        value /= 10000;
        digits += 4;
    }
}

// The digits of value, written backwards from end two at a time.
template <class Unsigned>
void WriteDigitsBefore(char* end, Unsigned value) {
    while (value >= 100) {
        const unsigned pair = static_cast<unsigned>(value % 100);
        value /= 100;
        end -= 2;
        std::memcpy(end, kDigitPairs + 2 * pair, 2);
    }
    if (value >= 10) {
        std::memcpy(end - 2, kDigitPairs + 2 * value, 2);
    } else {
        end[-1] = static_cast<char>('0' + value);
    }
}

}  // namespace

char* WriteUnsigned(char* out, uint64_t value) {
    if (value < 100) {
        if (value < 10) {
            *out = static_cast<char>('0' + value);
            return out + 1;
        }
        std::memcpy(out, kDigitPairs + 2 * value, 2);
        return out + 2;
    }
    // Values that fit 32 bits (nearly all) take the cheaper 32-bit arithmetic.
    if (value <= UINT32_MAX) {
        const uint32_t small = static_cast<uint32_t>(value);
        char* end = out + DecimalDigits(small);
        WriteDigitsBefore(end, small);
        return end;
    }
    char* end = out + DecimalDigits(value);
    WriteDigitsBefore(end, value);
    return end;
}

}  // namespace zevhist
