/*
 * Draws glucose, insulin and events as inline SVG. ChartDefinitions is placed once per page and
 * holds the fill patterns plus a hidden "day-frame" symbol with the target band, grids, axes and
 * hour lines. Each DayChart references that symbol through <use> and adds only its own day's
 * marks. ScaleFor runs over all days first, and the same ChartScale must reach ChartDefinitions
 * and every DayChart, because the frame's grid and the marks are both placed with it.
 * ScheduleChart stands apart: it is a small step line of a schedule's rates with its own scale.
 */
#include "core/report/day_chart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/report/html_text.h"
#include "core/report/record_text.h"
#include "core/report/report_texts.h"

namespace vessilo::report {

using namespace open_data;

namespace {

// Geometry of a day chart (viewBox 0 0 960 330; without insulin 960 x 206).
constexpr double kLeft = 56, kRight = 904;
// Stacked lanes from the top down: the glucose panel spans y 12 to 172, event marks sit on y 186,
// the bolus lane starts at 198, and the basal panel spans 246 to 298; without insulin only the
// first two are used.
constexpr double kGlucoseTop = 12, kGlucoseBottom = 172;
constexpr double kEventY = 186;
constexpr double kBolusTop = 198;
constexpr double kBasalTop = 246, kBasalBottom = 298;

// The lowest used panel's bottom; hour lines run down to it, and the hour labels are placed 14 and
// 28 below it.
double AxisY(const ChartScale& scale) {
    return scale.insulin ? kBasalBottom : kGlucoseBottom;
}

// The height here must match the height DayChart gives its <use> of the frame (330 or 206); both
// are chosen by scale.insulin.
std::string ViewBox(const ChartScale& scale) {
    return scale.insulin ? "0 0 960 330" : "0 0 960 206";
}

// Okabe-Ito colours: told apart with the common colour-vision deficiencies; shapes and
// line styles carry the same distinctions for print in grey.
// (The page's style sheet colours the marks; the patterns need theirs here.)
constexpr const char* kVermillion = "#D55E00";
constexpr const char* kPurple = "#CC79A7";

// Rounds to one decimal and drops a trailing ".0", keeping coordinates short: 12.0 gives "12",
// 12.34 gives "12.3".
std::string Num(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    std::string result = text;
    if (result.size() > 2 && result.compare(result.size() - 2, 2, ".0") == 0) {
        result.resize(result.size() - 2);
    }
    return result;
}

// Maps seconds since the day's midnight to x: 0 gives 56, 43200 (noon) gives 480, 86400 gives 904.
double X(int64_t secondsInDay) {
    return kLeft + (kRight - kLeft) * static_cast<double>(secondsInDay) / kSecondsPerDay;
}

// A value above glucoseMax is clamped to the top edge. With glucoseMax 400, 200 mg/dL gives 172 -
// 160 * 0.5 = 92, and 500 gives 12.
double GlucoseY(double value, const ChartScale& scale) {
    const double clamped = std::clamp(value, 0.0, static_cast<double>(scale.glucoseMax));
    return kGlucoseBottom - (kGlucoseBottom - kGlucoseTop) * clamped / scale.glucoseMax;
}

// Same mapping on the basal panel: rate 0.5 with basalMax 1 gives 298 - 52 * 0.5 = 272.
double BasalY(double rate, const ChartScale& scale) {
    const double clamped = std::clamp(rate, 0.0, scale.basalMax);
    return kBasalBottom - (kBasalBottom - kBasalTop) * clamped / scale.basalMax;
}

std::string Title(const std::string& text) {
    return "<title>" + Escape(text) + "</title>";
}

// The label becomes the mark's <title>, so hovering shows the time, the value, the unit, any
// HIGH/LOW flag and the tags.
void AddReading(std::string& svg, int64_t inDay, const Smbg& reading, const TargetRange& range,
                const ChartScale& scale, int language) {
    const double x = X(inDay);
    const double y = GlucoseY(reading.value, scale);
    std::string label = ClockText(inDay) + " " + GlucoseText(reading.value, scale.unit, language) +
                        " " + UnitName(scale.unit);
    if (reading.range == Smbg::Range::High) label += " (HIGH)";
    if (reading.range == Smbg::Range::Low) label += " (LOW)";
    for (const std::string& tag : reading.tags) label += ", " + tag;
    // A reading left out of statistics always gets the plain "g-off" dot, whatever its range, and
    // the range shapes below are skipped.
    if (!CountsInStatistics(reading)) {
        label += " \xE2\x80\x93 " + std::string(Tr(Text::NotCounted, language));
        svg += "<circle class=\"g-off\" cx=\"" + Num(x) + "\" cy=\"" + Num(y) + "\" r=\"4\">" +
               Title(label) + "</circle>";
        return;
    }
    // Low: a triangle pointing down; high: up; in range: a dot.
    if (reading.value < range.low) {
        // Starts at (x-5, y-4), runs 10 right, then returns to an apex at (x, y+5), so the tip
        // sits below the value.
        svg += "<path class=\"g-low\" d=\"M" + Num(x - 5) + " " + Num(y - 4) + "h10l-5 9z\">" +
               Title(label) + "</path>";
    } else if (reading.value > range.high) {
        // The mirror of the low mark, with its apex at (x, y-5) above the value.
        svg += "<path class=\"g-high\" d=\"M" + Num(x - 5) + " " + Num(y + 4) + "h10l-5 -9z\">" +
               Title(label) + "</path>";
    } else {
        svg += "<circle class=\"g-in\" cx=\"" + Num(x) + "\" cy=\"" + Num(y) + "\" r=\"4\">" +
               Title(label) + "</circle>";
    }
}

void AddBolus(std::string& svg, int64_t inDay, const Bolus& bolus, int language) {
    const double x = X(inDay);
    const std::string label = BolusText(bolus, language);
    svg += "<g class=\"bolus\">" +
           Title(ClockText(inDay) + " " + Tr(Text::Bolus, language) + " " + label);
    // An extended bolus adds a bar as long as its duration, clipped at the right edge and at least
    // 1 unit wide, so a bolus running past midnight stops at 24:00.
    if (bolus.durationMs && *bolus.durationMs > 0) {
        const double width = std::min(X(inDay + *bolus.durationMs / 1000), kRight) - x;
        svg += "<rect x=\"" + Num(x) + "\" y=\"" + Num(kBolusTop + 10) + "\" width=\"" +
               Num(std::max(width, 1.0)) + "\" height=\"5\"/>";
    }
    // Only the label's text before the first " / " is printed under the marker; when the label has
    // no " / ", find gives npos and the whole label is printed.
    svg += "<path d=\"M" + Num(x - 5) + " " + Num(kBolusTop) + "h10l-5 8z\"/><text x=\"" + Num(x) +
           "\" y=\"" + Num(kBolusTop + 30) + "\">" + Escape(label.substr(0, label.find(" / "))) +
           "</text></g>";
}

void AddEvent(std::string& svg, int64_t inDay, const DeviceEvent& event, int language) {
    const double x = X(inDay);
    const std::string label = ClockText(inDay) + " " + EventText(event, language);
    // Alarms get a triangle with a "!" inside; every other event kind gets a diamond centred on
    // kEventY.
    if (event.kind == DeviceEvent::Kind::Alarm) {
        svg += "<g class=\"alarm\">" + Title(label) + "<path d=\"M" + Num(x) + " " +
               Num(kEventY - 7) + "l7 12h-14z\"/><text x=\"" + Num(x) + "\" y=\"" +
               Num(kEventY + 4) + "\">!</text></g>";
    } else {
        svg += "<path class=\"event\" d=\"M" + Num(x) + " " + Num(kEventY - 6) +
               "l6 6l-6 6l-6 -6z\">" + Title(label) + "</path>";
    }
}

// Positions come from absolute device seconds minus dayStart, while ClockText takes the absolute
// value and wraps it into the day itself.
void AddBasal(std::string& svg, const BasalSegment& segment, int64_t dayStart,
              const ChartScale& scale, int language) {
    const double x0 = X(segment.start - dayStart);
    const double x1 = X(segment.end - dayStart);
    const auto* basal = std::get_if<Basal>(&segment.datum->payload);
    // A segment that reaches or passes the next midnight is labelled "24:00", because ClockText
    // would wrap it to "00:00".
    const std::string until =
        segment.end - dayStart >= kSecondsPerDay ? std::string("24:00") : ClockText(segment.end);
    std::string label = ClockText(segment.start) + "\xE2\x80\x93" + until + " ";
    // Defaults to "b-sched"; the switch changes it for temporary rates and suspensions.
    const char* kind = "b-sched";
    switch (segment.delivery) {
        case Basal::Delivery::Scheduled:
            label += Tr(Text::ScheduledBasal, language);
            break;
        case Basal::Delivery::Temp:
            kind = "b-temp";
            label += Tr(Text::TemporaryBasal, language);
            if (basal && basal->percent) {
                label += " " + Fixed(ToDouble(*basal->percent) * 100, 0, language) + " %";
            }
            break;
        case Basal::Delivery::Suspend:
            kind = "b-susp";
            label += Tr(Text::Suspended, language);
            break;
    }
    if (segment.rate) label += " " + Fixed(*segment.rate, 2, language) + " U/h";
    // A suspension fills the panel (hatched); a rate its height; an unknown rate a dotted
    // outline, so that no gap is mistaken for zero.
    double top = kBasalTop;
    // A suspension keeps top at kBasalTop and fills the whole panel height; a known rate sets the
    // bar's height.
    if (segment.delivery != Basal::Delivery::Suspend && segment.rate)
        top = BasalY(*segment.rate, scale);
    // A non-suspended segment with no rate is drawn full height as "b-unknown", so a missing rate
    // never looks like zero.
    if (segment.delivery != Basal::Delivery::Suspend && !segment.rate) kind = "b-unknown";
    // A rate of 0 (a temporary 0 %) is still a mark of its own, not an empty stretch.
    top = std::min(top, kBasalBottom - 3);
    // The width is at least 0.5, so a very short segment stays visible. With rate 0, top is
    // clamped to 295, which gives a bar 3 high.
    svg += "<rect class=\"" + std::string(kind) + "\" x=\"" + Num(x0) + "\" y=\"" + Num(top) +
           "\" width=\"" + Num(std::max(x1 - x0, 0.5)) + "\" height=\"" + Num(kBasalBottom - top) +
           "\">" + Title(label) + "</rect>";
}

}  // namespace

// Also decides whether the bolus and basal lanes exist: any Basal or Bolus record on any day turns
// them on. glucoseMax and unit keep their defaults, and the caller may still set them.
ChartScale ScaleFor(const std::vector<Day>& days) {
    ChartScale scale;
    double highest = 0;
    bool insulin = false;
    for (const Day& day : days) {
        for (const BasalSegment& segment : day.basal) {
            if (segment.rate) highest = std::max(highest, *segment.rate);
        }
        for (const Datum* datum : day.records) {
            insulin = insulin || std::holds_alternative<Basal>(datum->payload) ||
                      std::holds_alternative<Bolus>(datum->payload);
        }
    }
    scale.insulin = insulin;
    // Keep an absurd rate from flattening every other day.
    highest = std::min(highest, 50.0);
    // Rounds the highest rate up to a half unit. For example, 1.23 gives ceil(2.46) / 2 = 1.5, 0.4
    // gives 0.5 which is raised to 1.0, and 80 is first capped at 50.
    scale.basalMax = std::max(1.0, std::ceil(highest * 2.0) / 2.0);
    return scale;
}

// Everything here is drawn in the frame's coordinates, so the same scale must be passed to each
// DayChart that uses "#day-frame".
std::string ChartDefinitions(const ChartScale& scale, const TargetRange& range, int language) {
    std::string svg =
        "<svg class=\"defs\" aria-hidden=\"true\" width=\"0\" height=\"0\"><defs>"
        "<pattern id=\"hatch-susp\" width=\"6\" height=\"6\" patternUnits=\"userSpaceOnUse\" "
        "patternTransform=\"rotate(45)\"><rect width=\"6\" height=\"6\" fill=\"#fff\"/>"
        "<line x1=\"0\" y1=\"0\" x2=\"0\" y2=\"6\" stroke=\"" +
        std::string(kVermillion) +
        "\" stroke-width=\"3\"/></pattern>"
        "<pattern id=\"dots-temp\" width=\"5\" height=\"5\" patternUnits=\"userSpaceOnUse\">"
        "<rect width=\"5\" height=\"5\" fill=\"#f6e3ee\"/><circle cx=\"2.5\" cy=\"2.5\" r=\"1.2\" "
        "fill=\"" +
        std::string(kPurple) +
        "\"/></pattern>"
        "<symbol id=\"day-frame\" viewBox=\"" +
        ViewBox(scale) + "\">";
    // Target band, glucose grid and axis.
    svg += "<rect class=\"target\" x=\"" + Num(kLeft) + "\" y=\"" +
           Num(GlucoseY(range.high, scale)) + "\" width=\"" + Num(kRight - kLeft) + "\" height=\"" +
           Num(GlucoseY(range.low, scale) - GlucoseY(range.high, scale)) + "\"/>";
    // Grid at round values of the page's unit.
    const double step = scale.unit == GlucoseUnit::MmolL ? 5 * kMgDlPerMmolL : 100;
    // With glucoseMax 400, mg/dL draws lines at 0, 100 and so on up to 400. mmol/L draws lines at
    // multiples of about 90.08 mg/dL, labelled 0.0, 5.0, 10.0, 15.0 and 20.0, and stops before 25
    // because 450 is over 400.
    for (int i = 0; i * step <= scale.glucoseMax; ++i) {
        const double value = i * step;
        const double y = GlucoseY(value, scale);
        svg += "<line class=\"grid\" x1=\"" + Num(kLeft) + "\" y1=\"" + Num(y) + "\" x2=\"" +
               Num(kRight) + "\" y2=\"" + Num(y) + "\"/><text class=\"ax\" x=\"" + Num(kLeft - 4) +
               "\" y=\"" + Num(y + 4) + "\" text-anchor=\"end\">" +
               GlucoseText(value, scale.unit, language) + "</text>";
    }
    // The target limits are labelled at the right edge, at the band's top and bottom. With range
    // 70 to 180 and max 400, those y values are 144 and 100.
    for (int value : {range.low, range.high}) {
        svg += "<text class=\"ax tg\" x=\"" + Num(kRight + 4) + "\" y=\"" +
               Num(GlucoseY(value, scale) + 4) + "\">" + GlucoseText(value, scale.unit, language) +
               "</text>";
    }
    svg += "<text class=\"ax\" transform=\"translate(14 " +
           Num((kGlucoseTop + kGlucoseBottom) / 2) +
           ") rotate(-90)\" text-anchor=\"middle\">" + UnitName(scale.unit) + "</text>";
    // The basal grid lines are at 0, half and full basalMax, so the labels follow the scale: with
    // basalMax 1.5 they read 0.00, 0.75 and 1.50.
    if (scale.insulin) {
        // Basal panel and its axis; the bolus lane's unit.
        for (double rate : {0.0, scale.basalMax / 2, scale.basalMax}) {
            const double y = BasalY(rate, scale);
            svg += "<line class=\"grid\" x1=\"" + Num(kLeft) + "\" y1=\"" + Num(y) + "\" x2=\"" +
                   Num(kRight) + "\" y2=\"" + Num(y) + "\"/><text class=\"ax\" x=\"" +
                   Num(kLeft - 4) + "\" y=\"" + Num(y + 4) + "\" text-anchor=\"end\">" +
                   Fixed(rate, 2, language) + "</text>";
        }
        svg += "<text class=\"ax\" transform=\"translate(14 " +
               Num((kBasalTop + kBasalBottom) / 2) +
               ") rotate(-90)\" text-anchor=\"middle\">U/h</text>";
        svg += "<text class=\"ax\" x=\"14\" y=\"" + Num(kBolusTop + 26) + "\">U</text>";
    }
    // Hours.
    for (int hour = 0; hour <= 24; hour += 3) {
        // Nine vertical lines every 3 hours from 00:00 to 24:00, running from the glucose top down
        // to AxisY.
        const double x = X(hour * 3600LL);
        svg += "<line class=\"grid\" x1=\"" + Num(x) + "\" y1=\"" + Num(kGlucoseTop) + "\" x2=\"" +
               Num(x) + "\" y2=\"" + Num(AxisY(scale)) + "\"/><text class=\"ax\" x=\"" + Num(x) +
               "\" y=\"" + Num(AxisY(scale) + 14) + "\" text-anchor=\"middle\">" +
               (hour < 10 ? "0" : "") + std::to_string(hour) + ":00</text>";
    }
    svg += "<text class=\"ax\" x=\"" + Num((kLeft + kRight) / 2) + "\" y=\"" +
           Num(AxisY(scale) + 28) + "\" text-anchor=\"middle\">" +
           Escape(Tr(Text::TimeOfDay, language)) + "</text>";
    svg += "</symbol></defs></svg>\n";
    return svg;
}

std::string DayChart(const Day& day, const ChartScale& scale, const TargetRange& range,
                     const std::string& id, const std::string& description, int language) {
    // Day numbers count days since 1970-01-01 in device time, so multiplying by kSecondsPerDay
    // gives the day's midnight in the same civil seconds that CivilSeconds returns.
    const int64_t dayStart = day.number * kSecondsPerDay;
    std::string svg = "<svg class=\"day-chart\" viewBox=\"" + ViewBox(scale) +
                      "\" role=\"img\" "
                      "aria-labelledby=\"" +
                      id + "-t " + id + "-d\"><title id=\"" + id + "-t\">" +
                      Escape(DateText(day.number)) + "</title><desc id=\"" + id + "-d\">" +
                      Escape(description) +
                      "</desc><use href=\"#day-frame\" width=\"960\" height=\"" +
                      (scale.insulin ? "330" : "206") + "\"/>";
    // Basal is drawn first so that readings, boluses and events painted later sit on top of it.
    for (const BasalSegment& segment : day.basal) AddBasal(svg, segment, dayStart, scale, language);
    for (const Datum* datum : day.records) {
        // Seconds since this day's midnight; a record is expected to fall within the day, and X
        // does not clamp it.
        const int64_t inDay = CivilSeconds(datum->deviceTime) - dayStart;
        std::visit(PayloadVisitor{
                       [&](const Smbg& reading) { AddReading(svg, inDay, reading, range, scale, language); },
                       [&](const Bolus& bolus) { AddBolus(svg, inDay, bolus, language); },
                       [&](const DeviceEvent& event) { AddEvent(svg, inDay, event, language); },
                       // Basal is drawn from the day's segments above; food, the calculator
                       // and the totals are in the day's text and the logbook.
                       [](const Basal&) {}, [](const Food&) {}, [](const open_data::Wizard&) {},
                       [](const DailyTotal&) {},
                   },
                   datum->payload);
    }
    svg += "</svg>";
    return svg;
}

std::string ScheduleChart(const std::vector<ScheduleEntry>& entries, const std::string& title,
                          int language) {
    double highest = 0;
    for (const ScheduleEntry& entry : entries) highest = std::max(highest, ToDouble(entry.value));
    // Uses the same rounding as ScaleFor, but per schedule: the highest entry, capped at 50,
    // rounded up to a half unit, at least 1.
    const double top = std::max(1.0, std::ceil(std::min(highest, 50.0) * 2.0) / 2.0);
    // 24 h over 240 units, rates over 60.
    auto x = [](int64_t ms) {
        // Maps milliseconds in the day onto x 40 to 280, clamped to the day.
        return 40 + 240.0 * std::clamp<int64_t>(ms, 0, 86400000) / 86400000;
    };
    // Maps rates 0 to top onto y 70 up to 10, clamping the rate.
    auto y = [top](double rate) { return 70 - 60 * std::clamp(rate, 0.0, top) / top; };
    std::string svg =
        "<svg class=\"schedule-chart\" viewBox=\"0 0 290 92\" role=\"img\" "
        "aria-label=\"" +
        Escape(title) + "\">";
    svg +=
        "<line class=\"grid\" x1=\"40\" y1=\"10\" x2=\"280\" y2=\"10\"/>"
        "<line class=\"grid\" x1=\"40\" y1=\"70\" x2=\"280\" y2=\"70\"/>"
        "<text class=\"ax\" x=\"36\" y=\"14\" text-anchor=\"end\">" +
        Fixed(top, 1, language) +
        "</text><text class=\"ax\" x=\"36\" y=\"74\" text-anchor=\"end\">0</text>"
        "<text class=\"ax\" x=\"4\" y=\"44\">U/h</text>";
    for (int hour = 0; hour <= 24; hour += 6) {
        svg += "<text class=\"ax\" x=\"" + Num(x(hour * 3600000LL)) +
               "\" y=\"86\" text-anchor=\"middle\">" + std::to_string(hour) + "h</text>";
    }
    std::string path;
    for (size_t i = 0; i < entries.size(); ++i) {
        // Each entry lasts until the next entry starts, and the last one lasts until 24 h, so
        // entries must be in ascending startMs for the line to step forward.
        const int64_t end = i + 1 < entries.size() ? entries[i + 1].startMs : 86400000;
        const double rate = ToDouble(entries[i].value);
        // Entries at 0 h (0.8 U/h) and 6 h (1.2 U/h) with top 1.5 give "M40 38H100L100 22H280": a
        // flat run, a vertical step, then another flat run.
        path += (i == 0 ? "M" : "L") + Num(x(entries[i].startMs)) + " " + Num(y(rate)) + "H" +
                Num(x(end));
    }
    // An empty schedule leaves only the axes and labels.
    if (!path.empty()) svg += "<path class=\"sched-line\" d=\"" + path + "\"/>";
    svg += "</svg>";
    return svg;
}

}  // namespace vessilo::report
