#include "core/open_data/decimal_text.h"

#include <charconv>
#include <cstdint>
#include <cstdio>

namespace vessilo::open_data {

namespace {

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

}  // namespace

std::optional<Decimal> ParseDecimal(std::string_view text) {
    text = Trimmed(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    Decimal value;
    bool point = false;
    int digits = 0;
    for (char c : text) {
        if (c == '.' && !point) {
            point = true;
        } else if (c >= '0' && c <= '9') {
            if (++digits > 18) return std::nullopt;
            value.units = value.units * 10 + (c - '0');
            if (point && ++value.scale > 9) return std::nullopt;
        } else {
            return std::nullopt;
        }
    }
    if (digits == 0) return std::nullopt;
    if (negative) value.units = -value.units;
    return value;
}

std::optional<int> ParseWhole(std::string_view text) {
    const std::optional<Decimal> value = ParseDecimal(text);
    if (!value || value->scale != 0 || value->units > 2147483647 || value->units < -2147483647) {
        return std::nullopt;
    }
    return static_cast<int>(value->units);
}

void AppendWhole(std::string& out, int64_t value) {
    char text[24];
    const auto result = std::to_chars(text, text + sizeof text, value);
    out.append(text, static_cast<size_t>(result.ptr - text));
}

void AppendDecimal(std::string& out, const Decimal& value) {
    int64_t units = value.units;
    int scale = value.scale;
    while (scale > 0 && units % 10 == 0) {
        units /= 10;
        --scale;
    }
    // The magnitude as unsigned, so that the most negative value cannot overflow.
    const uint64_t magnitude =
        units < 0 ? 0 - static_cast<uint64_t>(units) : static_cast<uint64_t>(units);
    char digits[24];
    const int count =
        static_cast<int>(std::to_chars(digits, digits + sizeof digits, magnitude).ptr - digits);
    if (units < 0) out += '-';
    if (scale <= 0) {
        out.append(digits, static_cast<size_t>(count));
        return;
    }
    if (count <= scale) {
        out += "0.";
        out.append(static_cast<size_t>(scale - count), '0');
        out.append(digits, static_cast<size_t>(count));
        return;
    }
    out.append(digits, static_cast<size_t>(count - scale));
    out += '.';
    out.append(digits + count - scale, static_cast<size_t>(scale));
}

std::string DecimalText(const Decimal& value) {
    std::string text;
    AppendDecimal(text, value);
    return text;
}

Decimal Shifted(Decimal value, int digits) {
    value.scale += digits;
    while (value.scale < 0) {
        value.units *= 10;
        ++value.scale;
    }
    return value;
}

namespace {

// `width` digits of a non-negative number, zero-padded.
char* Digits(char* at, int64_t value, int width) {
    for (int i = width - 1; i >= 0; --i) {
        at[i] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
    return at + width;
}

}  // namespace

void AppendDeviceTime(std::string& out, const DeviceTime& t) {
    if (t.year < 0 || t.year > 9999 || t.month < 0 || t.month > 99 || t.day < 0 || t.day > 99 ||
        t.hour < 0 || t.hour > 99 || t.minute < 0 || t.minute > 99 || t.second < 0 ||
        t.second > 99) {
        char text[96];
        std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", t.year, t.month, t.day,
                      t.hour, t.minute, t.second);
        out += text;
        return;
    }
    char text[19];
    char* at = Digits(text, t.year, 4);
    *at++ = '-';
    at = Digits(at, t.month, 2);
    *at++ = '-';
    at = Digits(at, t.day, 2);
    *at++ = 'T';
    at = Digits(at, t.hour, 2);
    *at++ = ':';
    at = Digits(at, t.minute, 2);
    *at++ = ':';
    Digits(at, t.second, 2);
    out.append(text, sizeof text);
}

void AppendUtc(std::string& out, int64_t utcMilliseconds) {
    int64_t seconds = utcMilliseconds / 1000;
    int64_t millis = utcMilliseconds % 1000;
    if (millis < 0) {
        millis += 1000;
        --seconds;
    }
    AppendDeviceTime(out, FromCivilSeconds(seconds));
    char text[5] = {'.', 0, 0, 0, 'Z'};
    Digits(text + 1, millis, 3);
    out.append(text, sizeof text);
}

std::string DeviceTimeText(const DeviceTime& t) {
    std::string text;
    AppendDeviceTime(text, t);
    return text;
}

std::string UtcText(int64_t utcMilliseconds) {
    std::string text;
    AppendUtc(text, utcMilliseconds);
    return text;
}

}  // namespace vessilo::open_data
