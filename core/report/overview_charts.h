#pragma once
// The charts of the report's first page, inline SVG: the share of readings per range as one
// stacked bar, every reading of the period by time of day with its median and middle half
// per slot, and each day's insulin total over the period. Each carries its text alternative;
// its figures are in the tables beside it.

#include <string>

#include "core/report/clinic_figures.h"
#include "core/report/glucose_units.h"

namespace vessilo::report {

// A horizontal bar of the five ranges, each part patterned as well as coloured.
std::string RangeBar(const GlucoseStatistics& glucose, const std::string& description);

// Every counted reading at its time of day over 24 hours, the interquartile band and the
// median per slot; the consensus range shaded. Axis in `unit`.
std::string TimeOfDayChart(const PeriodFigures& figures, GlucoseUnit unit,
                           const std::string& description, int language);

// Basal and bolus of each day stacked; a day whose total is not known is marked "?", never
// drawn as zero. Long periods are drawn as means of several days per bar.
std::string InsulinTrendChart(const PeriodInsulin& insulin, const std::string& description,
                              int language);

// Days per bar of the trend chart for a period of that many days (1 up to 92 days).
int64_t DaysPerTrendBar(int64_t periodDays);

}  // namespace vessilo::report
