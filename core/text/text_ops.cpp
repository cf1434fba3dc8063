/*
 * Text primitives in the program's positional style: positions are 1-based with 0 for not found,
 * fields split on the separator's first character, case follows the 1252 mapping, numbers are read
 * leniently up to the first byte that does not fit, and decimals are written with "." whatever the
 * locale. Bad positions, counts and widths are clamped or give an empty text instead of failing.
 */
#include "core/text/text_ops.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <vector>

#include "core/text/codepage1252.h"

namespace vessilo {

namespace {

// Texts beyond INT_MAX bytes do not occur; positions are clamped so nothing overflows.
int ClampSize(std::size_t n) {
    return n > static_cast<std::size_t>(INT_MAX) ? INT_MAX : static_cast<int>(n);
}

// For a decimal number that does not fit a double: true when it is too large (rather than
// too small). The decimal exponent of the first significant digit decides.
bool OutOfRangeIsOverflow(const char* p, const char* last) {
    // Example: "123.4" gives 3 (first digit at 10^2); "0.001" gives -2, one decrement for each
    // zero after the point before the first significant digit.
    long long magnitude = 0;  // decimal exponent of the first significant digit, plus one
    bool seenPoint = false, seenSignificant = false;
    for (; p < last; ++p) {
        if (*p == '.' && !seenPoint) {
            seenPoint = true;
        } else if (*p >= '0' && *p <= '9') {
            if (*p != '0') seenSignificant = true;
            if (!seenPoint && seenSignificant) ++magnitude;
            if (seenPoint && !seenSignificant) --magnitude;
        } else {
            break;
        }
    }
    long long exponent = 0;
    if (p < last && (*p == 'e' || *p == 'E')) {
        ++p;
        bool negative = false;
        if (p < last && (*p == '+' || *p == '-')) negative = *p++ == '-';
        for (; p < last && *p >= '0' && *p <= '9'; ++p) {
            // The exponent stops growing at 100000, which keeps the sum from overflowing while
            // still far beyond any exponent a double can reach.
            if (exponent < 100000) exponent = exponent * 10 + (*p - '0');
        }
        if (negative) exponent = -exponent;
    }
    // A positive sum means the value is at least 1, so being out of range can only mean too large:
    // "1e400" gives 1 + 400 and overflows, "1e-400" gives 1 - 400 and underflows.
    return magnitude + exponent > 0;
}

}  // namespace

// Only the separator's first character splits, and a field past the last separator is "":
// Field("a|b", 3, "|") gives "". With an empty separator the whole text is field 1.
std::string Field(std::string_view text, int n, std::string_view separator) {
    if (n <= 0) return {};
    if (separator.empty()) return n == 1 ? std::string(text) : std::string();
    const char sep = separator.front();
    std::size_t start = 0;
    for (int item = 1; item < n; ++item) {
        std::size_t next = text.find(sep, start);
        if (next == std::string_view::npos) return {};
        start = next + 1;
    }
    std::size_t end = text.find(sep, start);
    if (end == std::string_view::npos) end = text.size();
    return std::string(text.substr(start, end - start));
}

// Matches do not overlap, since the search resumes after each whole match: "aaaa" holds "aa"
// twice.
int Count(std::string_view text, std::string_view needle) {
    if (text.empty() || needle.empty()) return 0;
    int count = 0;
    std::size_t pos = 0;
    while ((pos = text.find(needle, pos)) != std::string_view::npos) {
        ++count;
        pos += needle.size();
    }
    return count;
}

// A start below 1 counts as 1 and one past the end gives 0; the result is the 1-based position, so
// Find("abcabc", "c", 4) gives 6.
int Find(std::string_view text, std::string_view needle, int start) {
    if (text.empty() || needle.empty()) return 0;
    if (start < 1) start = 1;
    if (static_cast<std::size_t>(start) > text.size()) return 0;
    std::size_t pos = text.find(needle, static_cast<std::size_t>(start - 1));
    if (pos == std::string_view::npos) return 0;
    return ClampSize(pos + 1);
}

// The scan runs over the original text only, so a replacement is never searched again: "aaa" with
// "aa" replaced by "b" gives "ba".
std::string ReplaceAll(std::string_view text, std::string_view needle,
                       std::string_view replacement) {
    if (needle.empty()) return std::string(text);
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    for (;;) {
        std::size_t hit = text.find(needle, pos);
        if (hit == std::string_view::npos) break;
        out.append(text.substr(pos, hit - pos));
        out.append(replacement);
        pos = hit + needle.size();
    }
    out.append(text.substr(pos));
    return out;
}

std::string Left(std::string_view text, int n) {
    if (n <= 0) return {};
    return std::string(text.substr(0, static_cast<std::size_t>(n)));
}

std::string Right(std::string_view text, int n) {
    if (n <= 0) return {};
    std::size_t count = static_cast<std::size_t>(n);
    if (count >= text.size()) return std::string(text);
    return std::string(text.substr(text.size() - count));
}

// A start below 1 is moved to 1 without shortening the length, so Mid("abcdef", 0, 3) gives "abc";
// substr clamps a length past the end.
std::string Mid(std::string_view text, int start, int length) {
    if (length <= 0) return {};
    if (start < 1) start = 1;
    std::size_t from = static_cast<std::size_t>(start - 1);
    if (from >= text.size()) return {};
    return std::string(text.substr(from, static_cast<std::size_t>(length)));
}

// Only blanks are removed; tabs and line ends stay.
std::string Trim(std::string_view text) {
    std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    std::size_t last = text.find_last_not_of(' ');
    return std::string(text.substr(first, last - first + 1));
}

std::string Upper(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(UpperChar1252(static_cast<unsigned char>(c)));
    return out;
}

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(LowerChar1252(static_cast<unsigned char>(c)));
    return out;
}

