/*
 * Builds a pseudo-random controller history from a seed, so one seed gives the same file again on
 * one standard library. Every value comes from a single mt19937 stream, so adding or moving any
 * pick call changes every later value. Days follow each other from a random date. Each day gets an
 * optional midnight rate and then timed records of random kinds. RandomOptions can narrow the
 * kinds, mark records as damaged or append a closing day.
 */
#pragma once
// Varied controller history files for the open-data properties: every kind of record the
// controller writes, at random, over a few weeks; optionally with damaged records.

#include <cstdio>
#include <random>
#include <string>

#include "tests/equipment/hxf_builder/hxf_builder.h"

namespace opendata_test {

struct RandomOptions {
    bool faults = false;  // some records fail their CRC check
    // Only what the device's daily summary and the export count alike: every day opens
    // with a basal rate at midnight; boluses, readings, food, suspend and resume between.
    bool summaryComparable = false;
    // Number of consecutive days generated. With a first day of at most 19, the default 8 days
    // plus the closing day end by day 27, a date every month has.
    int days = 8;
    // A last day that opens with a rate of 0, so the day before it is complete.
    bool closingDay = false;
};

// Turns seconds since midnight into HH:MM:SS; 3725 gives 01:02:05. The only caller keeps seconds
// below 86399, so eight characters fit the buffer.
inline std::string ClockText(int seconds) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", seconds / 3600, seconds / 60 % 60,
                  seconds % 60);
    return text;
}

inline hxf::HxfFile RandomHistory(unsigned seed, const RandomOptions& options = {}) {
    std::mt19937 random(seed);
    auto pick = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    hxf::HxfFile file;
    file.firstHistoryNumber = static_cast<uint32_t>(pick(0, 5000));
    file.firstAlarmNumber = static_cast<uint32_t>(pick(0, 500));
    int year = 2025, month = pick(1, 12), day = pick(1, 19);
    for (int d = 0; d < options.days; ++d) {
        file.Day(year, month, day + d);
        int clock = 0;
        // Summary-comparable days always open with the midnight rate; otherwise one day in three
        // does (pick(0, 2) == 0).
        if (options.summaryComparable || pick(0, 2) == 0) {
            file.Basal("00:00:00", pick(0, 40) * 5);
            // Later records come after the midnight rate: the first step adds at least 60 more
            // seconds, so nothing lands before 00:02:00.
            clock = 60;
        }
        const int records = pick(2, 14);
        for (int r = 0; r < records && clock < 86000; ++r) {
            // A step is 60 to 86000 / records seconds, so with 14 records a step is at most 6142
            // seconds. The break below ends the day before 23:59:59.
            clock += pick(60, 86000 / records);
            if (clock >= 86399) break;
            const std::string at = ClockText(clock);
            // Kinds 0 to 6 are the ones the summaryComparable comment lists. The full range adds
            // the other record kinds, and 16 falls to the occlusion default.
            const int kind = options.summaryComparable ? pick(0, 6) : pick(0, 16);
            hxf::HistoryRecordSpec* made = nullptr;
            switch (kind) {
                case 0: made = &file.Bolus(at, pick(5, 1500)); break;
                case 1: made = &file.Glucose(at, static_cast<int16_t>(pick(-3, 500)), pick(0, 1) ? "Before Meal" : "", pick(0, 4) ? "" : "Control", static_cast<uint8_t>(pick(0, 3) == 0 ? 1 : 0)); break;
                case 2: made = &file.Carbs(at, static_cast<int16_t>(pick(0, 120))); break;
                case 3: made = &file.Basal(at, pick(0, 60) * 5); break;
                case 4: {
                    hxf::Calculation c;
                    c.glucose = static_cast<int16_t>(pick(0, 3) ? pick(60, 300) : -1);
                    c.carbs = static_cast<int16_t>(pick(0, 3) ? pick(0, 90) : -1);
                    c.mealBolus = pick(0, 900);
                    c.correctionBolus = pick(-100, 300);
                    c.correctionIob = pick(0, 100);
                    c.mealIob = pick(0, 100);
                    made = &file.CalculatedBolus(at, c, pick(5, 1200));
                    break;
                }
                case 5: made = &file.Record(at, hxf::kSuspend); break;
                case 6: made = &file.Record(at, hxf::kResume); break;
                case 7: made = &file.Bolus(at, pick(5, 900), static_cast<int16_t>(pick(15, 240))); break;
                case 8: made = &file.Bolus(at, pick(5, 900), static_cast<int16_t>(pick(15, 240)), static_cast<int16_t>(pick(1, 60))); break;
                case 9: made = &file.Basal(at, pick(0, 60) * 5, static_cast<uint16_t>(pick(30, 600))); break;
                case 10: made = &file.Basal(at, pick(1, 60) * 5, static_cast<uint16_t>(pick(30, 600)), static_cast<int16_t>(pick(-90, 150))); break;
                // Alarm's result is not kept, so made stays null and this record is never marked
                // damaged.
                case 11: file.Alarm(at, static_cast<int16_t>(pick(0, 58))); break;
                case 12: made = &file.Record(at, hxf::kAlarm, hxf::AlarmDetails(hxf::DateTime{year, month, day + d, clock / 3600, clock / 60 % 60, clock % 60}, static_cast<int16_t>(pick(0, 58)))); break;
                case 13: made = &file.Record(at, hxf::kTermBolus, hxf::TermBolusDetails(pick(0, 300), static_cast<int16_t>(pick(0, 60)))); break;
                case 14: made = &file.Record(at, hxf::kTermBasal, hxf::TermBasalDetails(static_cast<int16_t>(pick(0, 120)))); break;
                case 15: made = &file.Record(at, pick(0, 1) ? hxf::kActivate : hxf::kDeactivate); break;
                default: made = &file.Record(at, hxf::kOcclusion); break;
            }
            // With faults on, about one record in 13 that was kept gets status 4.
            if (made != nullptr && options.faults && pick(0, 12) == 0) made->status = 4;
        }
    }
    // The closing day follows the last generated day, at day + days, and holds only a zero rate at
    // midnight.
    if (options.closingDay) file.Day(year, month, day + options.days).Basal("00:00:00", 0);
    return file;
}

}  // namespace opendata_test
