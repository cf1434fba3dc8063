// The documented rule for a day's basal from the export, against the device's own summary:
// each alarm that ends a rate for one and not for the other gives exactly the difference the
// rule predicts (the rate over the stretch from the alarm to the next end both share).

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "core/importers/history/controller_records.h"
#include "tests/open_data/library_lines.h"

namespace {

using namespace vessilo::open_data;

using opendata_test::Hundredths;

int64_t DayOf(const DeviceTime& t) { return CivilSeconds({t.year, t.month, t.day}) / 86400; }

// The export's basal of each day by the rule (rate × duration, split at midnight), in
// hundredths of a unit, and the device's summary of that day.
struct Basals {
    std::map<int64_t, int64_t> fromExport, fromDevice;
};

Basals DailyBasals(const Document& document) {
    std::map<int64_t, int64_t> rateSeconds;
    Basals basals;
    for (const Datum& d : document.data) {
        if (const auto* b = std::get_if<Basal>(&d.payload)) {
            int64_t at = CivilSeconds(d.deviceTime);
            int64_t left = b->durationMs.value_or(0) / 1000;
            while (left > 0) {
                const int64_t inDay = std::min(left, 86400 - at % 86400);
                rateSeconds[at / 86400] += Hundredths(b->rate) * inDay;
                at += inDay;
                left -= inDay;
            }
        } else if (const auto* t = std::get_if<DailyTotal>(&d.payload)) {
            if (t->basal) basals.fromDevice[DayOf(t->date)] = Hundredths(t->basal);
        }
    }
    // The device's arithmetic: whole hundredths, then to 0.05 U.
    for (const auto& [day, value] : rateSeconds) basals.fromExport[day] = (value / 3600 + 2) / 5 * 5;
    return basals;
}

TEST(DailyBasalRule, AlarmsThatEndARateForOnlyOneSideExplainTheDifference) {
    // A 1.00 U/h rate all day, an alarm-log alarm at 12:00, the next rate at 18:00: the
    // export's day differs from the device's by the six hours between (in hundredths).
    const struct {
        const char* name;
        int16_t alarmType;
        int64_t difference;  // export minus device
    } cases[] = {
        {"AlrmHAZ_REMOTE", 13, -600},        {"AlrmEXP_WARNING", 37, -600},
        {"AlrmHAZ_ZEV_AUTO_OFF", 39, -600},  {"AlrmHAZ_PUMP_FAIL", 11, -600},
        {"AlrmHAZ_PUMP_ACTIVATE", 18, 600},  {"no alarm (control)", 0, 0},
    };
    for (const auto& c : cases) {
        hxf::HxfFile file;
        file.Day(2026, 3, 10);
        file.Basal("00:00", 100);
        file.Basal("18:00", 100);
        if (c.alarmType != 0) file.Alarm("12:00", c.alarmType);
        file.Day(2026, 3, 11);
        file.Basal("00:00", 100);
        file.Glucose("06:00", 120);
        const Document document =
            opendata_test::ControllerDocument(opendata_test::LibraryText(file.Build()));
        const Basals basals = DailyBasals(document);
        const int64_t day = DayOf({2026, 3, 10});
        ASSERT_TRUE(basals.fromDevice.count(day)) << c.name;
        EXPECT_EQ(basals.fromExport.at(day) - basals.fromDevice.at(day), c.difference) << c.name;
    }
}

}  // namespace
