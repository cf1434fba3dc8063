// Values that hold when the device clock is set: basal durations by the controller's running
// clock, each move of the device clock found (explained by a record or listed as a problem),
// and percent rates that keep the rate in force. Built files through the real library.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "core/importers/history/controller_records.h"
#include "core/open_data/json_writer.h"
#include "core/open_data/time_zone.h"
#include "tests/open_data/library_lines.h"

namespace {

using namespace vessilo::open_data;

Document Read(const hxf::HxfFile& file) {
    return opendata_test::ControllerDocument(opendata_test::LibraryText(file.Build()));
}

int32_t Clock(int hour, int minute, int day = 10) {
    return hxf::ClockOf({2026, 3, day, hour, minute, 0});
}

template <typename T>
std::vector<std::pair<const Datum*, const T*>> All(const Document& document) {
    std::vector<std::pair<const Datum*, const T*>> found;
    for (const Datum& d : document.data) {
        if (const auto* p = std::get_if<T>(&d.payload)) found.push_back({&d, p});
    }
    return found;
}

std::vector<const DeviceEvent*> TimeChanges(const Document& document) {
    std::vector<const DeviceEvent*> found;
    for (const auto& [datum, event] : All<DeviceEvent>(document)) {
        if (event->kind == DeviceEvent::Kind::TimeChange) found.push_back(event);
    }
    return found;
}

int ClockProblems(const Document& document) {
    int count = 0;
    for (const Problem& p : document.problems) {
        if (p.reason.find("device clock moved") != std::string::npos) ++count;
    }
    return count;
}

// A rate at 10:00, the clock moved at 11:00 (by a time-change record or silently), a second
// rate half an hour of running clock later, and the download at 12:00 of running clock.
TEST(ClockValues, DurationsFollowTheRunningClockWhereverTheClockIsSet) {
    const struct {
        const char* what;
        int shiftMinutes;
        bool recorded;
    } cases[] = {
        {"set back an hour", -60, true},     {"set forward an hour", 60, true},
        {"set back, no record", -60, false}, {"set forward 30 min, no record", 30, false},
        {"set back a day", -24 * 60, true},  {"not set", 0, true},
    };
    for (const auto& c : cases) {
        hxf::HxfFile file;
        file.Day(2026, 3, 10);
        file.Basal("10:00", 100);
        if (c.recorded) {
            const int newMinutes = 11 * 60 + c.shiftMinutes;
            const int hour = ((newMinutes / 60) % 24 + 24) % 24, minute = ((newMinutes % 60) + 60) % 60;
            file.Record("11:00", hxf::kTimeAdj, hxf::TimeAdjustDetails(hour, minute));
        }
        // Device times after the move, in the new clock.
        const auto at = [&](int hour, int minute) {
            const int64_t seconds = int64_t{Clock(hour, minute)} + c.shiftMinutes * 60;
            const int64_t days = seconds / 86400 - (hxf::ClockOf({2026, 3, 10, 0, 0, 0}) / 86400);
            file.Day(2026, 3, static_cast<int>(10 + days));
            char text[16];
            std::snprintf(text, sizeof text, "%02d:%02d", static_cast<int>(seconds / 3600 % 24),
                          static_cast<int>(seconds / 60 % 60));
            return std::string(text);
        };
        file.Basal(at(11, 30), 250).elapsed = Clock(11, 30);
        file.Glucose(at(12, 0), 120).elapsed = Clock(12, 0);
        const Document document = Read(file);

        const auto basals = All<Basal>(document);
        ASSERT_EQ(basals.size(), 2u) << c.what;
        std::map<int64_t, int64_t> byRate;  // hundredths of U/h to duration
        for (const auto& [datum, basal] : basals) byRate[basal->rate->units] = *basal->durationMs;
        EXPECT_EQ(byRate[100], 90 * 60000) << c.what;
        EXPECT_EQ(byRate[250], 30 * 60000) << c.what;

        const auto changes = TimeChanges(document);
        ASSERT_EQ(changes.size(), c.recorded ? 1u : 0u) << c.what;
        if (c.recorded) {
            EXPECT_EQ(changes[0]->shiftSeconds.value_or(0), c.shiftMinutes * 60) << c.what;
            EXPECT_EQ(changes[0]->shiftSeconds.has_value(), c.shiftMinutes != 0) << c.what;
        }
        EXPECT_EQ(ClockProblems(document), c.recorded || c.shiftMinutes == 0 ? 0 : 1) << c.what;
        // The JSON lists every move, the ones no record explains included, with its shift.
        const std::string json = WriteJson(document);
        if (c.shiftMinutes == 0) {
            EXPECT_EQ(json.find("\"clockChanges\""), std::string::npos) << c.what;
        } else {
            const std::string entry = "\"shift\":" + std::to_string(c.shiftMinutes * 60000) +
                                      ",\"recorded\":" + (c.recorded ? "true" : "false") + "}";
            EXPECT_NE(json.find("\"clockChanges\":["), std::string::npos) << c.what;
            EXPECT_NE(json.find(entry), std::string::npos) << c.what << "\n" << json;
        }
    }
}

// Central European time: +1 h, +2 h from 2025-03-30 01:00Z to 2025-10-26 01:00Z.
class CentralEurope : public ZoneRule {
  public:
    int OffsetAtUtc(int64_t utc) const override {
        const int64_t start = CivilSeconds({2025, 3, 30, 1, 0, 0});
        const int64_t end = CivilSeconds({2025, 10, 26, 1, 0, 0});
        return utc >= start && utc < end ? 120 : 60;
    }
};

// With a zone, a change is marked as the zone's daylight-saving change when the zone moves
// its clocks by the same shift there; a fixed offset never does.
TEST(ClockValues, ZoneSaysWhetherItsRuleExplainsTheShift) {
    const struct {
        int month, day;
        const char *before, *change, *after;
        int afterHour, afterMinute;  // by the running clock
        bool daylightSaving;
    } cases[] = {
        {3, 30, "01:50", "01:59", "03:05", 2, 5, true},     // spring forward
        {10, 26, "02:50", "02:59", "02:05", 3, 5, true},    // autumn back
        {6, 10, "12:50", "12:59", "14:05", 13, 5, false},   // an hour forward in June
        {10, 26, "02:50", "02:59", "03:35", 3, 5, false},   // half an hour on the autumn day
    };
    for (const auto& c : cases) {
        hxf::HxfFile file;
        file.Day(2025, c.month, c.day);
        file.Glucose(c.before, 100);
        file.Record(c.change, hxf::kTimeAdj, hxf::TimeAdjustDetails(3, 0));
        file.Glucose(c.after, 101).elapsed =
            hxf::ClockOf({2025, c.month, c.day, c.afterHour, c.afterMinute, 0});
        for (bool fixed : {false, true}) {
            Document document = Read(file);
            if (fixed) {
                PlaceDocument(FixedOffsetZone(60), document);
            } else {
                PlaceDocument(CentralEurope(), document);
            }
            const auto changes = TimeChanges(document);
            ASSERT_EQ(changes.size(), 1u);
            ASSERT_TRUE(changes[0]->zoneShift) << c.after;
            EXPECT_EQ(*changes[0]->zoneShift, c.daylightSaving && !fixed) << c.after;
            EXPECT_EQ(ClockProblems(document), 0) << c.after;
        }
    }
}

// Over many generated histories with the clock set back and forward at random: every
// duration is non-negative, and the rates of a covered stretch add up, by the running clock,
// to the stretch itself.
TEST(ClockValues, DurationsTileTheRunningClockOverGeneratedFiles) {
    std::mt19937 random(2501);
    for (int run = 0; run < 40; ++run) {
        hxf::HxfFile file;
        int32_t running = Clock(12, 0);
        int64_t shift = 0;  // device clock minus running clock, from the start
        const int records = 20 + static_cast<int>(random() % 60);
        int32_t firstBasal = -1;
        for (int i = 0; i < records; ++i) {
            running += static_cast<int32_t>(60 + random() % 7200);
            const int64_t device = running + shift;
            const int64_t days = device / 86400 - Clock(0, 0) / 86400;
            file.Day(2026, 3, static_cast<int>(10 + days));
            char text[16];
            std::snprintf(text, sizeof text, "%02d:%02d:%02d", static_cast<int>(device / 3600 % 24),
                          static_cast<int>(device / 60 % 60), static_cast<int>(device % 60));
            hxf::HistoryRecordSpec* added = nullptr;
            switch (random() % 4) {
                case 0: added = &file.Glucose(text, 120); break;
                case 1:
                    added = &file.Record(text, hxf::kSuspend);
                    if (firstBasal < 0) firstBasal = running;
                    break;
                default:
                    added = &file.Basal(text, static_cast<int32_t>(random() % 300));
                    if (firstBasal < 0) firstBasal = running;
            }
            added->elapsed = running;
            // Now and then the clock is set, by up to two hours either way.
            if (random() % 8 == 0) {
                shift = std::clamp<int64_t>(shift + (static_cast<int64_t>(random() % 9) - 4) * 1800,
                                            -4 * 3600, 4 * 3600);
            }
        }
        const Document document = Read(file);
        int64_t total = 0;
        for (const auto& [datum, basal] : All<Basal>(document)) {
            ASSERT_TRUE(basal->durationMs) << run;
            EXPECT_GE(*basal->durationMs, 0) << run;
            total += *basal->durationMs;
        }
        if (firstBasal >= 0) {
            EXPECT_EQ(total, int64_t{running - firstBasal} * 1000) << run;
        }
    }
}

TEST(ClockValues, PercentRatesKeepTheRateInForce) {
    hxf::HxfFile file;
    file.Day(2026, 3, 10);
    file.Basal("10:00", 75, 60, 50);
    file.Glucose("12:00", 120);
    const Document document = Read(file);  // the pointers below point into it
    const auto basals = All<Basal>(document);
    ASSERT_EQ(basals.size(), 1u);
    const Basal& basal = *basals[0].second;
    ASSERT_TRUE(basal.percent && basal.rate);
    EXPECT_EQ(basal.percent->units, 50);
    EXPECT_EQ(basal.rate->units, 75);
}

}  // namespace
