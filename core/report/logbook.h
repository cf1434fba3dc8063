#pragma once
// The logbook: one row per day of the period, readings in columns by time of day, each
// marked by its range, with the day's boluses, carbohydrates and insulin total. A run of
// days without records is one row. It is also the data table of the insulin trend chart.

#include <string>

#include "core/report/clinic_figures.h"
#include "core/report/page_parts.h"

namespace vessilo::report {

// The column a time of day falls in: 0 night (00-06), 1 before breakfast (06-09), 2 after
// breakfast (09-11), 3 before lunch (11-13), 4 after lunch (13-16), 5 before dinner
// (16-19), 6 after dinner (19-21), 7 bedtime (21-24).
inline constexpr int kLogbookColumns = 8;
int LogbookColumn(int hour);

std::string Logbook(const PageContext& page, const PeriodFigures& figures);

}  // namespace vessilo::report
