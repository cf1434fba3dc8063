/*
 * Builds a multi-day HxfFile from one seed by drawing every choice from a single Dice, so the
 * order of the draws fixes the file: adding, removing or reordering a draw changes every later
 * value for the same seed. RandomHistory picks the first record numbers and a start date, then for
 * each day calls Day, adds records at distinct sorted seconds through AddRecord, adds alarms
 * through AddAlarms and moves the date on with AddDays. Optional steps put alarms before the first
 * history day or on a day without history, and move one alarm onto a history record's second. With
 * crcDamage, Damage then sets status 4 on chosen records.
 */
#include "tests/equipment/hxf_builder/random_history.h"

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace hxf {
namespace {

// Wraps the 64-bit Mersenne Twister, whose output sequence for a given seed is fixed by the C++
// standard, so the same draws come out on every platform.
class Dice {
  public:
    explicit Dice(uint64_t seed) : rng_(seed) {}
    // Not std::uniform_int_distribution: its results differ between standard libraries, and
    // a seed must give the same file everywhere.
    int Between(int lo, int hi) {
        // hi - lo + 1 is the number of possible values, and hi must not be below lo; Between(-3,
        // 400) takes the raw draw modulo 404 and subtracts 3, giving -3 to 400 inclusive.
        return lo + static_cast<int>(rng_() % static_cast<uint64_t>(hi - lo + 1));
    }
    // True when a draw of 0..99 falls below percent: Chance(30) holds for 30 of the 100 values,
    // Chance(0) never holds and Chance(100) always does.
    bool Chance(int percent) { return Between(0, 99) < percent; }

  private:
    std::mt19937_64 rng_;
};

bool Leap(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// month must be 1..12 because it indexes the table directly; February alone depends on the year.
int DaysIn(int year, int month) {
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && Leap(year) ? 29 : kDays[month - 1];
}

// Moves one day at a time and carries over month and year ends, leaving the time fields as they
// are: 2024-02-28 plus 2 gives 2024-03-01, and 2026-01-01 minus 1 gives 2025-12-31. The day must
// be valid for its month.
DateTime AddDays(DateTime d, int days) {
    for (; days > 0; --days) {
        if (++d.day > DaysIn(d.year, d.month)) {
            d.day = 1;
            if (++d.month > 12) {
                d.month = 1;
                ++d.year;
            }
        }
    }
    for (; days < 0; ++days) {
        if (--d.day < 1) {
            if (--d.month < 1) {
                d.month = 12;
                --d.year;
            }
            // Set after the month has stepped back, so the result is the last day of the previous
            // month, e.g. 2024-03-01 minus 1 gives 2024-02-29.
            d.day = DaysIn(d.year, d.month);
        }
    }
    return d;
}

// Gives the "hh:mm:ss" form that the builder's time arguments take; 45296 gives "12:34:56" (45296
// / 3600 = 12, 45296 / 60 % 60 = 34, 45296 % 60 = 56).
std::string TimeText(int secondOfDay) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", secondOfDay / 3600, secondOfDay / 60 % 60,
                  secondOfDay % 60);
    return text;
}

// Distinct seconds of the day, in order.
std::vector<int> Times(Dice& dice, int count) {
    std::vector<int> times;
    // A repeated second is dropped and drawn again until count distinct seconds exist, so count
    // must not exceed 86400. Sorting afterwards lets callers add records oldest first, in the
    // order the builder expects.
    while (static_cast<int>(times.size()) < count) {
        const int t = dice.Between(0, 86399);
        if (std::find(times.begin(), times.end(), t) == times.end()) times.push_back(t);
    }
    std::sort(times.begin(), times.end());
    return times;
}

uint16_t ConfirmFlags(Dice& dice) {
    const int roll = dice.Between(0, 9);
    // One roll in ten gives U, one gives P, and the other eight give no flag.
    return roll == 0 ? kFlagU : roll == 1 ? kFlagP : 0;
}

// Adds one record of a type drawn from 0..15 at the given second. Basal, bolus and glucose each
// take two of the sixteen values, so they appear twice as often as the others. day must be the
// date last passed to Day, because when repeats it for the alarm details.
void AddRecord(HxfFile& f, Dice& dice, const DateTime& day, int second, bool oddities) {
    const std::string time = TimeText(second);
    DateTime when = day;
    when.hour = second / 3600;
    when.minute = second / 60 % 60;
    when.second = second % 60;
    // Every case assigns this, so the hidden bit can be set after the switch.
    HistoryRecordSpec* added = nullptr;
    switch (dice.Between(0, 15)) {
        case 0:
        case 1:
            // Rate of 0..300 hundredths (up to 3.00 U/h); in 30 of 100 cases a duration of 1..600
            // minutes, and in 20 of 100 a percent of -90..150.
            added = &f.Basal(time, dice.Between(0, 300),
                             dice.Chance(30) ? static_cast<uint16_t>(dice.Between(1, 600)) : 0,
                             dice.Chance(20) ? static_cast<int16_t>(dice.Between(-90, 150)) : 0,
                             ConfirmFlags(dice));
            break;
        case 2:
        case 3:
            added = &f.Bolus(time, dice.Between(5, 1500),
                             dice.Chance(20) ? static_cast<int16_t>(dice.Between(1, 240)) : 0, 0,
                             ConfirmFlags(dice));
            break;
        case 4: {
            Calculation c;
            // -1 keeps the Calculation default for glucose or carbs; otherwise a value is drawn.
            c.glucose = dice.Chance(20) ? -1 : static_cast<int16_t>(dice.Between(40, 350));
            c.carbs = dice.Chance(30) ? -1 : static_cast<int16_t>(dice.Between(5, 120));
            c.mealBolus = dice.Between(0, 1000);
            c.correctionBolus = dice.Between(-100, 300);
            c.correctionIob = dice.Between(0, 100);
            c.mealIob = dice.Between(0, 100);
            added = &f.CalculatedBolus(time, c, dice.Between(5, 1500), ConfirmFlags(dice));
            break;
        }
        case 5:
        case 6:
            // Readings range down to -3, and the flags take any 7-bit value.
            added = &f.Glucose(time, static_cast<int16_t>(dice.Between(-3, 400)),
                               dice.Chance(50) ? "Before Meal" : "",
                               dice.Chance(10) ? "Control" : "",
                               static_cast<uint8_t>(dice.Between(0, 0x7F)));
            break;
        case 7:
            added = &f.Carbs(time, static_cast<int16_t>(dice.Between(1, 150)), dice.Chance(30));
            break;
        case 8:
            added = &f.Record(time, kSuspend);
            break;
        case 9:
            added = &f.Record(time, kResume);
            break;
        case 10:
            added = &f.Record(time, kAlarm,
                              AlarmDetails(when, static_cast<int16_t>(dice.Between(1, 58))));
            break;
        case 11:
            added = &f.Record(time, dice.Chance(20) ? kRemoteHaz : kDownload,
                              AlarmDetails(when, 13));
            break;
        case 12:
            added = &f.Record(time, kTermBolus, TermBolusDetails(dice.Between(0, 500), 10));
            break;
        case 13:
            added = &f.Record(time, kTermBasal, TermBasalDetails(25));
            break;
        case 14:
            added = &f.Record(time, dice.Chance(50) ? kActivate : kDeactivate, {},
                              dice.Chance(20) ? kFlagU : 0);
            break;
        default:
            // Chance is drawn only when oddities is set, so the two shapes consume different draw
            // sequences. A date change goes to the first of the current month; a time adjustment
            // always goes to 08:15.
            added = oddities && dice.Chance(30)
                        ? &f.Record(time, kDateChange, DateChangeDetails(day.year, day.month, 1))
                        : &f.Record(time, kTimeAdj, TimeAdjustDetails(8, 15));
            break;
    }
    // About 5 of 100 records keep their type but also carry the hidden bit.
    if (dice.Chance(5)) added->type |= kHidden;
}

void AddAlarms(HxfFile& f, Dice& dice, int count, bool oddities) {
    // Alarms go on the current Day at distinct seconds in clock order, with error codes 0..9. With
    // oddities, about 5 of 100 get type 0, and about 5 of 100 get an alarm date up to 400 days
    // away from their stamp.
    for (int second : Times(dice, count)) {
        int16_t type = static_cast<int16_t>(dice.Between(1, 58));
        if (oddities && dice.Chance(5)) type = 0;
        AlarmSpec& alarm = f.Alarm(TimeText(second), type, static_cast<uint16_t>(dice.Between(0, 9)));
        if (oddities && dice.Chance(5)) alarm.alarmWhen = AddDays(alarm.when, dice.Between(-400, 400));
    }
}

// A record of each day chosen for damage: the marks and the newest record are where the
// walk is most easily misled, so they are chosen more often than the rest.
void Damage(HxfFile& f, Dice& dice) {
    // Sets status 4 on 1..4 history records and 0..2 alarms. The same record can be drawn twice,
    // so fewer may end up damaged.
    if (f.history.empty()) return;
    const int damaged = dice.Between(1, 4);
    for (int k = 0; k < damaged; ++k) {
        size_t index = static_cast<size_t>(dice.Between(0, static_cast<int>(f.history.size()) - 1));
        // Rolls 0-1 take the newest record of the file, rolls 2-5 take the oldest or newest record
        // of the drawn record's day, and rolls 6-9 keep the drawn index.
        const int roll = dice.Between(0, 9);
        if (roll < 2) {
            index = f.history.size() - 1;
        } else if (roll < 6) {
            // The oldest or newest record of the chosen record's day: its N or E mark.
            const int day = f.history[index].day;
            const bool oldest = dice.Chance(50);
            // Relies on history being oldest first: stopping at the first match gives the day's
            // oldest record, and scanning to the end leaves the last match, its newest.
            for (size_t i = 0; i < f.history.size(); ++i) {
                if (f.history[i].day != day) continue;
                index = i;
                if (oldest) break;
            }
        }
        f.history[index].status = 4;
    }
    const int alarms = f.alarms.empty() ? 0 : dice.Between(0, 2);
    for (int k = 0; k < alarms; ++k) {
        // One alarm in four hits the newest; the rest hit any index.
        const size_t index = dice.Chance(25) ? f.alarms.size() - 1
                                             : static_cast<size_t>(dice.Between(
                                                   0, static_cast<int>(f.alarms.size()) - 1));
        f.alarms[index].status = 4;
    }
}

}  // namespace

