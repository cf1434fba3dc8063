#pragma once
// What the report shows, worked out once from the records: the days with their records and
// basal segments, the device's target range, which readings count, and the daily insulin. Times are device clock readings in seconds (CivilSeconds); a day is a device date.

#include <cstdint>
#include <optional>
#include <vector>

#include "core/open_data/open_data_model.h"

namespace vessilo::report {

inline constexpr int64_t kSecondsPerDay = 86400;

// The standard range where the device names none, and the fixed hypoglycaemia levels.
inline constexpr int kStandardLow = 70;
inline constexpr int kStandardHigh = 180;
inline constexpr int kHypoLevel1 = 70;
inline constexpr int kHypoLevel2 = 54;

struct BasalSegment {
    int64_t start = 0, end = 0;  // device seconds, end exclusive
    const open_data::Datum* datum = nullptr;
    open_data::Basal::Delivery delivery = open_data::Basal::Delivery::Scheduled;
    // U/h in force: the rate, or a temporary percentage of the scheduled rate before it;
    // empty when the data do not give it.
    std::optional<double> rate;
};

struct Day {
    int64_t number = 0;                            // days since 1970-01-01 of the device date
    std::vector<const open_data::Datum*> records;  // of this date, oldest first
    std::vector<BasalSegment> basal;               // clipped to this day, in order
};

// Every day from the oldest to the newest dated record, oldest first, days without records
// included (empty). Basal intervals are cut at midnight; none reaches past the last day.
std::vector<Day> SplitIntoDays(const open_data::Document& document);
// The same, only the days from `first` to `last` (day numbers): a short period of a long
// import costs no more than its own days.
std::vector<Day> SplitIntoDays(const open_data::Document& document, int64_t first, int64_t last);

struct TargetRange {
    int low = kStandardLow, high = kStandardHigh;  // mg/dL, both inside the range
    bool fromDevice = false;
};

// The device's glucose goal (settings BG_GOAL_LOW and BG_GOAL_UP) when both are whole
// numbers with low < high; else the standard range.
TargetRange FindTargetRange(const open_data::Document& document);

// Readings that count: not control solution, not excluded from statistics, not deleted.
bool CountsInStatistics(const open_data::Smbg& reading);

struct DayInsulin {
    int64_t day = 0;
    double basal = 0, bolus = 0;  // U
    bool fromSummary = false;
};

struct InsulinSummary {
    std::vector<DayInsulin> days;  // the days counted, oldest first
    int summaryDays = 0, computedDays = 0;
    double basal = 0, bolus = 0, total = 0;  // U per day, averaged over `days`
};

// Per day: the device's daily summary where it is complete (basal and bolus given, not in
// progress, no error); otherwise computed from the records when the day's basal segments
// cover all 24 hours with known rates (boluses summed as delivered). Other days are left out.
InsulinSummary SummariseInsulin(const open_data::Document& document, const std::vector<Day>& days);

// Value of a decimal as a double, for sums and scales.
double ToDouble(const open_data::Decimal& value);

// A bolus as delivered: normal plus extended, or the recorded total.
double DeliveredBolus(const open_data::Bolus& bolus);

}  // namespace vessilo::report
