/*
 * Turns device texts into exact Decimal values, and writes numbers, dates and times as text
 * without binary floating point. Each Put function writes at a caller's pointer that must have the
 * room named in the header, and returns the new end. The Append and Text functions wrap the Put
 * functions with a stack buffer. Digits are written two at a time from kPairs, where the two
 * characters for v in 0..99 sit at offset 2 * v. TimeWriter keeps the last date it wrote, so
 * records on the same day copy ten cached characters instead of working out the calendar again.
 */
#include "core/open_data/decimal_text.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <cstdint>
#include <cstdio>

namespace vessilo::open_data {

namespace {

// Two digits a step for whole numbers, decimals and times: with std::to_chars and a digit at a
// time the import with its exports runs 2 % more instructions.
constexpr char kPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Only spaces and tabs are dropped from either end; any other whitespace is left in and later
// makes ParseDecimal fail.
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
    // Each digit goes into units whether it comes before or after the point, and scale counts
    // those after it: "-1.50" gives units 150 and scale 2, then -150. A second point or any other
    // character fails.
    for (char c : text) {
        if (c == '.' && !point) {
            point = true;
        } else if (c >= '0' && c <= '9') {
            // With at most 18 digits, units stays below 10^18, inside int64_t, so the multiply by
            // ten cannot overflow.
            if (++digits > 18) return std::nullopt;
            value.units = value.units * 10 + (c - '0');
            if (point && ++value.scale > 9) return std::nullopt;
        } else {
            return std::nullopt;
        }
    }
    // A sign or a point alone, such as "-" or ".", has no digits and fails here.
    if (digits == 0) return std::nullopt;
    if (negative) value.units = -value.units;
    return value;
}

std::optional<int> ParseWhole(std::string_view text) {
    const std::optional<Decimal> value = ParseDecimal(text);
    // Only values with no decimals within ±2147483647 pass, so "85.0" fails because it has scale
    // 1, even though its value is whole.
    if (!value || value->scale != 0 || value->units > 2147483647 || value->units < -2147483647) {
        return std::nullopt;
    }
    return static_cast<int>(value->units);
}

char* PutWhole(char* at, int64_t value) {
    // Most numbers of a document are small and positive: two digits at a time.
    if (value < 0 || value >= 100000000) return std::to_chars(at, at + kWholeRoom, value).ptr;
    uint32_t v = static_cast<uint32_t>(value);
    // The digit count comes from comparisons, so 12345 gives 5. Knowing the end lets the pairs be
    // written backwards from it.
    const int length = v < 100       ? (v < 10 ? 1 : 2)
                       : v < 10000   ? (v < 1000 ? 3 : 4)
                       : v < 1000000 ? (v < 100000 ? 5 : 6)
                                     : (v < 10000000 ? 7 : 8);
    char* const end = at + length;
    char* p = end;
    // For 12345 this writes the pair 45, then 23, and leaves 1 to be written as a single digit.
    while (v >= 100) {
        p -= 2;
        std::memcpy(p, kPairs + 2 * (v % 100), 2);
        v /= 100;
    }
    if (v >= 10) {
        std::memcpy(p - 2, kPairs + 2 * v, 2);
    } else {
        p[-1] = static_cast<char>('0' + v);
    }
    return end;
}

void AppendWhole(std::string& out, int64_t value) {
    char text[kWholeRoom];
    out.append(text, static_cast<size_t>(PutWhole(text, value) - text));
}

size_t DecimalRoom(const Decimal& value) {
    // Sign, up to 20 digits, "0." and the zeros before the first digit.
    return 24 + static_cast<size_t>(value.scale > 0 ? value.scale : 0);
}

namespace {

// The digits of `value` written backwards from `end`; returns where they start.
char* DigitsBefore(char* end, uint64_t value) {
    while (value >= 100) {
        end -= 2;
        std::memcpy(end, kPairs + 2 * (value % 100), 2);
        value /= 100;
    }
    if (value >= 10) {
        end -= 2;
        std::memcpy(end, kPairs + 2 * value, 2);
    } else {
        *--end = static_cast<char>('0' + value);
    }
    return end;
}

char* Copy(char* at, const char* from, int count) {
    for (int i = 0; i < count; ++i) *at++ = from[i];
    return at;
}

}  // namespace

char* PutDecimal(char* at, const Decimal& value) {
    int64_t units = value.units;
    int scale = value.scale;
    // Trailing zeros are dropped without changing the value: 150 with scale 2 becomes 15 with
    // scale 1. Zero with any scale ends as 0 with scale 0 and prints "0".
    while (scale > 0 && units % 10 == 0) {
        units /= 10;
        --scale;
    }
    // The magnitude as unsigned, so that the most negative value cannot overflow.
    const uint64_t magnitude =
        units < 0 ? 0 - static_cast<uint64_t>(units) : static_cast<uint64_t>(units);
    if (units < 0) *at++ = '-';
    char digits[24];
    const char* first = DigitsBefore(digits + sizeof digits, magnitude);
    const int count = static_cast<int>(digits + sizeof digits - first);
    if (scale <= 0) return Copy(at, first, count);
    // When there are no more digits than the scale, the text needs a leading "0." and padding
    // zeros: units 35 with scale 3 gives "0.035".
    if (count <= scale) {
        *at++ = '0';
        *at++ = '.';
        for (int i = count; i < scale; ++i) *at++ = '0';
        return Copy(at, first, count);
    }
    // Otherwise the point splits the digits: 15 with scale 1 gives "1", ".", "5".
    at = Copy(at, first, count - scale);
    *at++ = '.';
    return Copy(at, first + count - scale, scale);
}

void AppendDecimal(std::string& out, const Decimal& value) {
    char fixed[64];
    const size_t room = DecimalRoom(value);
    // The 64-byte stack buffer covers any scale up to 40. A larger scale, which Shifted can
    // produce, gets a heap string of exactly that room.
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
    // A negative scale is folded into units, so the result never has a scale below 0: 5 shifted by
    // -2 gives scale -2, and then 500 with scale 0.
    while (value.scale < 0) {
        value.units *= 10;
        ++value.scale;
    }
    return value;
}

namespace {


// Two digits of 0..99.
char* Pair(char* at, int value) {
    std::memcpy(at, kPairs + 2 * value, 2);
    return at + 2;
}

// The Pair path needs every field non-negative and within its fixed width: four digits for the
// year and two for each other field. Otherwise printf formats the time.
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
        // snprintf into 16 bytes keeps at most 15 characters, and strlen gives how many were kept.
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
    // Integer division truncates toward zero, so -1 ms gives seconds 0 and millis -1. Moving one
    // second back turns this into second -1 and millis 999.
    if (millis < 0) {
        millis += 1000;
        --seconds;
    }
    at = PutDeviceTime(at, FromCivilSeconds(seconds));
    *at++ = '.';
    *at++ = static_cast<char>('0' + millis / 100);
    // Millis in 0..999 are written as one digit and a pair: 7 gives "0" and "07", so the text ends
    // ".007Z".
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

namespace {

// "Thh:mm:ss" of fields within 0..99.
char* PutClock(char* at, int hour, int minute, int second) {
    *at++ = 'T';
    at = Pair(at, hour);
    *at++ = ':';
    at = Pair(at, minute);
    *at++ = ':';
    return Pair(at, second);
}

}  // namespace

char* TimeWriter::Device(char* at, const DeviceTime& t) {
    // A clock field outside 0..99 cannot use the fixed layout. The whole time then goes to
    // PutDeviceTime, and the cached date is left as it is.
    if (t.hour < 0 || t.hour > 99 || t.minute < 0 || t.minute > 99 || t.second < 0 ||
        t.second > 99) {
        return PutDeviceTime(at, t);
    }
    // The cached date is reused only when year, month and day all match. Otherwise it is rebuilt,
    // and checked with the clock fields set to zero.
    if (!deviceKnown_ || t.day != deviceDay_.day || t.month != deviceDay_.month ||
        t.year != deviceDay_.year) {
        const DeviceTime day{t.year, t.month, t.day, 0, 0, 0};
        if (!FitsDigits(day)) return PutDeviceTime(at, t);
        PutDay(deviceDate_, day);
        deviceDay_ = day;
        deviceKnown_ = true;
    }
    // deviceDate_ has no terminator; exactly its ten "YYYY-MM-DD" characters are copied.
    std::memcpy(at, deviceDate_, sizeof deviceDate_);
    return PutClock(at + sizeof deviceDate_, t.hour, t.minute, t.second);
}

char* TimeWriter::Utc(char* at, int64_t ms) {
    constexpr int64_t kDayMs = 86400000;
    // The cache covers the range [utcDayStart_, utcDayStart_ + one day). A moment outside that
    // range recomputes the day.
    if (!utcKnown_ || ms < utcDayStart_ || ms >= utcDayStart_ + kDayMs) {
        // Far outside any calendar the writers print, the day start could overflow.
        constexpr int64_t kFar = int64_t{100000000} * kDayMs;
        if (ms <= -kFar || ms >= kFar) return PutUtc(at, ms);
        int64_t day = ms / kDayMs;
        // This is floor division: ms -1 gives day -1, not 0, so rest below stays within
        // 0..86399999.
        if (ms % kDayMs < 0) --day;
        const DeviceTime date = FromCivilSeconds(day * 86400);
        if (!FitsDigits(date)) return PutUtc(at, ms);
        PutDay(utcDate_, date);
        utcDayStart_ = day * kDayMs;
        utcKnown_ = true;
    }
    // Unsigned: within the day, and cheaper to divide.
    const unsigned rest = static_cast<unsigned>(ms - utcDayStart_);
    // For example, ms 90061001 is in day 1 with rest 3661001. That is 3661 seconds, giving
    // 01:01:01, and millis 1, giving ".001Z".
    const unsigned seconds = rest / 1000;
    const unsigned millis = rest % 1000;
    std::memcpy(at, utcDate_, sizeof utcDate_);
    at = PutClock(at + sizeof utcDate_, static_cast<int>(seconds / 3600),
                  static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60));
    *at++ = '.';
    *at++ = static_cast<char>('0' + millis / 100);
    at = Pair(at, static_cast<int>(millis % 100));
    *at++ = 'Z';
    return at;
}

}  // namespace vessilo::open_data
