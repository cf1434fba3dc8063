#include "history_parser/src/line_writer.h"

namespace zevhist {
namespace {

// Number of decimal digits of value (at least one).
int DecimalDigits(uint64_t value) {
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
void WriteDigitsBefore(char* end, uint64_t value) {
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

// Below 10000: one to four digits.
char* WriteBelowTenThousand(char* out, uint32_t value) {
    if (value < 10) {
        *out = static_cast<char>('0' + value);
        return out + 1;
    }
    if (value < 100) {
        std::memcpy(out, kDigitPairs + 2 * value, 2);
        return out + 2;
    }
    if (value < 1000) {
        *out = static_cast<char>('0' + value / 100);
        std::memcpy(out + 1, kDigitPairs + 2 * (value % 100), 2);
        return out + 3;
    }
    std::memcpy(out, kDigitPairs + 2 * (value / 100), 2);
    std::memcpy(out + 2, kDigitPairs + 2 * (value % 100), 2);
    return out + 4;
}

// Exactly four digits of value (below 10000), zeros in front.
void WriteFourDigits(char* out, uint32_t value) {
    std::memcpy(out, kDigitPairs + 2 * (value / 100), 2);
    std::memcpy(out + 2, kDigitPairs + 2 * (value % 100), 2);
}

// 32-bit values in blocks of four digits: the clock values of every record have nine.
char* WriteUnsigned32(char* out, uint32_t value) {
    if (value < 10000) return WriteBelowTenThousand(out, value);
    if (value < 100000000) {
        out = WriteBelowTenThousand(out, value / 10000);
        WriteFourDigits(out, value % 10000);
        return out + 4;
    }
    out = WriteBelowTenThousand(out, value / 100000000);
    const uint32_t low = value % 100000000;
    WriteFourDigits(out, low / 10000);
    WriteFourDigits(out + 4, low % 10000);
    return out + 8;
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
    if (value <= UINT32_MAX) return WriteUnsigned32(out, static_cast<uint32_t>(value));
    char* end = out + DecimalDigits(value);
    WriteDigitsBefore(end, value);
    return end;
}

}  // namespace zevhist
