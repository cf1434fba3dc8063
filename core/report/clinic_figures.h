#pragma once
// The figures of the report's first page, over the days of one period: how complete the
// data are, the glucose statistics with the consensus ranges, the day by time of day, and
// insulin per day. All glucose figures are worked out in mg/dL, as stored; the page shows
// them in its unit.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/open_data/open_data_model.h"
#include "core/report/report_figures.h"
#include "core/report/report_period.h"

namespace vessilo::report {

// The consensus ranges: below 54, 54-69, 70-180, 181-250, above 250 mg/dL.
enum GlucoseBand { kVeryLow, kLow, kInRange, kHigh, kVeryHigh, kBands };
inline constexpr int kBandEdges[kBands - 1] = {54, 70, 181, 251};  // lowest value of the next
GlucoseBand BandOf(int mgdl);

struct Sufficiency {
    int64_t periodDays = 0;
    int daysWithData = 0;       // days of the period with any record
    double readingsPerDay = 0;  // counted readings over the period's days
    int daysUnder4 = 0;         // days of the period with fewer than 4 counted readings
    double bolusesPerDay = 0, carbEntriesPerDay = 0;
    int reservoirChanges = 0;
};

// Counted readings: mean, standard deviation (sample, n - 1), coefficient of variation.
struct GlucoseStatistics {
    int count = 0, notCounted = 0;
    double mean = 0;
    std::optional<double> sd, cv;  // cv in %; none with fewer than two readings
    std::array<int, kBands> bands{};
    int deviceBelow = 0, deviceWithin = 0, deviceAbove = 0;  // against the device's own goal
    int under70 = 0, under54 = 0;
    double under70PerWeek = 0, under54PerWeek = 0;  // over the period's days
};

// One slot of the day (two hours): the counted readings whose time of day falls in it.
struct TimeSlot {
    int firstHour = 0;  // 0, 2, ... 22
    std::vector<int> values;  // mg/dL, sorted
    double mean = 0;
    std::optional<double> sd;
    double median = 0, q25 = 0, q75 = 0;  // linear between order statistics
    int below = 0, within = 0, above = 0;  // against 70-180
};
inline constexpr int kSlotHours = 2;
inline constexpr int kSlots = 24 / kSlotHours;

struct InsulinDay {
    int64_t day = 0;
    std::optional<DayInsulin> known;  // empty: not known
};

struct PeriodInsulin {
    std::vector<InsulinDay> days;  // every day of the period, oldest first
    InsulinSummary summary;        // over the known days
    double bolusesPerDay = 0, carbGramsPerDay = 0;  // over the period's days
};

struct PeriodFigures {
    Period period;
    std::vector<Day> days;  // the period's days that have records or basal, oldest first
    Sufficiency sufficiency;
    GlucoseStatistics glucose;
    std::array<TimeSlot, kSlots> slots;
    PeriodInsulin insulin;
    bool hasInsulin = false;  // any bolus or basal record in the whole import
};

// `deviceRange` is the device's own goal.
PeriodFigures FiguresFor(const open_data::Document& document, const Period& period,
                         const TargetRange& deviceRange);

// The q-quantile (0..1) of sorted values, linear between neighbours.
double Quantile(const std::vector<int>& sorted, double q);

}  // namespace vessilo::report
