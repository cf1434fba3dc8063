/*
 * Builds the logbook table, one row per day with records, newest first. Readings go into eight
 * time-of-day columns chosen by LogbookColumn. Runs of days without records are folded into a
 * single EmptyRow. When the import has insulin, three more columns show the boluses, the
 * carbohydrates and the InsulinDay total. BothDevices is checked once, and meter readings carry a
 * mark only when controller readings are present too.
 */
#include "core/report/logbook.h"

#include <map>
#include <variant>

namespace vessilo::report {

using namespace open_data;

namespace {

// Each column's first hour; a column runs until the next start. Hours 0 to 5 are Night and 21 to
// 23 are Bedtime.
constexpr int kColumnStarts[kLogbookColumns] = {0, 6, 9, 11, 13, 16, 19, 21};
constexpr Text kColumnNames[kLogbookColumns] = {
    Text::Night,      Text::BeforeBreakfast, Text::AfterBreakfast, Text::BeforeLunch,
    Text::AfterLunch, Text::BeforeDinner,    Text::AfterDinner,    Text::Bedtime};

// The sign of a meter's reading on a page that also holds the controller's readings.
constexpr const char* kMeterSign = "<sup class=\"from-meter\">m</sup>";

bool FromMeter(const Datum& datum) {
    return datum.origin.log == "meter";
}

// Whether the period's readings come from both kinds of device, so each must say which.
bool BothDevices(const PeriodFigures& figures) {
    bool meter = false, controller = false;
    for (const Day& day : figures.days) {
        for (const Datum* datum : day.records) {
            if (!std::holds_alternative<Smbg>(datum->payload)) continue;
            (FromMeter(*datum) ? meter : controller) = true;
            if (meter && controller) return true;
        }
    }
    return false;
}

// A reading's mark: class for its colour, a sign for its range (so grey print keeps it).
std::string ReadingMark(const PageContext& page, const Smbg& reading) {
    // Indexed by BandOf's result, so the band must lie in 0 to kBands-1. The signs give grey print
    // the same distinction as the colours.
    static const char* const kClasses[kBands] = {"r-vlow", "r-low", "r-in", "r-high", "r-vhigh"};
    static const char* const kSigns[kBands] = {"\xE2\x96\xBC\xE2\x96\xBC", "\xE2\x96\xBC", "",
                                               "\xE2\x96\xB2", "\xE2\x96\xB2\xE2\x96\xB2"};
    const std::string value = GlucoseText(reading.value, page.unit, page.language);
    // Readings not counted in statistics show in parentheses with the "lg-off" class and no band
    // sign.
    if (!CountsInStatistics(reading)) {
        return "<span class=\"lg lg-off\" title=\"" + page.E(Text::NotCounted) + "\">(" + value + ")</span>";
    }
    const GlucoseBand band = BandOf(reading.value);
    return "<span class=\"lg " + std::string(kClasses[band]) + "\">" + kSigns[band] + value + "</span>";
}

std::string EmptyRow(const PageContext& page, int64_t first, int64_t last, bool withInsulin) {
    std::string dates = DateText(first);
    if (last != first) dates += " \xE2\x80\x93 " + DateText(last);
    // The span covers the date column, the eight slots and, with insulin, three more cells. First
    // 10, last 12 reads "3" days.
    return "<tr class=\"lg-empty\"><td>" + dates + "</td><td colspan=\"" +
           std::to_string(kLogbookColumns + (withInsulin ? 3 : 0)) + "\">" + std::to_string(last - first + 1) + " " +
           page.E(Text::DaysWithoutRecords) + "</td></tr>\n";
}

std::string DayRow(const PageContext& page, const Day& day, const InsulinDay& insulin,
                   bool withInsulin, bool markMeter) {
    std::string cells[kLogbookColumns];
    int boluses = 0, carbs = 0;
    double bolusUnits = 0;
    bool anyCarbs = false;
    for (const Datum* datum : day.records) {
        std::visit(PayloadVisitor{
                       [&](const Smbg& reading) {
                           // Several readings in one slot share the cell, separated by spaces, in
                           // the day's record order.
                           std::string& cell = cells[LogbookColumn(datum->deviceTime.hour)];
                           cell += (cell.empty() ? "" : " ") + ReadingMark(page, reading);
                           if (markMeter && FromMeter(*datum)) cell += kMeterSign;
                       },
                       [&](const Bolus& bolus) {
                           ++boluses;
                           bolusUnits += DeliveredBolus(bolus);
                       },
                       [&](const Food& food) {
                           carbs += food.carbohydrateGrams;
                           anyCarbs = true;
                       },
                       // The day's insulin total comes from the daily totals or the basal
                       // intervals (InsulinDay); events and calculator records have no column.
                       [](const Basal&) {}, [](const DailyTotal&) {}, [](const DeviceEvent&) {},
                       [](const open_data::Wizard&) {},
                   },
                   datum->payload);
    }
    std::string row = "<tr data-date=\"" + DateText(day.number) + "\"><td>" +
                      Escape(WeekdayName(Weekday(day.number), page.language)) + " " +
                      DateText(day.number) + "</td>";
    for (const std::string& cell : cells) row += "<td>" + cell + "</td>";
    if (!withInsulin) return row + "</tr>\n";
    // The bolus and carbohydrate cells stay empty when the day has none, rather than showing 0.
    row += "<td>" + (boluses > 0 ? std::to_string(boluses) + " / " + Fixed(bolusUnits, 1, page.language) : "") +
           "</td><td>" + (anyCarbs ? std::to_string(carbs) : "") + "</td><td class=\"lg-total\">";
    // The total comes from InsulinDay, not from the boluses counted above; an unknown total is
    // shown as such, never as 0.
    if (insulin.known) {
        row += Fixed(insulin.known->basal + insulin.known->bolus, 1, page.language);
    } else {
        row += "<span class=\"unknown\">? " + page.E(Text::NotKnown) + "</span>";
    }
    return row + "</td></tr>\n";
}

}  // namespace

// Returns the last column whose start is at or before the hour; 8 gives column 1 (6 to 8). An hour
// below 0 stays in column 0.
int LogbookColumn(int hour) {
    int column = 0;
    for (int i = 0; i < kLogbookColumns; ++i) {
        if (hour >= kColumnStarts[i]) column = i;
    }
    return column;
}

std::string Logbook(const PageContext& page, const PeriodFigures& figures) {
    std::string html = "<section id=\"logbook\"><h2>" + page.E(Text::Logbook) + " (" +
                       UnitName(page.unit) + ")</h2>\n<p class=\"note\">" + page.E(Text::SlotRule) +
                       " \xE2\x96\xBC\xE2\x96\xBC " + page.E(Text::VeryLow) + ", \xE2\x96\xBC " +
                       page.E(Text::Low) + ", \xE2\x96\xB2 " + page.E(Text::High) +
                       ", \xE2\x96\xB2\xE2\x96\xB2 " + page.E(Text::VeryHigh) + ", ( ) " +
                       page.E(Text::NotCounted) + ".";
    // Decided once for the whole period, so every meter reading on the page is marked, or none is.
    const bool markMeter = BothDevices(figures);
    if (markMeter) html += std::string(" ") + kMeterSign + " " + page.E(Text::FromMeter) + ".";
    html += "</p>\n<table class=\"logbook\"><thead><tr><th scope=\"col\">" + page.E(Text::Date) +
            "</th>";
    for (Text name : kColumnNames) html += "<th scope=\"col\">" + page.E(name) + "</th>";
    // An import without insulin (a meter) has readings alone.
    const bool withInsulin = figures.hasInsulin;
    if (withInsulin) {
        html += "<th scope=\"col\">" + page.E(Text::Boluses) + " (n / U)</th><th scope=\"col\">" +
                page.E(Text::Carbohydrates) + " (g)</th><th scope=\"col\">" +
                page.E(Text::InsulinPerDay) + " (U)</th>";
    }
    html += "</tr></thead><tbody>\n";
    // Newest first, as the day charts.
    int64_t expected = figures.period.last;
    // Indexed by day.number minus period.first, so it must hold one entry per period day starting
    // at period.first.
    const auto& insulinDays = figures.insulin.days;
    // Walks backwards; expected is the newest day not yet written.
    for (size_t i = figures.days.size(); i-- > 0;) {
        const Day& day = figures.days[i];
        if (day.records.empty()) continue;  // basal that only continues: folded with the gap
        // With period 1 to 10 and records on days 10 and 7: day 10 writes nothing extra; day 7
        // writes EmptyRow(8, 9); the end writes EmptyRow(1, 6).
        if (day.number < expected) html += EmptyRow(page, day.number + 1, expected, withInsulin);
        html += DayRow(page, day, insulinDays[static_cast<size_t>(day.number - figures.period.first)],
                       withInsulin, markMeter);
        expected = day.number - 1;
    }
    // The check on Empty keeps an empty period from producing a gap row.
    if (!figures.period.Empty() && expected >= figures.period.first) {
        html += EmptyRow(page, figures.period.first, expected, withInsulin);
    }
    return html + "</tbody></table></section>\n";
}

}  // namespace vessilo::report