// A text at least `width` long is cut to its first `width` bytes, so PadLeft("abcdef", 3, " ")
// gives "abc"; the fill is the first byte of `fill`, a blank when it is empty.
std::string PadLeft(std::string_view text, int width, std::string_view fill) {
    if (width <= 0) return {};
    const std::size_t w = static_cast<std::size_t>(width);
    if (text.size() >= w) return std::string(text.substr(0, w));
    const char f = fill.empty() ? ' ' : fill.front();
    std::string out(w - text.size(), f);
    out.append(text);
    return out;
}

std::string PadRight(std::string_view text, int width, std::string_view fill) {
    if (width <= 0) return {};
    const std::size_t w = static_cast<std::size_t>(width);
    if (text.size() >= w) return std::string(text.substr(0, w));
    const char f = fill.empty() ? ' ' : fill.front();
    std::string out(text);
    out.append(w - text.size(), f);
    return out;
}

// Leading blanks and tabs, an optional sign, then "$" for hexadecimal or "%" for binary; reading
// stops at the first byte that is not a digit of that base, and no digits give 0. "-$1F" gives
// -31, "%102" gives 2.
int64_t ReadInteger(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    unsigned base = 10;
    if (i < text.size() && text[i] == '$') {
        base = 16;
        ++i;
    } else if (i < text.size() && text[i] == '%') {
        base = 2;
        ++i;
    }
    // Unsigned arithmetic wraps instead of overflowing.
    uint64_t value = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        unsigned digit;
        if (c >= '0' && c <= '9') {
            digit = static_cast<unsigned>(c - '0');
        } else if (base == 16 && c >= 'a' && c <= 'f') {
            digit = static_cast<unsigned>(c - 'a' + 10);
        } else if (base == 16 && c >= 'A' && c <= 'F') {
            digit = static_cast<unsigned>(c - 'A' + 10);
        } else {
            break;
        }
        if (digit >= base) break;
        value = value * base + digit;
    }
    // Negating modulo 2^64 lets "-9223372036854775808" come out as the most negative int64.
    if (negative) value = 0 - value;
    return static_cast<int64_t>(value);
}

