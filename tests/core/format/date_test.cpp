/*
 * Tests the date helpers. MakeDate counts seconds from 1970-01-01 with no time zone and returns
 * kInvalidDate when any field is out of range or the result lies outside 1970 to INT32_MAX.
 * SplitDate undoes MakeDate. FormatDate expands the doubled-letter tokens without regard to case
 * and copies all other text. Compact timestamps are 'ddmmyyyyhhii', optionally followed by
 * seconds. SetFixedNow pins Now() until it is called with kInvalidDate.
 */
#include "core/format/date.h"

#include <gtest/gtest.h>

namespace vessilo {
namespace {

TEST(Date, MakeDateValidity) {
    const struct {
        int y, mo, d, h, mi, s;
        bool valid;
    } cases[] = {
        {2011, 2, 29, 0, 0, 0, false},     {2012, 2, 29, 0, 0, 0, true},
        {1900, 2, 29, 0, 0, 0, false},     {2000, 2, 29, 0, 0, 0, true},
        {2011, 2, 30, 0, 0, 0, false},     {2011, 4, 31, 0, 0, 0, false},
        {2011, 6, 31, 0, 0, 0, false},     {2011, 9, 31, 0, 0, 0, false},
        {2011, 11, 31, 0, 0, 0, false},    {2011, 12, 31, 23, 59, 59, true},
        {2011, 13, 1, 0, 0, 0, false},     {2011, 0, 1, 0, 0, 0, false},
        {2011, 1, 0, 0, 0, 0, false},      {2011, 1, 32, 0, 0, 0, false},
        {2011, 1, 1, 24, 0, 0, false},     {2011, 1, 1, 0, 60, 0, false},
        {2011, 1, 1, 0, 0, 60, false},     {2011, 1, 1, -1, 0, 0, false},
        {0, 1, 1, 0, 0, 0, false},         {1970, 1, 1, 0, 0, 0, true},
        {1969, 12, 31, 23, 59, 59, false}, {2038, 1, 19, 3, 14, 7, true},
        {2038, 1, 19, 3, 14, 8, false},
    };
    for (const auto& c : cases) {
        const DateValue v = MakeDate(c.y, c.mo, c.d, c.h, c.mi, c.s);
        EXPECT_EQ(v != kInvalidDate, c.valid)
            << c.y << "-" << c.mo << "-" << c.d << " " << c.h << ":" << c.mi << ":" << c.s;
    }
    // One day is 86400 seconds, and one more second gives 86401.
    EXPECT_EQ(MakeDate(1970, 1, 2, 0, 0, 1), 86401);
    EXPECT_EQ(MakeDate(2011, 1, 5, 12, 30, 0), 1294230600);  // no time zone applied
}

TEST(Date, SplitDateReversesMakeDate) {
    // INT32_MAX is the last valid value, the same instant as the 2038-01-19 03:14:07 case.
    for (DateValue v : {0, 59, 951782400 /* 2000-02-29 */, 1294230600, INT32_MAX}) {
        const DateParts p = SplitDate(v);
        EXPECT_EQ(MakeDate(p.year, p.month, p.day, p.hour, p.minute, p.second), v);
    }
    // SplitDate accepts negative values that MakeDate rejects, so -1 splits to 1969-12-31 23:59:59
    // but cannot make the round trip.
    const DateParts before = SplitDate(-1);
    EXPECT_EQ(before.year, 1969);
    EXPECT_EQ(before.second, 59);
}

TEST(Date, FormatDateTokens) {
    const DateValue t = MakeDate(2011, 1, 5, 9, 7, 3);
    EXPECT_EQ(FormatDate("%dd%mm%yyyy", t), "05012011");
    EXPECT_EQ(FormatDate("%hh%ii%ss", t), "090703");
    EXPECT_EQ(FormatDate("%dd.%mm.%yyyy %hh:%ii", t), "05.01.2011 09:07");
    EXPECT_EQ(FormatDate("%yy/%YYYY", t), "11/2011");
    EXPECT_EQ(FormatDate("%DD.%mm", t), "05.01");  // tokens ignore case
    EXPECT_EQ(FormatDate("%x%", t), "%x%");
    // '%y' alone is not a token and stays as typed. '%yyy' reads as '%yy' ('11') followed by a
    // plain 'y'. '%d' is kept because a token needs its letter doubled.
    EXPECT_EQ(FormatDate("%y%yyy%d", t), "%y11y%d");
    EXPECT_EQ(FormatDate("", t), "");
}

TEST(Date, CompactTimestamps) {
    EXPECT_EQ(ParseCompactDate("050120111230"), MakeDate(2011, 1, 5, 12, 30, 0));
    EXPECT_EQ(ParseCompactDate("05012011123045"), MakeDate(2011, 1, 5, 12, 30, 45));
    EXPECT_EQ(ParseCompactDate("0501201112304"), kInvalidDate);  // 13 characters
    EXPECT_EQ(ParseCompactDate(""), kInvalidDate);
    EXPECT_EQ(ParseCompactDate("3102201112301"), kInvalidDate);
    EXPECT_EQ(ParseCompactDate("310220111230"), kInvalidDate);  // 31 February
    EXPECT_EQ(ParseCompactDate("0a0120111230"), kInvalidDate);
    EXPECT_EQ(ParseCompactDate("1a0120111230"), kInvalidDate);  // not read as day 1
    EXPECT_EQ(ParseCompactDate(" 50120111230"), kInvalidDate);

    EXPECT_EQ(ShowCompactTimestamp("050120111230"), "05.01.2011 12:30");
    // This display needs exactly 12 characters, so 11 or 14 characters give empty. ShowCompactDate
    // does accept 14.
    EXPECT_EQ(ShowCompactTimestamp("05012011123"), "");
    EXPECT_EQ(ShowCompactTimestamp("05012011123045"), "");

    EXPECT_EQ(ShowCompactDate("050120111230", 0), "05.01.2011 12:30");
    EXPECT_EQ(ShowCompactDate("050120111230", 1), "05.01.2011");
    EXPECT_EQ(ShowCompactDate("050120111230", 2), "12:30");
    // Mode 0 gives date and time, 1 the date and 2 the time. Any other mode gives empty.
    EXPECT_EQ(ShowCompactDate("050120111230", 3), "");
    // The minute is the last two characters, whatever the length.
    EXPECT_EQ(ShowCompactDate("05012011123045", 2), "12:45");
    EXPECT_EQ(ShowCompactDate("", 1), "31.12.1969");  // the invalid value, formatted
}

TEST(Date, FixedNowForTests) {
    // The fixed time is global. Passing kInvalidDate afterwards returns Now() to the clock, as the
    // last check expects.
    SetFixedNow(MakeDate(2020, 6, 1, 8, 0, 0));
    EXPECT_EQ(FormatDate("%dd%mm%yyyy%hh%ii%ss", Now()), "01062020080000");
    SetFixedNow(kInvalidDate);
    EXPECT_GT(Now(), MakeDate(2020, 1, 1, 0, 0, 0));
}

}  // namespace
}  // namespace vessilo