HxfFile RandomHistory(uint64_t seed, RandomShape shape) {
    Dice dice(seed);
    HxfFile f;
    // In 25 of 100 seeds numbering starts at 0; otherwise it starts at a drawn value.
    f.firstHistoryNumber = dice.Chance(25) ? 0 : static_cast<uint32_t>(dice.Between(1, 200000));
    f.firstAlarmNumber = dice.Chance(25) ? 0 : static_cast<uint32_t>(dice.Between(1, 90000));
    const bool unsetClock = shape.oddities && dice.Chance(10);
    // Days stop at 28 so the date is valid in every month; the year 2008 stands for a clock that
    // was never set.
    DateTime day{unsetClock ? 2008 : dice.Between(2010, 2026), dice.Between(1, 12),
                 dice.Between(1, 28)};

    // Alarms older than every history record.
    if (dice.Chance(15)) {
        // A Day 1..3 days before the first history day gets only alarms, so they are older than
        // every history record.
        const DateTime before = AddDays(day, -dice.Between(1, 3));
        f.Day(before.year, before.month, before.day);
        AddAlarms(f, dice, dice.Between(1, 2), shape.oddities);
    }

    const int days = dice.Between(1, 9);
    for (int d = 0; d < days; ++d) {
        DayMarks marks;
        if (shape.oddities) {
            // Both marks missing make a gap day between its neighbours.
            if (dice.Chance(12)) marks.first = false;
            if (dice.Chance(12)) marks.last = false;
        }
        f.Day(day.year, day.month, day.day, marks);
        // 1..12 records a day, followed by 0..4 alarms after them.
        for (int second : Times(dice, dice.Between(1, 12))) {
            AddRecord(f, dice, day, second, shape.oddities);
        }
        AddAlarms(f, dice, dice.Between(0, 4), shape.oddities);
        // Now and then a day passes without history; its alarms belong to no day.
        int step = dice.Chance(80) ? 1 : dice.Between(2, 4);
        // The day after gets a Day with alarms only; because step is at least 2, no history is
        // written on it.
        if (shape.oddities && step > 1 && dice.Chance(50)) {
            const DateTime empty = AddDays(day, 1);
            f.Day(empty.year, empty.month, empty.day);
            AddAlarms(f, dice, dice.Between(1, 2), true);
        }
        day = AddDays(day, step);
    }
    // Alarms at the same second as a history record.
    if (!f.alarms.empty() && !f.history.empty() && dice.Chance(30)) {
        // Only the first alarm on the chosen record's date that has no alarmWhen is tried, and it
        // takes that record's exact time.
        const HistoryRecordSpec& r = f.history[static_cast<size_t>(
            dice.Between(0, static_cast<int>(f.history.size()) - 1))];
        for (AlarmSpec& a : f.alarms) {
            if (a.when.year == r.when.year && a.when.month == r.when.month &&
                a.when.day == r.when.day && !a.alarmWhen) {
                const DateTime old = a.when;
                a.when = r.when;
                // Keep the alarms in clock order.
                bool ordered = true;
                // Every clock must be at least that of the alarm before it; if the move breaks
                // this, the old time is restored and no alarm shares the record's second.
                for (size_t i = 1; i < f.alarms.size(); ++i) {
                    if (ClockOf(f.alarms[i].when) < ClockOf(f.alarms[i - 1].when)) ordered = false;
                }
                if (!ordered) a.when = old;
                break;
            }
        }
    }
    // Runs last and is the only use of crcDamage, so one seed gives the same records with or
    // without damage, with only the statuses changed.
    if (shape.crcDamage) Damage(f, dice);
    return f;
}

}  // namespace hxf