// The sign is taken here so from_chars sees an unsigned form; the pre-check turns "inf", "nan" and
// texts without a leading digit into 0, and anything after the number is ignored, so "2.5kg" gives
// 2.5.
double ReadDecimal(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // Only plain decimal forms count: a digit, or "." followed by a digit.
    auto isDigit = [&](std::size_t k) {
        return k < text.size() && text[k] >= '0' && text[k] <= '9';
    };
    if (!(isDigit(i) || (i < text.size() && text[i] == '.' && isDigit(i + 1)))) return 0.0;
    double value = 0.0;
    const char* first = text.data() + i;
    const char* last = text.data() + text.size();
    auto result = std::from_chars(first, last, value, std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range) {
        value = OutOfRangeIsOverflow(first, last) ? HUGE_VAL : 0.0;  // as strtod
    } else if (result.ec != std::errc()) {
        value = 0.0;
    }
    // The sign is applied last, so "-0" gives negative zero.
    return negative ? -value : value;
}

std::string IntegerText(int64_t value) {
    return std::to_string(value);
}

namespace {

// DecimalText for the common case without printf: a value whose scaled form is clearly not a
// tie between two integers rounds the same way printf's exact rounding does. False leaves
// the case to printf (ties, large values, many places, NaN and infinities).
bool QuickDecimalText(double value, int places, std::string& out) {
    static constexpr double kScale[] = {1, 10, 100, 1000, 10000, 100000, 1000000};
    // With at most six places and a magnitude below 1e9, the scaled value stays below 1e15, inside
    // the range where doubles hold integers exactly, so the cast below loses nothing; NaN fails
    // the comparison and goes to printf.
    if (places > 6 || !(value > -1e9 && value < 1e9)) return false;
    const bool negative = value < 0;
    const double scaled = (negative ? -value : value) * kScale[places];
    const double whole = std::floor(scaled);
    const double fraction = scaled - whole;
    // A fraction within 1e-6 of one half may be a tie that only exact decimal expansion settles,
    // so printf decides it.
    if (std::fabs(fraction - 0.5) < 1e-6) return false;
    // Example: 1.234 with 2 places scales to about 123.4, whole 123 and fraction about 0.4, so the
    // digits are 123; they are written lowest first as "3", "2", ".", "1" and reversed into
    // "1.23".
    uint64_t digits = static_cast<uint64_t>(whole) + (fraction > 0.5 ? 1 : 0);
    char buffer[40];
    int n = 0;
    for (int k = 0; k < places; ++k) {
        buffer[n++] = static_cast<char>('0' + digits % 10);
        digits /= 10;
    }
    if (places > 0) buffer[n++] = '.';
    do {
        buffer[n++] = static_cast<char>('0' + digits % 10);
        digits /= 10;
    } while (digits != 0);
    if (negative) buffer[n++] = '-';  // printf keeps the sign of a negative value rounded to 0
    out.assign(std::make_reverse_iterator(buffer + n), std::make_reverse_iterator(buffer));
    return true;
}

}  // namespace

// Places are clamped to 0..512; the quick path is tried first and printf handles only what it
// declines.
std::string DecimalText(double value, int places) {
    if (places < 0) places = 0;
    if (places > 512) places = 512;
    if (value == 0.0) value = 0.0;  // drops the sign of -0.0
    if (std::string quick; QuickDecimalText(value, places, quick)) return quick;
    // The largest double has 309 integer digits; with 512 places this always fits.
    char buffer[900];
    int written = std::snprintf(buffer, sizeof buffer, "%.*f", places, value);
    if (written < 0) return {};
    std::string out(buffer, static_cast<std::size_t>(written) < sizeof buffer
                                ? static_cast<std::size_t>(written)
                                : sizeof buffer - 1);
    // printf follows LC_NUMERIC; the program's texts always use ".".
    for (char& c : out) {
        if (c == ',') c = '.';
    }
    return out;
}

// Byte for byte, so case counts, unlike SameText1252NoCase.
bool EqualText(std::string_view a, std::string_view b) {
    return a == b;
}

}  // namespace vessilo
