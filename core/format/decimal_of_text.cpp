/*
 * Appends decimal numbers as zero-padded text and keeps record numbers as text. Texts that
 * ReadPlainDecimal accepts are copied digit by digit through AppendZeroPadded. Any other text is
 * normalised, read as a double and formatted by ZeroPaddedDecimal. ZeroPaddedInteger builds its
 * digits right to left in a fixed buffer. DecimalCounter starts from the zero text of that class
 * and carries digits in place on each Increment.
 */
#include "core/format/decimal_of_text.h"

#include <cstring>

#include "core/format/format_text.h"
#include "core/format/units.h"
#include "core/text/text_ops.h"

namespace vessilo {

namespace {

// Appends the digits of `value`, at least `minimum` of them (zeros in front).
void AppendDigits(std::string& out, std::uint32_t value, int minimum) {
    // Ten characters hold any uint32. The digits come out lowest first and are written back in
    // reverse.
    char digits[10];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    for (int k = n; k < minimum; ++k) out += '0';
    while (n > 0) out += digits[--n];
}

int DigitCount(std::uint32_t value) {
    int n = 1;
    while (value >= 10) {
        value /= 10;
        ++n;
    }
    return n;
}

}  // namespace

void AppendZeroPaddedInteger(std::string& out, std::int64_t value, int width) {
    // Width is 0 here and the padding is done below, so widths above the class's cap of 8 still
    // pad in full. For example, -5 at width 3 gives "0-5".
    const ZeroPaddedInteger text(value, 0);
    const std::string_view digits = text.View();
    if (width > static_cast<int>(digits.size())) {
        out.append(static_cast<std::size_t>(width) - digits.size(), '0');
    }
    out += digits;
}

ZeroPaddedInteger::ZeroPaddedInteger(std::int64_t value, int width) {
    // Digits from the right end, the sign in front of them, then the zeros in front of all.
    const bool negative = value < 0;
    // Negating in unsigned arithmetic keeps the most negative int64 exact. Its 19 digits and sign
    // fit after the 8 pad places.
    std::uint64_t magnitude =
        negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    start_ = kEnd;
    do {
        text_[--start_] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (negative) text_[--start_] = '-';
    const std::size_t wanted = width > 8 ? 8 : width > 0 ? static_cast<std::size_t>(width) : 0;
    while (kEnd - start_ < wanted) text_[--start_] = '0';
}

DecimalCounter::DecimalCounter(int width) {
    const ZeroPaddedInteger zero(0, width);
    start_ = kEnd - zero.View().size();
    std::memcpy(text_ + start_, zero.View().data(), zero.View().size());
}

void DecimalCounter::Increment() {
    std::size_t i = kEnd;
    while (i > start_ && text_[i - 1] == '9') text_[--i] = '0';
    if (i > start_) {
        ++text_[i - 1];
    } else if (start_ > 0) {  // one digit more; twenty-four are beyond any count of records
        text_[--start_] = '1';
    }
}

double PlainDecimal::Value() const {
    static constexpr double kScale[] = {1, 10, 100, 1000, 10000, 100000, 1000000};
    // For "1.50", whole is 1, fraction 50 and places 2, which gives (100 + 50) / 100 = 1.5.
    const double scale = kScale[places];
    return (static_cast<double>(whole) * scale + static_cast<double>(fraction)) / scale;
}

double DecimalOf(std::string_view text) {
    if (PlainDecimal plain; ReadPlainDecimal(text, plain)) return plain.Value();
    return ReadDecimal(NormaliseDecimalText(text));
}

bool ReadPlainDecimal(std::string_view text, PlainDecimal& out) {
    out = PlainDecimal();
    std::size_t i = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        // A tenth whole digit fails, which keeps whole inside uint32.
        if (i == 9) return false;
        out.whole = out.whole * 10 + static_cast<std::uint32_t>(text[i] - '0');
    }
    if (i == 0) return false;
    if (i == text.size()) return true;
    if (text[i] != '.') return false;
    for (++i; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9' || out.places == 6) return false;
        out.fraction = out.fraction * 10 + static_cast<std::uint32_t>(text[i] - '0');
        ++out.places;
    }
    // A point with no digits after it, as in "1.", is not plain.
    return out.places > 0;
}

void AppendZeroPadded(std::string& out, const PlainDecimal& value, int width, int places) {
    // The whole part takes whatever width is left. For example, whole 1 with fraction 5 at one
    // place, width 6 and places 2 gives "001.50".
    const int length = DigitCount(value.whole) + (places > 0 ? places + 1 : 0);
    AppendDigits(out, value.whole, DigitCount(value.whole) + (width > length ? width - length : 0));
    if (places == 0) return;
    out += '.';
    // The fraction keeps its written leading zeros, so "1.05" stores 5 over 2 places and writes
    // "05".
    if (value.places > 0) AppendDigits(out, value.fraction, value.places);
    for (int k = value.places; k < places; ++k) out += '0';
}

bool AppendDecimalOf(std::string& out, std::string_view text, int width, int places) {
    // A value with more decimals than asked for would need rounding, so it takes the double path.
    if (PlainDecimal plain; ReadPlainDecimal(text, plain) && plain.places <= places) {
        AppendZeroPadded(out, plain, width, places);
        return plain.Positive();
    }
    const double value = ReadDecimal(NormaliseDecimalText(text));
    out += ZeroPaddedDecimal(value, width, places);
    return value > 0;
}

}  // namespace vessilo
