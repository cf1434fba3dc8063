#pragma once
// Date values: seconds since 1970-01-01 00:00:00 of local wall-clock time. No time zone or
// daylight-saving shift is ever applied, so a value names a calendar date and clock time.

#include <cstdint>
#include <string>
#include <string_view>

namespace vessilo {

// Days since 1970-01-01 of a proleptic Gregorian date, for any year (no range check).
int64_t DaysFromCivil(int64_t year, int64_t month, int64_t day);

// The proleptic Gregorian date `days` after 1970-01-01 (negative: before), for any day.
struct CivilDay {
    int64_t year = 1970;
    int month = 1;
    int day = 1;
};
CivilDay CivilFromDays(int64_t days);

using DateValue = int32_t;
inline constexpr DateValue kInvalidDate = -1;

struct DateParts {
    int year = 1970;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// kInvalidDate for an impossible combination: second or minute >= 60 (or negative), hour
// outside 0..23, day outside 1..31, month outside 1..12, year <= 0, day 31 in a 30-day
// month, day 30/31 in February, 29 February outside leap years. Moments that a 32-bit
// value cannot hold (before 1970-01-01 00:00:00, after 2038-01-19 03:14:07) are invalid too.
DateValue MakeDate(int year, int month, int day, int hour, int minute, int second);

// Calendar parts of a date value; any value (also negative ones) converts.
DateParts SplitDate(DateValue date);

// The current local date and time. Tests and batch tools may fix it with SetFixedNow.
DateValue Now();
// Makes Now() return `date` until called again with kInvalidDate.
void SetFixedNow(DateValue date);

// Copies the template, replacing the tokens %yyyy %yy %mm %dd %hh %ii %ss (matched without
// regard to case, longer "%yyyy" before "%yy"); any other "%" and character is copied.
std::string FormatDate(std::string_view templateText, DateValue date);

// FormatDate("%dd%mm%yyyy", date), FormatDate("%hh%ii%ss", date) and FormatDate("%hh%ii",
// date) without a template pass, for the record loops.
std::string DateDigits(DateValue date);
std::string TimeDigits(DateValue date, bool withSeconds);
// The same digits written into a caller's buffer: 8 for the date; 4, or 6 with seconds, for
// the time (the count is returned). Every date value has a four-digit year.
void WriteDateDigits(DateValue date, char (&out)[8]);
int WriteTimeDigits(DateValue date, bool withSeconds, char (&out)[6]);

// 12 characters DDMMYYYYhhmm or 14 characters DDMMYYYYhhmmss to a date value; other
// lengths, non-digits and impossible dates give kInvalidDate.
DateValue ParseCompactDate(std::string_view text);

// "DD.MM.YYYY hh:mm" for exactly 12 characters, "" for any other length.
std::string ShowCompactTimestamp(std::string_view text);

// Date from characters 1-2 (day), 3-4 (month), 5-8 (year), 9-10 (hour) and the last two
// (minute), no length check; mode 0 "%dd.%mm.%yyyy %hh:%ii", 1 "%dd.%mm.%yyyy",
// 2 "%hh:%ii", other modes "". An impossible date formats the invalid value.
std::string ShowCompactDate(std::string_view text, int mode);

}  // namespace vessilo
