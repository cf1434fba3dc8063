/*
 * Builds the first page's charts as SVG text from figures computed elsewhere: a stacked bar of
 * range shares, a time-of-day scatter with per-slot quartile bands and medians, and stacked basal
 * and bolus bars over the period. Every chart starts through Open, which escapes the text
 * alternative into aria-label, and writes coordinates through Num, so no number carries more than
 * one decimal. The time-of-day chart maps hours and mg/dL through X and Y onto a fixed plot box,
 * while the trend chart scales to its own tallest bar. The functions share no state and can be
 * called in any order.
 */
#include "core/report/overview_charts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/report/html_text.h"
#include "core/report/report_texts.h"

namespace vessilo::report {

namespace {

std::string Num(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    std::string result = text;
    if (result.size() > 2 && result.compare(result.size() - 2, 2, ".0") == 0) result.resize(result.size() - 2);
    return result;
}

// Stretch turns off aspect-ratio preservation, so the drawing is scaled to fill its box in both
// directions; only RangeBar passes it.
std::string Open(const char* cls, const char* viewBox, const std::string& description,
                 bool stretch = false) {
    return std::string("<svg class=\"") + cls + "\" viewBox=\"" + viewBox +
           (stretch ? "\" preserveAspectRatio=\"none" : "") +
           "\" role=\"img\" aria-label=\"" + Escape(description) + "\">";
}

// Time-of-day chart geometry (viewBox 0 0 720 250).
constexpr double kLeft = 58, kRight = 684, kTop = 8, kBottom = 214;
constexpr double kTopMgDl = 400;

// Maps 0 to 24 hours onto the plot width: 12 h gives 58 + 626 * 0.5 = 371.
double X(double hours) {
    return kLeft + (kRight - kLeft) * hours / 24.0;
}
double Y(double mgdl) {
    return kBottom - (kBottom - kTop) * std::clamp(mgdl, 0.0, kTopMgDl) / kTopMgDl;
}

}  // namespace

// Rounds up so that no period needs more than 92 bars: 92 days give 1, 93 give 2, and 365 give
// (365 + 91) / 92 = 4, which is 92 bars; zero days still give 1.
int64_t DaysPerTrendBar(int64_t periodDays) {
    constexpr int64_t kMostBars = 92;
    return std::max<int64_t>(1, (periodDays + kMostBars - 1) / kMostBars);
}

std::string RangeBar(const GlucoseStatistics& glucose, const std::string& description) {
    static const char* const kClasses[kBands] = {"r-vlow", "r-low", "r-in", "r-high", "r-vhigh"};
    // Each range has a pattern of its own besides its colour, so a grey print keeps them apart.
    std::string svg = Open("range-bar", "0 0 600 28", description, true) +
        "<defs><pattern id=\"pat-vlow\" width=\"6\" height=\"6\" patternUnits=\"userSpaceOnUse\" "
        "patternTransform=\"rotate(45)\"><rect width=\"6\" height=\"6\" fill=\"#D55E00\"/>"
        "<rect width=\"3\" height=\"6\" fill=\"#8F2D00\"/></pattern>"
        "<pattern id=\"pat-low\" width=\"6\" height=\"6\" patternUnits=\"userSpaceOnUse\" "
        "patternTransform=\"rotate(45)\"><rect width=\"6\" height=\"6\" fill=\"#fff\"/>"
        "<rect width=\"3\" height=\"6\" fill=\"#D55E00\"/></pattern>"
        "<pattern id=\"pat-high\" width=\"5\" height=\"5\" patternUnits=\"userSpaceOnUse\">"
        "<rect width=\"5\" height=\"5\" fill=\"#E69F00\"/><circle cx=\"2.5\" cy=\"2.5\" r=\"1.1\" "
        "fill=\"#7a5400\"/></pattern>"
        "<pattern id=\"pat-vhigh\" width=\"5\" height=\"5\" patternUnits=\"userSpaceOnUse\">"
        "<rect width=\"5\" height=\"5\" fill=\"#E69F00\"/><rect width=\"2\" height=\"5\" "
        "fill=\"#7a5400\"/></pattern></defs>";
    // With no readings the bar stays empty, which also keeps the width division below from
    // dividing by zero.
    if (glucose.count == 0) return svg + "</svg>";
    double x = 0;
    for (int band = 0; band < kBands; ++band) {
        // A band's width is its share of the 600-unit bar: 150 of 200 readings give 450.
        const double width = 600.0 * glucose.bands[band] / glucose.count;
        // An empty band draws nothing but still advances x by zero, so the drawn parts sit back to
        // back in band order, from very low to very high.
        if (width > 0) {
            svg += "<rect class=\"" + std::string(kClasses[band]) + "\" x=\"" + Num(x) +
                   "\" y=\"0\" width=\"" + Num(width) + "\" height=\"28\"/>";
        }
        x += width;
    }
    return svg + "</svg>";
}

std::string TimeOfDayChart(const PeriodFigures& figures, GlucoseUnit unit,
                           const std::string& description, int language) {
    // The consensus target band is drawn first, so grid lines, marks and medians lie over it.
    std::string svg = Open("tod-chart", "0 0 720 250", description);
    svg += "<rect class=\"target\" x=\"" + Num(kLeft) + "\" y=\"" + Num(Y(kStandardHigh)) +
           "\" width=\"" + Num(kRight - kLeft) + "\" height=\"" +
           Num(Y(kStandardLow) - Y(kStandardHigh)) + "\"/>";
    // Grid lines at the range edges and at round values of the unit.
    std::vector<double> ticks;
    // For mmol/L the ticks fall every 5 mmol/L and are converted back to mg/dL because Y works in
    // mg/dL; the loop stops at the last multiple not above 400 mg/dL.
    if (unit == GlucoseUnit::MmolL) {
        for (int mmol = 0; mmol * kMgDlPerMmolL <= kTopMgDl; mmol += 5) ticks.push_back(mmol * kMgDlPerMmolL);
    } else {
        for (int mgdl = 0; mgdl <= kTopMgDl; mgdl += 100) ticks.push_back(mgdl);
    }
    for (double tick : ticks) {
        svg += "<line class=\"grid\" x1=\"" + Num(kLeft) + "\" y1=\"" + Num(Y(tick)) + "\" x2=\"" +
               Num(kRight) + "\" y2=\"" + Num(Y(tick)) + "\"/><text class=\"ax\" x=\"" +
               Num(kLeft - 4) + "\" y=\"" + Num(Y(tick) + 4) + "\" text-anchor=\"end\">" +
               GlucoseText(tick, unit, language) + "</text>";
    }
    // The range edges are labelled just right of kRight, away from the tick labels on the left.
    for (int edge : {kStandardLow, kStandardHigh}) {
        svg += "<text class=\"ax tg\" x=\"" + Num(kRight + 2) + "\" y=\"" + Num(Y(edge) + 4) +
               "\">" + GlucoseText(edge, unit, language) + "</text>";
    }
    // Nine vertical lines every three hours, from 00:00 to 24:00 inclusive, with hours below 10
    // zero-padded.
    for (int hour = 0; hour <= 24; hour += 3) {
        svg += "<line class=\"grid\" x1=\"" + Num(X(hour)) + "\" y1=\"" + Num(kTop) + "\" x2=\"" +
               Num(X(hour)) + "\" y2=\"" + Num(kBottom) + "\"/><text class=\"ax\" x=\"" +
               Num(X(hour)) + "\" y=\"" + Num(kBottom + 14) + "\" text-anchor=\"middle\">" +
               (hour < 10 ? "0" : "") + std::to_string(hour) + ":00</text>";
    }
    svg += "<text class=\"ax\" x=\"" + Num((kLeft + kRight) / 2) + "\" y=\"" + Num(kBottom + 30) +
           "\" text-anchor=\"middle\">" + Escape(Tr(Text::TimeOfDay, language)) + "</text>";
    svg += "<text class=\"ax\" transform=\"translate(12 " + Num((kTop + kBottom) / 2) +
           ") rotate(-90)\" text-anchor=\"middle\">" + UnitName(unit) + "</text>";
    // The middle half per slot as a band, the median as a line over it.
    std::string band, median;
    for (const TimeSlot& slot : figures.slots) {
        if (slot.values.empty()) continue;
        // Each slot covers its hours on the X axis, inset by 2 units on both sides so neighbouring
        // bands keep a gap.
        const double x0 = X(slot.firstHour) + 2, x1 = X(slot.firstHour + kSlotHours) - 2;
        // The band runs from the upper quartile down to the lower one; the minimum height of 1
        // keeps a slot with equal quartiles visible.
        band += "<rect class=\"iqr\" x=\"" + Num(x0) + "\" y=\"" + Num(Y(slot.q75)) +
                "\" width=\"" + Num(x1 - x0) + "\" height=\"" +
                Num(std::max(Y(slot.q25) - Y(slot.q75), 1.0)) + "\"/>";
        median += "<line class=\"median\" x1=\"" + Num(x0) + "\" y1=\"" + Num(Y(slot.median)) +
                  "\" x2=\"" + Num(x1) + "\" y2=\"" + Num(Y(slot.median)) + "\"/>";
    }
    // Bands are added before the marks and the medians after them, so the marks cover the bands
    // and the median lines cover both.
    svg += band;
    // Readings as small marks, one path for all of them: a year of readings stays small.
    std::string dots;
    for (const Day& day : figures.days) {
        for (const open_data::Datum* datum : day.records) {
            const auto* reading = std::get_if<open_data::Smbg>(&datum->payload);
            // Only blood-glucose readings that the statistics count are drawn, so the marks match
            // the figures in the tables.
            if (!reading || !CountsInStatistics(*reading)) continue;
            const auto& t = datum->deviceTime;
            // The position on the 24-hour axis comes from the device clock fields, seconds
            // included: 07:30:00 gives 7.5.
            const double hours = t.hour + t.minute / 60.0 + t.second / 3600.0;
            // A small cross: readings on top of each other stay countable.
            const double x = X(hours), y = Y(reading->value);
            // Each mark is two 6-unit strokes, one horizontal and one vertical, crossing at the
            // reading, and all of them are appended to a single path's data.
            dots += "M" + Num(x - 3) + " " + Num(y) + "h6M" + Num(x) + " " + Num(y - 3) + "v6";
        }
    }
    // No path element is written when there is nothing to draw, so no path gets an empty d
    // attribute.
    if (!dots.empty()) svg += "<path class=\"tod-dots\" d=\"" + dots + "\"/>";
    return svg + median + "</svg>";
}

std::string InsulinTrendChart(const PeriodInsulin& insulin, const std::string& description,
                              int language) {
    // viewBox 0 0 400 170: bars between x 34 and 392, units up to the top at y 8.
    constexpr double left = 34, right = 392, top = 8, bottom = 140;
    const int64_t perBar = DaysPerTrendBar(static_cast<int64_t>(insulin.days.size()));
    struct Bar {
        double basal = 0, bolus = 0;
        int known = 0;
        int64_t first = 0;
    };
    std::vector<Bar> bars;
    for (size_t i = 0; i < insulin.days.size(); ++i) {
        // A new bar starts at every perBar-th day and takes that day's number for its label; the
        // last bar may cover fewer days.
        if (i % perBar == 0) bars.push_back(Bar{0, 0, 0, insulin.days[i].day});
        // Only days with a known total are summed and counted; unknown days add nothing.
        if (const auto& known = insulin.days[i].known) {
            bars.back().basal += known->basal;
            bars.back().bolus += known->bolus;
            ++bars.back().known;
        }
    }
    double highest = 0;
    for (Bar& bar : bars) {
        // A bar without a known day stays at zero and is drawn as "?" later; skipping it here also
        // avoids a division by zero.
        if (bar.known == 0) continue;
        // A bar shows the mean over its known days only: a 4-day bar whose 3 known days sum to 120
        // U shows 40 U.
        bar.basal /= bar.known;
        bar.bolus /= bar.known;
        highest = std::max(highest, bar.basal + bar.bolus);
    }
    // The axis top is the tallest bar rounded up to a multiple of 10, capped at 500 and at least
    // 10: 43.2 U gives 50, and with no known day it is 10.
    const double scaleTop = std::max(10.0, std::ceil(std::min(highest, 500.0) / 10.0) * 10.0);
    auto y = [&](double units) { return bottom - (bottom - top) * std::min(units, scaleTop) / scaleTop; };
    std::string svg = Open("trend-chart", "0 0 400 170", description) +
        "<defs><pattern id=\"pat-bolus\" width=\"4\" height=\"4\" patternUnits=\"userSpaceOnUse\" "
        "patternTransform=\"rotate(45)\"><rect width=\"4\" height=\"4\" fill=\"#fff\"/>"
        "<rect width=\"2\" height=\"4\" fill=\"#0072B2\"/></pattern></defs>";
    for (double units : {0.0, scaleTop / 2, scaleTop}) {
        svg += "<line class=\"grid\" x1=\"" + Num(left) + "\" y1=\"" + Num(y(units)) + "\" x2=\"" +
               Num(right) + "\" y2=\"" + Num(y(units)) + "\"/><text class=\"ax\" x=\"" +
               Num(left - 4) + "\" y=\"" + Num(y(units) + 4) + "\" text-anchor=\"end\">" +
               Fixed(units, 0, language) + "</text>";
    }
    svg += "<text class=\"ax\" x=\"4\" y=\"" + Num(top + 10) + "\">U</text>";
    // Each bar gets an equal share of the 358-unit width; the drawn bar is 70 % of its slot,
    // offset by 15 %, and never narrower than 0.8.
    const double slot = bars.empty() ? 0 : (right - left) / static_cast<double>(bars.size());
    // Gives about seven date labels: 92 bars label every 13th bar, at 0, 13 and so on up to 91,
    // eight labels in all; with fewer than 14 bars every bar is labelled.
    const size_t labelEvery = std::max<size_t>(1, bars.size() / 7);
    for (size_t i = 0; i < bars.size(); ++i) {
        const Bar& bar = bars[i];
        const double x = left + slot * static_cast<double>(i) + slot * 0.15;
        const double width = std::max(slot * 0.7, 0.8);
        if (bar.known == 0) {
            svg += "<text class=\"unknown\" x=\"" + Num(x + width / 2) + "\" y=\"" +
                   Num(bottom - 4) + "\" text-anchor=\"middle\">?</text>";
        } else {
            // Basal rises from the axis and bolus is stacked on it, its height being the gap
            // between the basal top and the top of the total.
            svg += "<rect class=\"t-basal\" x=\"" + Num(x) + "\" y=\"" + Num(y(bar.basal)) +
                   "\" width=\"" + Num(width) + "\" height=\"" + Num(bottom - y(bar.basal)) +
                   "\"/><rect class=\"t-bolus\" x=\"" + Num(x) + "\" y=\"" +
                   Num(y(bar.basal + bar.bolus)) + "\" width=\"" + Num(width) + "\" height=\"" +
                   Num(y(bar.basal) - y(bar.basal + bar.bolus)) + "\"/>";
        }
        if (i % labelEvery == 0) {
            svg += "<text class=\"ax\" x=\"" + Num(x + width / 2) + "\" y=\"" + Num(bottom + 14) +
                   "\" text-anchor=\"middle\">" + DateText(bar.first).substr(5) + "</text>";
        }
    }
    return svg + "</svg>";
}

}  // namespace vessilo::report
