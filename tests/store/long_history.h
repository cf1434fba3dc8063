#pragma once
// Long controller histories built with the HXF builder, and slices of them that keep the
// controller's record numbers: for the store's tests and benchmarks.

#include <cstdio>
#include <random>

#include "tests/equipment/hxf_builder/hxf_builder.h"

namespace store_history {

// `days` days from 2025-01-01: a scheduled rate at midnight, boluses, glucose, carbohydrates,
// now and then a temporary rate and an alarm; every record numbered explicitly, so that a
// slice keeps the numbers the controller gave. `firstNumber` starts the history log (a log
// reset starts it again).
inline hxf::HxfFile LongHistory(uint64_t seed, int days, int startDay = 0, uint32_t firstNumber = 1000) {
    std::mt19937_64 rng(seed);
    auto between = [&](int lo, int hi) { return lo + static_cast<int>(rng() % static_cast<uint64_t>(hi - lo + 1)); };
    hxf::HxfFile f;
    f.firstHistoryNumber = firstNumber;
    f.firstAlarmNumber = 300;
    static const int kMonth[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int year = 2025, month = 1, day = 1;
    auto next = [&] {
        if (++day > kMonth[month - 1] + (month == 2 && year % 4 == 0)) {
            day = 1;
            if (++month > 12) month = 1, ++year;
        }
    };
    for (int d = 0; d < startDay; ++d) next();
    for (int d = 0; d < days; ++d, next()) {
        f.Day(year, month, day);
        f.Basal("00:00", 60 + between(0, 40));
        for (int meal = 0; meal < 3; ++meal) {
            char time[8];
            std::snprintf(time, sizeof time, "%02d:%02d", 7 + meal * 5, between(0, 59));
            f.Glucose(time, static_cast<int16_t>(between(60, 250)), "Before Meal");
            f.Carbs(time, static_cast<int16_t>(between(10, 90)));
            f.Bolus(time, between(50, 900));
        }
        if (between(0, 3) == 0) f.Basal("18:30", 40, 90, 50);
        if (between(0, 4) == 0) f.Alarm("20:15", static_cast<int16_t>(between(1, 58)));
    }
    for (size_t i = 0; i < f.history.size(); ++i) f.history[i].number = f.HistoryNumber(i);
    for (size_t i = 0; i < f.alarms.size(); ++i) f.alarms[i].number = f.AlarmNumber(i);
    return f;
}

// The days [first, last] (day groups of `whole`, 0-based) with their alarms.
inline hxf::HxfFile Slice(const hxf::HxfFile& whole, int first, int last) {
    hxf::HxfFile part = whole;
    part.history.clear();
    part.alarms.clear();
    auto dayOf = [](const hxf::DateTime& t) { return t.year * 10000 + t.month * 100 + t.day; };
    int from = 0, to = 0;
    for (const auto& r : whole.history) {
        if (r.day == first && !from) from = dayOf(r.when);
        if (r.day == last) to = dayOf(r.when);
        if (r.day >= first && r.day <= last) part.history.push_back(r);
    }
    for (const auto& a : whole.alarms) {
        if (dayOf(a.when) >= from && dayOf(a.when) <= to) part.alarms.push_back(a);
    }
    return part;
}

}  // namespace store_history
