#pragma once
// Inline SVG charts: one day on a 24-hour axis (glucose over the target range, events,
// boluses, basal as steps) and a basal schedule as a small step chart. The frame every day
// chart shares (grid, target band, axes) is drawn once and reused, which keeps a year's page
// small.

#include <string>
#include <vector>

#include "core/open_data/open_data_model.h"
#include "core/report/glucose_units.h"
#include "core/report/report_figures.h"

namespace vessilo::report {

struct ChartScale {
    int glucoseMax = 400;   // mg/dL at the top; higher readings sit on the edge
    double basalMax = 1.0;  // U/h at the top of the basal panel
    // False when the import holds no insulin records (a meter): glucose alone, no empty
    // bolus and basal panels.
    bool insulin = true;
    GlucoseUnit unit = GlucoseUnit::MgDl;  // of the axis and the marks' texts
};

// The largest basal rate of the import, rounded up to a half unit (at least 1 U/h), and
// whether it has insulin records at all.
ChartScale ScaleFor(const std::vector<Day>& days);

// Patterns and the shared frame, to be placed once in the page before any day chart.
std::string ChartDefinitions(const ChartScale& scale, const TargetRange& range, int language);

// The day's chart; `id` makes its title and description addressable; `description` is the
// text alternative (already plain text, escaped here).
std::string DayChart(const Day& day, const ChartScale& scale, const TargetRange& range,
                     const std::string& id, const std::string& description, int language);

// A schedule's 24 hours as a small step chart.
std::string ScheduleChart(const std::vector<open_data::ScheduleEntry>& entries,
                          const std::string& title, int language);

}  // namespace vessilo::report
