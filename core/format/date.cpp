/*
 * Converts between calendar dates and 32-bit second counts, and renders those counts as text.
 * MakeDate checks the parts and turns them into seconds through DaysFromCivil. SplitDate floors a
 * count into days and a time of day, then maps the days back through CivilFromDays, and the
 * formatters build on it. Now and SetFixedNow share fixedNow and nowIsFixed, so a fixed moment
 * holds for every later Now call until it is cleared. The compact helpers read fixed-position
 * DDMMYYYYhhmm digits and pass them to MakeDate or FormatDate.
 */
#include "core/format/date.h"

#include <ctime>

#include "core/text/text_ops.h"

namespace vessilo {

// H. Hinnant's days_from_civil.
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
    // January and February count as the last months of the previous year, so 29 February falls at
    // a year's end and needs no special case. For 1970-01-01 this gives y 1969, era 4, yoe 369,
    // doy 306 and doe 135080, and 4 * 146097 + 135080 - 719468 is 0.
    y -= m <= 2;
    // The y - 399 step makes the division by 400 round down for negative years.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// H. Hinnant's civil_from_days.
CivilDay CivilFromDays(int64_t days) {
    // The shift puts day 0 on 1 March of year 0, the origin the era arithmetic works from.
    days += 719468;
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const int64_t doe = days - era * 146097;
    // The correction terms remove the leap days already counted, so the division gives the year
    // within the era, 0..399. For days = 0, doe 135080 gives yoe 369, doy 306 and mp 10, which
    // makes day 1, month 1 and year 369 + 1600 + 1 = 1970.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    CivilDay civil;
    civil.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    civil.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    civil.year = yoe + era * 400 + (civil.month <= 2);
    return civil;
}

namespace {

bool IsLeapYear(int64_t year) {
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

DateValue fixedNow = kInvalidDate;
bool nowIsFixed = false;

// The sign is dropped, and values of 100 or more keep all their digits.
std::string TwoDigits(int value) {
    std::string text = IntegerText(value < 0 ? -value : value);
    if (text.size() < 2) text.insert(0, 2 - text.size(), '0');
    return text;
}

}  // namespace

namespace {
// Writes value / 10 and value % 10 with no checks, so callers pass 0..99.
void PutTwoDigits(int value, char* out) {
    out[0] = static_cast<char>('0' + value / 10);
    out[1] = static_cast<char>('0' + value % 10);
}
}  // namespace

void WriteDateDigits(DateValue date, char (&out)[8]) {
    const DateParts parts = SplitDate(date);
    PutTwoDigits(parts.day, out);
    PutTwoDigits(parts.month, out + 2);
    PutTwoDigits(parts.year / 100, out + 4);
    PutTwoDigits(parts.year % 100, out + 6);
}

int WriteTimeDigits(DateValue date, bool withSeconds, char (&out)[6]) {
    // Only the time of day: no calendar work.
    const int64_t value = date;
    // This is floor division, so a negative value still gets a time of day in 0..86399. For -1,
    // days is -1 and rest is 86399, which is written as 235959.
    const int64_t days = value >= 0 ? value / 86400 : -((-value + 86399) / 86400);
    const int rest = static_cast<int>(value - days * 86400);
    PutTwoDigits(rest / 3600, out);
    PutTwoDigits(rest % 3600 / 60, out + 2);
    if (!withSeconds) return 4;
    PutTwoDigits(rest % 60, out + 4);
    return 6;
}

std::string DateDigits(DateValue date) {
    char digits[8];
    WriteDateDigits(date, digits);
    return std::string(digits, sizeof digits);
}

std::string TimeDigits(DateValue date, bool withSeconds) {
    char digits[6];
    return std::string(digits, static_cast<std::size_t>(WriteTimeDigits(date, withSeconds, digits)));
}

DateValue MakeDate(int year, int month, int day, int hour, int minute, int second) {
    // Out-of-range parts give kInvalidDate instead of rolling over into the next minute, day or
    // month.
    if (second < 0 || second >= 60 || minute < 0 || minute >= 60 || hour < 0 || hour > 23)
        return kInvalidDate;
    if (day < 1 || day > 31 || month < 1 || month > 12 || year <= 0) return kInvalidDate;
    if (day == 31 && (month == 4 || month == 6 || month == 9 || month == 11)) return kInvalidDate;
    if (month == 2 && (day > 29 || (day == 29 && !IsLeapYear(year)))) return kInvalidDate;
    // The day count is 64-bit, so the range check sees the true sum. For 2000-03-01 00:00:00 the
    // day is 11017, and 11017 * 86400 = 951868800.
    const int64_t seconds =
        DaysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
    // A date value is a signed 32-bit count; moments outside it cannot be represented.
    if (seconds < 0 || seconds > INT32_MAX) return kInvalidDate;
    return static_cast<DateValue>(seconds);
}

DateParts SplitDate(DateValue date) {
    int64_t value = date;
    // This is the same floor split as WriteTimeDigits, so kInvalidDate splits into 1969-12-31
    // 23:59:59.
    int64_t days = value >= 0 ? value / 86400 : -((-value + 86399) / 86400);
    int64_t rest = value - days * 86400;
    DateParts parts;
    parts.hour = static_cast<int>(rest / 3600);
    parts.minute = static_cast<int>(rest % 3600 / 60);
    parts.second = static_cast<int>(rest % 60);
    const CivilDay civil = CivilFromDays(days);
    parts.year = static_cast<int>(civil.year);
    parts.month = civil.month;
    parts.day = civil.day;
    return parts;
}

DateValue Now() {
    if (nowIsFixed) return fixedNow;
    std::time_t now = std::time(nullptr);
    // The program runs on one thread; localtime's shared buffer is read at once.
    const std::tm* local = std::localtime(&now);
    if (!local) return kInvalidDate;
    // A leap second of 60 is held at 59, because MakeDate would reject the whole moment.
    return MakeDate(local->tm_year + 1900, local->tm_mon + 1, local->tm_mday, local->tm_hour,
                    local->tm_min, local->tm_sec > 59 ? 59 : local->tm_sec);
}

void SetFixedNow(DateValue date) {
    // Passing kInvalidDate clears the override and returns Now to the clock.
    nowIsFixed = date != kInvalidDate;
    fixedNow = date;
}

std::string FormatDate(std::string_view templateText, DateValue date) {
    const DateParts parts = SplitDate(date);
    std::string out;
    out.reserve(templateText.size() + 8);
    // The caller has already matched '%'. Only A..Z are folded to lower case, so "%YYYY" matches.
    auto tokenAt = [&](std::size_t i, std::string_view token) {
        if (i + token.size() > templateText.size()) return false;
        for (std::size_t k = 1; k < token.size(); ++k) {
            char c = templateText[i + k];
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
            if (c != token[k]) return false;
        }
        return true;
    };
    std::size_t i = 0;
    while (i < templateText.size()) {
        const char c = templateText[i];
        if (c != '%') {
            out += c;
            ++i;
            continue;
        }
        // "%yyyy" is tried first because "%yy" matches its start. In the other order it would
        // print the short year followed by "yy".
        if (tokenAt(i, "%yyyy")) {
            // The year is zero-filled to four digits, so 987 becomes "0987".
            std::string year = IntegerText(parts.year < 0 ? -parts.year : parts.year);
            if (year.size() < 4) year.insert(0, 4 - year.size(), '0');
            out += year;
            i += 5;
        } else if (tokenAt(i, "%yy")) {
            out += TwoDigits(parts.year % 100);
            i += 3;
        } else if (tokenAt(i, "%mm")) {
            out += TwoDigits(parts.month);
            i += 3;
        } else if (tokenAt(i, "%dd")) {
            out += TwoDigits(parts.day);
            i += 3;
        } else if (tokenAt(i, "%hh")) {
            out += TwoDigits(parts.hour);
            i += 3;
        } else if (tokenAt(i, "%ii")) {
            out += TwoDigits(parts.minute);
            i += 3;
        } else if (tokenAt(i, "%ss")) {
            out += TwoDigits(parts.second);
            i += 3;
        } else {
            // A '%' that starts no token is copied as it stands.
            out += c;
            ++i;
        }
    }
    return out;
}

namespace {

int Part(std::string_view text, std::size_t from, std::size_t length) {
    // A start past the end gives 0, which MakeDate rejects when it stands for the day, month or
    // year.
    if (from >= text.size()) return 0;
    return static_cast<int>(ReadInteger(text.substr(from, length)));
}

// Part of a text known to hold only digits, without the general number reader.
int DigitsAt(std::string_view text, std::size_t from, std::size_t length) {
    int value = 0;
    for (std::size_t k = from; k < from + length && k < text.size(); ++k) {
        value = value * 10 + (text[k] - '0');
    }
    return value;
}

// Compact parts are digits only; a sign or blank would let ReadInteger accept "-1" or " 5".
bool AllDigits(std::string_view text) {
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

}  // namespace

DateValue ParseCompactDate(std::string_view text) {
    // For "311220231530" this gives 31 December 2023, 15:30:00.
    if (text.size() != 12 && text.size() != 14) return kInvalidDate;
    if (!AllDigits(text)) return kInvalidDate;
    const int second = text.size() == 14 ? DigitsAt(text, 12, 2) : 0;
    return MakeDate(DigitsAt(text, 4, 4), DigitsAt(text, 2, 2), DigitsAt(text, 0, 2),
                    DigitsAt(text, 8, 2), DigitsAt(text, 10, 2), second);
}

std::string ShowCompactTimestamp(std::string_view text) {
    // Characters are copied without checks, so "311220231530" becomes "31.12.2023 15:30".
    if (text.size() != 12) return {};
    std::string out;
    out.append(text.substr(0, 2)).append(".").append(text.substr(2, 2)).append(".");
    out.append(text.substr(4, 4)).append(" ").append(text.substr(8, 2)).append(":");
    out.append(text.substr(10, 2));
    return out;
}

std::string ShowCompactDate(std::string_view text, int mode) {
    std::string_view templateText;
    switch (mode) {
        case 0:
            templateText = "%dd.%mm.%yyyy %hh:%ii";
            break;
        case 1:
            templateText = "%dd.%mm.%yyyy";
            break;
        case 2:
            templateText = "%hh:%ii";
            break;
        default:
            return {};
    }
    const std::size_t n = text.size();
    // The minute always comes from the last two characters. A date that MakeDate rejects formats
    // kInvalidDate, which shows as "31.12.1969 23:59" in mode 0.
    const int minute = n >= 2 ? Part(text, n - 2, 2) : Part(text, 0, n);
    const DateValue date =
        MakeDate(Part(text, 4, 4), Part(text, 2, 2), Part(text, 0, 2), Part(text, 8, 2), minute, 0);
    return FormatDate(templateText, date);
}

}  // namespace vessilo
