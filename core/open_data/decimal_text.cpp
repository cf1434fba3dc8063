#include "core/open_data/decimal_text.h"

#include <algorithm>
#include <charconv>
#include <cstring>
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

char* PutWhole(char* at, int64_t value) {
    return std::to_chars(at, at + kWholeRoom, value).ptr;
}

void AppendWhole(std::string& out, int64_t value) {
    char text[kWholeRoom];
    out.append(text, static_cast<size_t>(PutWhole(text, value) - text));
}

size_t DecimalRoom(const Decimal& value) {
    // Sign, up to 20 digits, "0." and the zeros before the first digit.
    return 24 + static_cast<size_t>(value.scale > 0 ? value.scale : 0);
}

char* PutDecimal(char* at, const Decimal& value) {
    int64_t units = value.units;
    int scale = value.scale;
    while (scale > 0 && units % 10 == 0) {
        units /= 10;
        --scale;
    }
    // The magnitude as unsigned, so that the most negative value cannot overflow.
    const uint64_t magnitude =
        units < 0 ? 0 - static_cast<uint64_t>(units) : static_cast<uint64_t>(units);
    if (units < 0) *at++ = '-';
    if (scale <= 0) return std::to_chars(at, at + 20, magnitude).ptr;
    char digits[24];
    const int count =
        static_cast<int>(std::to_chars(digits, digits + sizeof digits, magnitude).ptr - digits);
    if (count <= scale) {
        *at++ = '0';
        *at++ = '.';
        std::memset(at, '0', static_cast<size_t>(scale - count));
        at += scale - count;
        std::memcpy(at, digits, static_cast<size_t>(count));
        return at + count;
    }
    std::memcpy(at, digits, static_cast<size_t>(count - scale));
    at += count - scale;
    *at++ = '.';
    std::memcpy(at, digits + count - scale, static_cast<size_t>(scale));
    return at + scale;
}

void AppendDecimal(std::string& out, const Decimal& value) {
    char fixed[64];
    const size_t room = DecimalRoom(value);
    if (room <= sizeof fixed) {
        out.append(fixed, static_cast<size_t>(PutDecimal(fixed, value) - fixed));
        return;
    }
    std::string text(room, '\0');
    text.resize(static_cast<size_t>(PutDecimal(text.data(), value) - text.data()));
    out += text;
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

constexpr char kPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Two digits of 0..99.
char* Pair(char* at, int value) {
    std::memcpy(at, kPairs + 2 * value, 2);
    return at + 2;
}

bool FitsDigits(const DeviceTime& t) {
    return t.year >= 0 && t.year <= 9999 && t.month >= 0 && t.month <= 99 && t.day >= 0 &&
           t.day <= 99 && t.hour >= 0 && t.hour <= 99 && t.minute >= 0 && t.minute <= 99 &&
           t.second >= 0 && t.second <= 99;
}

// Year, month and day as "YYYY-MM-DD", each field within its digits.
char* PutDay(char* at, const DeviceTime& t) {
    at = Pair(at, t.year / 100);
    at = Pair(at, t.year % 100);
    *at++ = '-';
    at = Pair(at, t.month);
    *at++ = '-';
    return Pair(at, t.day);
}

}  // namespace

char* PutDeviceTime(char* at, const DeviceTime& t) {
    if (!FitsDigits(t)) {
        // Out-of-range fields keep printf's form; at most 6 * 11 + 5 characters.
        return at + std::snprintf(at, kTimeRoom, "%04d-%02d-%02dT%02d:%02d:%02d", t.year,
                                  t.month, t.day, t.hour, t.minute, t.second);
    }
    at = PutDay(at, t);
    *at++ = 'T';
    at = Pair(at, t.hour);
    *at++ = ':';
    at = Pair(at, t.minute);
    *at++ = ':';
    return Pair(at, t.second);
}

char* PutDate(char* at, const DeviceTime& t) {
    if (!FitsDigits(t)) {
        // Cut at 15 characters, as the writers always did for such dates.
        char text[16];
        std::snprintf(text, sizeof text, "%04d-%02d-%02d", t.year, t.month, t.day);
        const size_t length = std::strlen(text);
        std::memcpy(at, text, length);
        return at + length;
    }
    return PutDay(at, t);
}

char* PutUtc(char* at, int64_t utcMilliseconds) {
    int64_t seconds = utcMilliseconds / 1000;
    int millis = static_cast<int>(utcMilliseconds % 1000);
    if (millis < 0) {
        millis += 1000;
        --seconds;
    }
    at = PutDeviceTime(at, FromCivilSeconds(seconds));
    *at++ = '.';
    *at++ = static_cast<char>('0' + millis / 100);
    at = Pair(at, millis % 100);
    *at++ = 'Z';
    return at;
}

void AppendDeviceTime(std::string& out, const DeviceTime& t) {
    char text[kTimeRoom];
    out.append(text, static_cast<size_t>(PutDeviceTime(text, t) - text));
}

void AppendUtc(std::string& out, int64_t utcMilliseconds) {
    char text[kTimeRoom + 8];
    out.append(text, static_cast<size_t>(PutUtc(text, utcMilliseconds) - text));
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

char* UtcWriter::Put(char* at, int64_t utcMilliseconds) {
    int64_t seconds = utcMilliseconds / 1000;
    int millis = static_cast<int>(utcMilliseconds % 1000);
    if (millis < 0) {
        millis += 1000;
        --seconds;
    }
    int64_t day = seconds / 86400;
    int rest = static_cast<int>(seconds % 86400);
    if (rest < 0) {
        rest += 86400;
        --day;
    }
    if (!known_ || day != day_) {
        const DeviceTime date = FromCivilSeconds(day * 86400);
        if (!FitsDigits(date)) return PutUtc(at, utcMilliseconds);
        PutDay(date_, date);
        day_ = day;
        known_ = true;
    }
    std::memcpy(at, date_, sizeof date_);
    at += sizeof date_;
    *at++ = 'T';
    at = Pair(at, rest / 3600);
    *at++ = ':';
    at = Pair(at, rest / 60 % 60);
    *at++ = ':';
    at = Pair(at, rest % 60);
    *at++ = '.';
    *at++ = static_cast<char>('0' + millis / 100);
    at = Pair(at, millis % 100);
    *at++ = 'Z';
    return at;
}

TextSink::TextSink(std::string& out, size_t expected) : out_(&out) {
    const size_t size = std::max<size_t>(expected, 256);
    buffer_.reset(new char[size]);
    at_ = buffer_.get();
    end_ = at_ + size;
}

void TextSink::Grow(size_t n) {
    const size_t used = static_cast<size_t>(at_ - buffer_.get());
    const size_t size = std::max(2 * static_cast<size_t>(end_ - buffer_.get()), used + n);
    std::unique_ptr<char[]> bigger(new char[size]);
    std::memcpy(bigger.get(), buffer_.get(), used);
    buffer_ = std::move(bigger);
    at_ = buffer_.get() + used;
    end_ = buffer_.get() + size;
}

void TextSink::Close() {
    if (out_ == nullptr) return;
    out_->append(buffer_.get(), static_cast<size_t>(at_ - buffer_.get()));
    buffer_.reset();
    out_ = nullptr;
}

}  // namespace vessilo::open_data
