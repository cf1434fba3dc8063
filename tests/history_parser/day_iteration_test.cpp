// The walk over days: the order of history, alarm and summary lines, days found by their
// marks, gap days, alarms that belong to no day, failures in the middle of the walk.

#include <gtest/gtest.h>

#include <functional>

#include "tests/history_parser/vessilo_api.h"
#include "tests/history_parser/walk_invariants.h"

namespace vessilo_test {
namespace {

using hxf::DayMarks;
using hxf::HistoryRecordSpec;
using hxf::HxfFile;

// The day part of the sequence in short: H12 history record 12, A3 alarm 3, S3/2 summary of
// 2 March, C12 / CA3 CRC error lines, X: any other line (its text follows).
std::string Walk(const Reading& reading) {
    std::string walk;
    for (const std::string& line : reading.lines) {
        const std::vector<std::string> f = Fields(line);
        std::string token;
        if (f[0] == "History") {
            token = "H" + f[1];
        } else if (f[0] == "Pump Alarm") {
            token = "A" + f[1];
        } else if (f[0] == "Insulin Summary") {
            token = "S" + f[1].substr(0, f[1].rfind('/'));
        } else if (f[0] == "Error" && f.size() == 4) {
            token = std::string(f[1] == "CRC" ? "C" : "E") + (f[2] == "Alarm" ? "A" : "") + f[3];
        } else if (f[0] == "Factory Data" || f[0] == "User Setting" || f[0] == "Profile" ||
                   f[0] == "Basal Profile") {
            continue;
        } else {
            token = "X:" + line;
        }
        walk += (walk.empty() ? "" : " ") + token;
    }
    if (!reading.failure.empty()) walk += " | " + reading.failure;
    if (reading.afterEnd) walk += " | lines after the end";
    return walk;
}

std::string SummaryOf(const Reading& reading, const std::string& date) {
    for (const std::string& line : LinesStartingWith(reading, "Insulin Summary\t" + date + "\t"))
        return line;
    return "<none>";
}

TEST(DayWalk, NewestDayFirstWithAlarmsMerged) {
    HxfFile file;
    file.firstAlarmNumber = 1;
    file.Day(2026, 3, 2);
    file.Basal("06:00", 100);  // H0
    file.Bolus("08:00", 200);  // H1
    file.Alarm("08:00", 21);   // A1: same clock as H1, comes first
    file.Day(2026, 3, 3);
    file.Bolus("07:00", 300);  // H2
    file.Alarm("07:30", 17);   // A2
    file.Bolus("09:00", 100);  // H3
    EXPECT_EQ(Walk(ReadAll(file)), "H3 A2 H2 S3/3 A1 H1 H0 S3/2");
}

TEST(DayWalk, MissingMarks) {
    struct Case {
        const char* name;
        DayMarks older, newer;
        const char* walk;
    } cases[] = {
        {"all marks", {}, {}, "H3 H2 S3/3 H1 H0 S3/2"},
        {"newest record without E", {}, {true, false}, "H3 H2 S3/3 H1 H0 S3/2"},
        {"oldest record without N", {false, true}, {}, "H3 H2 S3/3 H1 H0 S3/2"},
        // Without an N the newer day runs down to the next N below: one day of four records.
        {"newer day without N", {}, {false, true}, "H3 H2 H1 H0 S3/3"},
        // Without an E below the last day the oldest records still come, as a day of their own.
        {"oldest day without E", {true, false}, {}, "H3 H2 S3/3 H1 H0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HxfFile file;
        file.Day(2026, 3, 2, c.older);
        file.Basal("06:00", 100);
        file.Bolus("08:00", 200);
        file.Day(2026, 3, 3, c.newer);
        file.Bolus("07:00", 300);
        file.Bolus("09:00", 100);
        EXPECT_EQ(Walk(ReadAll(file)), c.walk);
    }
}

TEST(DayWalk, GapDays) {
    // Records between two marked days form a day of their own, without a summary.
    HxfFile file;
    file.Day(2026, 3, 2);
    file.Bolus("08:00", 100);  // H0
    file.Bolus("09:00", 100);  // H1
    file.Day(2026, 3, 3, DayMarks{false, false});
    file.Bolus("08:00", 100);  // H2
    file.Bolus("09:00", 100);  // H3
    file.Day(2026, 3, 4);
    file.Bolus("08:00", 100);  // H4
    file.Bolus("09:00", 100);  // H5
    EXPECT_EQ(Walk(ReadAll(file)), "H5 H4 S3/4 H3 H2 H1 H0 S3/2");

    // A gap of hidden records only must not repeat for ever.
    HxfFile hidden = file;
    hidden.history[2].type |= hxf::kHidden;
    hidden.history[3].type |= hxf::kHidden;
    EXPECT_EQ(Walk(ReadAll(hidden)), "H5 H4 S3/4 H1 H0 S3/2");
}

TEST(DayWalk, AlarmThatBelongsToNoDayComesThroughTheGapRule) {
    HxfFile file;
    file.firstAlarmNumber = 8;
    file.Day(2026, 3, 2);
    file.Bolus("08:00", 100);  // H0
    file.Alarm("09:00", 21);   // A8
    file.Bolus("10:00", 100);  // H1
    file.Day(2026, 3, 3);
    file.Bolus("08:00", 100);                                                // H2
    file.Alarm("09:00", 21).alarmWhen = hxf::DateTime{2020, 1, 1, 9, 0, 0};  // A9: dated elsewhere
    file.Alarm("10:00", 21);                                                 // A10
    file.Bolus("11:00", 100);                                                // H3
    EXPECT_EQ(Walk(ReadAll(file)), "H3 A10 H2 S3/3 H1 A9 A8 H0 S3/2");
}

TEST(DayWalk, CrcFailuresInTheMiddleOfADay) {
    HxfFile file;
    file.firstAlarmNumber = 1;
    file.Day(2026, 3, 2);
    file.Basal("06:00", 100);             // H0
    file.Bolus("08:00", 200).status = 4;  // H1
    file.Alarm("08:30", 21).status = 4;   // A1
    file.Bolus("09:00", 300);             // H2
    file.Alarm("09:30", 21);              // A2
    file.Bolus("10:00", 400);             // H3
    const Reading reading = ReadAll(file);
    // An alarm that failed its CRC has no clock to merge by: it comes out where it is met.
    EXPECT_EQ(Walk(reading), "H3 A2 CA1 H2 C1 H0 S3/2");
    EXPECT_EQ(SummaryOf(reading, "3/2/2026"),
              "Insulin Summary\t3/2/2026\tTotal Basal\t\tBasal Confirmed\t\tPercent Basal\t\tTotal "
              "Bolus\t\tBolus Confirmed\t\tPercent Bolus\t\tTotal Insulin\t\tError\tCRC Fail\tIn "
              "Progress\t\n");
}

TEST(DayWalk, RecordsDatedBefore2009KeepAlarmsFlowing) {
    // A day whose newest record carries another date than the rest. Before 2009 (the clock
    // was never set) the day takes the date of each record as it comes, and alarms wait
    // while history remains; later, an alarm of another date belongs to no day.
    struct Case {
        int year;
        const char* walk;
    } cases[] = {{2008, "H2 H1 A1 H0 S1/2"}, {2010, "H2 H1 H0 S1/2 A1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.year);
        HxfFile file;
        file.firstAlarmNumber = 1;
        file.Day(c.year, 1, 1);
        file.Bolus("08:00", 100);  // H0
        file.Alarm("09:00", 21);   // A1
        file.Bolus("10:00", 100);  // H1
        file.Day(c.year, 1, 2, DayMarks{false, true});
        file.Bolus("12:00", 100);  // H2
        EXPECT_EQ(Walk(ReadAll(file)), c.walk);
    }
}

TEST(DayWalk, DayOfSuspendAndResumeOnlyHasNoSummary) {
    HxfFile file;
    file.Day(2026, 3, 2);
    file.Bolus("08:00", 100);
    file.Day(2026, 3, 3);
    file.Record("08:00", hxf::kSuspend);
    file.Record("09:00", hxf::kResume);
    EXPECT_EQ(Walk(ReadAll(file)), "H2 H1 H0 S3/2");
}

TEST(DayWalk, AlarmsOutsideEveryDayAreNotLost) {
    // Alarms older than the oldest day, or in a file without history, come after the days.
    HxfFile file;
    file.firstAlarmNumber = 1;
    file.Day(2026, 3, 1);
    file.Alarm("08:00", 21);             // A1: before any history
    file.Alarm("09:00", 21).status = 4;  // A2
    file.Day(2026, 3, 2);
    file.Bolus("08:00", 100);  // H0
    file.Alarm("09:00", 21);   // A3
    file.Bolus("10:00", 100);  // H1
    const Reading reading = ReadAll(file);
    // The CRC-failed alarm has no date to sort it out of the day: it comes where it is met.
    EXPECT_EQ(Walk(reading), "H1 A3 CA2 H0 S3/2 A1");
    EXPECT_EQ(reading.failure, "");

    HxfFile alarmsOnly;
    alarmsOnly.Alarm("08:00", 21);
    const Reading only = ReadAll(alarmsOnly);
    EXPECT_EQ(Walk(only), "A0");
    EXPECT_EQ(only.failure, "");
}

TEST(DayWalk, ReadFailuresAreReported) {
    // A record with an error other than CRC stops the walk with "Received alarm", rather than
    // ending as if the history were complete.
    struct Case {
        const char* name;
        size_t failing;
        uint16_t status;
        const char* walk;
    } cases[] = {
        {"EEPROM error between two days", 1, 3, "H3 H2 S3/3 | Stop\tReceived alarm\n"},
        {"other error inside the newest day", 2, 9, " | Stop\tReceived alarm\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HxfFile file;
        file.Day(2026, 3, 2);
        file.Bolus("08:00", 100);
        file.Bolus("09:00", 100);
        file.Day(2026, 3, 3);
        file.Bolus("08:00", 100);
        file.Bolus("09:00", 200);
        file.history[c.failing].status = c.status;
        EXPECT_EQ(Walk(ReadAll(file)), c.walk);
    }
}

// Records that failed their CRC where the walk finds its way: the newest record, a day's
// marks, the first record of a gap. Each still comes out once, as its error line, and every
// alarm at its place on the clock.
TEST(DayWalk, DamagedMarksLoseNothing) {
    const hxf::DateTime march2{2026, 3, 2, 22, 0, 0};
    struct Case {
        const char* name;
        std::function<void(HxfFile&)> build;
        const char* walk;
    };
    const Case cases[] = {
        {"newest record failed: it comes first, not never",
         [](HxfFile& f) {
             f.Day(2026, 3, 2);
             f.Bolus("08:00", 100);              // H0
             f.Alarm("08:30", 21);               // A0
             f.Bolus("09:00", 100).status = 4;   // H1, the day's E
         },
         "C1 A0 H0 S3/2"},
        {"final gap day whose first record carries the marked day's date",
         [march2](HxfFile& f) {
             f.Day(2026, 3, 2);
             f.Bolus("08:00", 100);  // H0
             f.Alarm("09:00", 21);   // A0
             f.Bolus("10:00", 100);  // H1
             HistoryRecordSpec& e = f.Bolus("22:00", 100);  // H2: the E, failed, its date garbled
             e.status = 4;
             e.elapsed = hxf::ClockOf(march2);
             e.when.day = 3;
             f.Day(2026, 3, 3);
             f.Bolus("08:00", 100);  // H3
             f.Alarm("09:00", 21);   // A1
             f.Alarm("09:30", 21);   // A2: the day's alarm start, met again below
             f.Bolus("10:00", 100);  // H4
         },
         "H4 A2 A1 H3 S3/3 C2 H1 A0 H0"},
        {"gap day whose first record failed: its alarms at their place",
         [](HxfFile& f) {
             f.Day(2026, 3, 2);
             f.Bolus("08:00", 100);  // H0
             f.Bolus("10:00", 100);  // H1
             f.Day(2026, 3, 3);
             f.Bolus("08:00", 100);              // H2
             f.Alarm("09:00", 21);               // A0
             f.Bolus("10:00", 100).status = 4;   // H3, the E
             f.Day(2026, 3, 4);
             f.Bolus("08:00", 100);  // H4
             f.Bolus("10:00", 100);  // H5
         },
         "H5 H4 S3/4 C3 A0 H2 H1 H0 S3/2"},
        {"day merged through a failed N: the older date's alarm at its place",
         [](HxfFile& f) {
             f.Day(2026, 3, 2);
             f.Bolus("08:00", 100);  // H0
             f.Alarm("09:00", 21);   // A0
             f.Bolus("10:00", 100);  // H1
             f.Day(2026, 3, 3);
             f.Bolus("08:00", 100).status = 4;  // H2, the N
             f.Bolus("10:00", 100);             // H3
         },
         "H3 C2 H1 A0 H0 S3/3"},
        {"no history record reads at all",
         [](HxfFile& f) {
             f.Day(2026, 3, 2);
             f.Alarm("07:00", 21);              // A0
             f.Bolus("08:00", 100).status = 4;  // H0
             f.Bolus("09:00", 100).status = 4;  // H1
         },
         "C1 C0 A0"},
        {"an alarm that failed next to one that failed in the history",
         [](HxfFile& f) {
             f.Day(2026, 3, 2);
             f.Bolus("08:00", 100);              // H0
             f.Alarm("08:30", 21).status = 4;    // A0
             f.Bolus("09:00", 100).status = 4;   // H1
             f.Alarm("09:30", 21);               // A1
             f.Bolus("10:00", 100);              // H2
         },
         "H2 C1 A1 CA0 H0 S3/2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HxfFile file;
        c.build(file);
        const Reading reading = ReadAll(file);
        EXPECT_EQ(Walk(reading), c.walk);
        // (The garbled date would mislead the check of the summaries' dates.)
        if (&c != &cases[1]) {
            EXPECT_TRUE(WalkFaults(file, reading).empty());
        }
    }
    // A merged or damaged day says so in its summary rather than mixing dates silently.
    HxfFile merged;
    cases[3].build(merged);
    EXPECT_NE(SummaryOf(ReadAll(merged), "3/3/2026").find("\tError\tCRC Fail\t"), std::string::npos);
}

TEST(DailySummary, ArithmeticAndRounding) {
    struct Case {
        const char* name;
        std::function<void(HxfFile&)> day;
        const char* summary;  // the fields after the date
    };
    const Case cases[] = {
        {"basal until the download",
         [](HxfFile& f) {
             f.Basal("08:00", 100);
             f.Record("10:00", hxf::kDownload);
         },
         "Total Basal\t2.00\tBasal Confirmed\tY\tPercent Basal\t100%\tTotal Bolus\t\tBolus "
         "Confirmed\t\t"
         "Percent Bolus\t\tTotal Insulin\t2.00\tError\t\tIn Progress\t"},
        {"seven hundredths round down to 0.05",
         [](HxfFile& f) {
             f.Basal("08:00", 7);
             f.Record("09:00", hxf::kSuspend);
         },
         "Total Basal\t0.05\tBasal Confirmed\tY\tPercent Basal\t100%\tTotal Bolus\t\tBolus "
         "Confirmed\t\t"
         "Percent Bolus\t\tTotal Insulin\t0.05\tError\t\tIn Progress\t"},
        {"eight hundredths round up to 0.10",
         [](HxfFile& f) {
             f.Basal("08:00", 8);
             f.Record("09:00", hxf::kSuspend);
         },
         "Total Basal\t0.10\tBasal Confirmed\tY\tPercent Basal\t100%\tTotal Bolus\t\tBolus "
         "Confirmed\t\t"
         "Percent Bolus\t\tTotal Insulin\t0.10\tError\t\tIn Progress\t"},
        {"three to one",
         [](HxfFile& f) {
             f.Basal("08:00", 100);
             f.Bolus("09:00", 100);
             f.Record("11:00", hxf::kSuspend);
         },
         "Total Basal\t3.00\tBasal Confirmed\tY\tPercent Basal\t75%\tTotal Bolus\t1.00\tBolus "
         "Confirmed\tY\t"
         "Percent Bolus\t25%\tTotal Insulin\t4.00\tError\t\tIn Progress\t"},
        {"a third, rounded half up",
         [](HxfFile& f) {
             f.Basal("08:00", 5);
             f.Bolus("08:30", 10, 0, 0, hxf::kFlagU);
             f.Record("09:00", hxf::kSuspend);
         },
         "Total Basal\t0.05\tBasal Confirmed\tY\tPercent Basal\t33%\tTotal Bolus\t0.10\tBolus "
         "Confirmed\tN\t"
         "Percent Bolus\t67%\tTotal Insulin\t0.15\tError\t\tIn Progress\t"},
        {"bolus only, in progress", [](HxfFile& f) { f.Bolus("08:00", 250, 0, 0, hxf::kFlagP); },
         "Total Basal\t\tBasal Confirmed\t\tPercent Basal\t\tTotal Bolus\t2.50\tBolus "
         "Confirmed\tY\t"
         "Percent Bolus\t100%\tTotal Insulin\t2.50\tError\t\tIn Progress\tYes"},
        {"remote hazard voids the totals",
         [](HxfFile& f) {
             f.Bolus("08:00", 250);
             f.Record("09:00", hxf::kRemoteHaz, hxf::AlarmDetails({2026, 3, 2, 9, 0, 0}, 13));
         },
         "Total Basal\t\tBasal Confirmed\t\tPercent Basal\t\tTotal Bolus\t\tBolus Confirmed\t\t"
         "Percent Bolus\t\tTotal Insulin\t\tError\tRemote Alarm\tIn Progress\t"},
        {"pump hazard ends the basal; lost pump contact leaves it unconfirmed",
         [](HxfFile& f) {
             f.Basal("08:00", 100);
             f.Alarm("09:00", 17);  // AlrmHAZ_PUMP_OCCL
             f.Alarm("09:30", 20);  // AlrmHAZ_PUMP_COMM
             f.Record("12:00", hxf::kSuspend);
         },
         "Total Basal\t1.00\tBasal Confirmed\tN\tPercent Basal\t100%\tTotal Bolus\t\tBolus "
         "Confirmed\t\t"
         "Percent Bolus\t\tTotal Insulin\t1.00\tError\t\tIn Progress\t"},
        {"expiry warning in the history ends the basal",
         [](HxfFile& f) {
             f.Basal("08:00", 100);
             f.Record("08:30", hxf::kAlarm, hxf::AlarmDetails({2026, 3, 2, 8, 30, 0}, 37));
             f.Record("12:00", hxf::kSuspend);
         },
         "Total Basal\t0.50\tBasal Confirmed\tY\tPercent Basal\t100%\tTotal Bolus\t\tBolus "
         "Confirmed\t\t"
         "Percent Bolus\t\tTotal Insulin\t0.50\tError\t\tIn Progress\t"},
        {"an alarm that failed its CRC inside the day voids the totals",
         [](HxfFile& f) {
             f.Basal("08:00", 100);
             f.Alarm("09:00", 17).status = 4;  // may have ended the basal at 09:00
             f.Alarm("09:30", 21);
             f.Record("12:00", hxf::kSuspend);
         },
         "Total Basal\t\tBasal Confirmed\t\tPercent Basal\t\tTotal Bolus\t\tBolus Confirmed\t\t"
         "Percent Bolus\t\tTotal Insulin\t\tError\tCRC Fail\tIn Progress\t"},
        {"an alarm that failed its CRC leaves the boluses alone",
         [](HxfFile& f) {
             f.Bolus("08:00", 200);
             f.Alarm("09:00", 17).status = 4;
             f.Alarm("09:30", 21);
             f.Record("12:00", hxf::kSuspend);
         },
         "Total Basal\t\tBasal Confirmed\t\tPercent Basal\t\tTotal Bolus\t2.00\tBolus "
         "Confirmed\tY\tPercent Bolus\t100%\tTotal Insulin\t2.00\tError\t\tIn Progress\t"},
        {"unconfirmed deactivation",
         [](HxfFile& f) {
             f.Basal("08:00", 100);
             f.Record("10:00", hxf::kDeactivate, {}, hxf::kFlagU);
         },
         "Total Basal\t2.00\tBasal Confirmed\tN\tPercent Basal\t100%\tTotal Bolus\t\tBolus "
         "Confirmed\t\t"
         "Percent Bolus\t\tTotal Insulin\t2.00\tError\t\tIn Progress\t"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HxfFile file;
        file.Day(2026, 3, 2);
        c.day(file);
        EXPECT_EQ(SummaryOf(ReadAll(file), "3/2/2026"),
                  std::string("Insulin Summary\t3/2/2026\t") + c.summary + "\n");
    }
}

TEST(DailySummary, BasalRunsIntoTheNextDay) {
    // The newest basal of a day lasts until the first record of the next day.
    HxfFile file;
    file.Day(2026, 3, 2);
    file.Basal("22:00", 100);
    file.Day(2026, 3, 3);
    file.Bolus("01:00", 100);
    EXPECT_NE(SummaryOf(ReadAll(file), "3/2/2026").find("Total Basal\t3.00\t"), std::string::npos);
}

}  // namespace
}  // namespace vessilo_test
