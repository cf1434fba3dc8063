/*
 * Assembles the HTML of the report's first page from the document held in PageContext and the
 * figures computed for the period. PageOne calls the part builders in a fixed order: the header,
 * the clock changes, an empty-period notice, sufficiency and glucose side by side, the time-of-day
 * section, then insulin and settings side by side. Each part returns a complete section as a
 * string. Chart text alternatives are built with page.T and escaped once inside the chart's Open.
 * The settings part reads the pump settings from the document, and only the schedule changes come
 * from the period's records.
 */
#include "core/report/page_one.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/open_data/decimal_text.h"
#include "core/report/clock_notes.h"
#include "core/report/day_chart.h"
#include "core/report/overview_charts.h"

namespace vessilo::report {

using namespace open_data;

namespace {

// Separates range limits and dates, and stands in for values that cannot be shown.
constexpr const char* kDash = "\xE2\x80\x93";

// Named zones show their escaped name; fixed offsets are written from minutes, so -330 gives
// UTC-05:30 and 60 gives UTC+01:00; a missing or unknown kind falls back to the device-clock text.
std::string ZoneText(const TimeZoneChoice& zone, const PageContext& page) {
    switch (zone.kind) {
        case TimeZoneChoice::Kind::Named:
            return Escape(zone.name);
        case TimeZoneChoice::Kind::FixedOffset: {
            // The sign is printed on its own, so only the magnitude is split: 330 / 60 = 5 hours
            // and 330 % 60 = 30 minutes.
            const int minutes = zone.offsetMinutes < 0 ? -zone.offsetMinutes : zone.offsetMinutes;
            char text[32];
            std::snprintf(text, sizeof text, "UTC%c%02d:%02d", zone.offsetMinutes < 0 ? '-' : '+',
                          minutes / 60, minutes % 60);
            return text;
        }
        case TimeZoneChoice::Kind::None:
        default:
            return page.E(Text::DeviceClock);
    }
}

// A date is never split at its dashes when a line wraps.
std::string Unbroken(const std::string& text) {
    return "<span class=\"nw\">" + text + "</span>";
}

std::string RangeText(const PageContext& page, int low, int high) {
    return GlucoseText(low, page.unit, page.language) + kDash + page.G(high);
}


// Records that could not be read apart from problems in data that were read (a reading
// without a value, a clock that moved with no record): only the first are "not read".
std::string ProblemsNote(const PageContext& page) {
    // Problems for which RecordNotRead holds are counted as unread records, and every other
    // problem counts as a problem in data that was read.
    const auto& problems = page.document.problems;
    const size_t unread = static_cast<size_t>(
        std::count_if(problems.begin(), problems.end(), open_data::RecordNotRead));
    std::string note;
    if (unread > 0) note = std::to_string(unread) + " " + page.E(Text::ProblemsNote);
    // The second count is joined with a space only when an unread count came before it, and its
    // wording depends on that too: 5 problems with 2 unread give "2 ..." followed by "3 ..." with
    // the other-problems text.
    if (problems.size() > unread) {
        note += (note.empty() ? "" : " ") + std::to_string(problems.size() - unread) + " " +
                page.E(unread > 0 ? Text::OtherDataProblemsNote : Text::DataProblemsNote);
    }
    return note;
}

std::string Header(const PageContext& page, const PeriodFigures& figures,
                   const TargetRange& deviceRange) {
    const Source& source = page.document.source;
    const Period& period = figures.period;
    // Keeps the date and the hours and minutes of the timestamp and appends UTC; this relies on
    // UtcText's fixed layout shown beside it.
    std::string utc = UtcText(page.document.exportedAtUtcMs);  // 2026-03-08T19:00:00.000Z
    utc = utc.substr(0, 10) + " " + utc.substr(11, 5) + " UTC";
    std::string html = "<header><h1>" + page.E(Text::Title) + "</h1><dl class=\"facts\">\n";
    html += Item("device", page.E(Text::Device), Escape(source.model));
    // Serial number, file and port appear only when the source has them.
    if (source.serialNumber) {
        html += Item("serial", page.E(Text::SerialNumber), Escape(*source.serialNumber));
    }
    if (source.file) html += Item("file", page.E(Text::File), Escape(*source.file));
    if (source.port) html += Item("port", page.E(Text::Port), Escape(*source.port));
    // An empty period shows only the dash; otherwise both dates are kept unbroken and followed by
    // the number of days.
    html += Item("period", page.E(Text::Period),
                 period.Empty() ? std::string(kDash)
                                : Unbroken(DateText(period.first)) + " " + kDash + " " +
                                      Unbroken(DateText(period.last)) + " (" +
                                      std::to_string(period.Days()) + " " + page.E(Text::DaysInPeriod) +
                                      ")");
    // Days with data are shown against all days of the period, for example 12 of 14.
    html += Item("days-with-data", page.E(Text::DaysWithData),
                 std::to_string(figures.sufficiency.daysWithData) + " " + page.E(Text::Of) + " " +
                     std::to_string(period.Days()));
    html += Item("unit", page.E(Text::GlucoseUnit),
                 std::string(UnitName(page.unit)) + " <span class=\"note\">(" +
                     page.E(Text::ConversionRule) + ")</span>");
    html += Item("target", page.E(Text::TargetRange),
                 RangeText(page, kStandardLow, kStandardHigh) + " (" +
                     page.E(Text::TargetConsensus) + ")");
    // The device's own goal is listed only when it came from the device and differs from the
    // consensus range in at least one limit; GlucosePart applies the same test to its shares.
    if (deviceRange.fromDevice &&
        (deviceRange.low != kStandardLow || deviceRange.high != kStandardHigh)) {
        html += Item("device-goal", page.E(Text::DeviceGoal),
                     RangeText(page, deviceRange.low, deviceRange.high));
    }
    html += Item("imported", page.E(Text::ImportedAt), utc);
    html += Item("zone", page.E(Text::TimeZone), ZoneText(page.document.timezone, page));
    // The problems line is added only when there are problems, so ProblemsNote never returns an
    // empty note here.
    if (!page.document.problems.empty()) html += Item("problems-note", page.E(Text::Problems), ProblemsNote(page));
    return html + "</dl></header>\n";
}

// The insulin flag is the period's hasInsulin, so meter-only data shows just readings per day and
// days under four.
std::string SufficiencyPart(const PageContext& page, const Sufficiency& s, bool insulin) {
    const int lang = page.language;
    std::string html = "<section id=\"sufficiency\"><h2>" + page.E(Text::Sufficiency) +
                       "</h2><dl class=\"figures\">\n";
    html += Item("suf-readings-per-day", page.E(Text::ReadingsPerDay), Fixed(s.readingsPerDay, 1, lang));
    html += Item("suf-days-under4", page.E(Text::DaysUnder4),
                 std::to_string(s.daysUnder4) + " " + page.E(Text::Of) + " " +
                     std::to_string(s.periodDays));
    if (insulin) {
        html += Item("suf-boluses-per-day", page.E(Text::BolusesPerDay), Fixed(s.bolusesPerDay, 1, lang));
        html += Item("suf-carbs-per-day", page.E(Text::CarbEntriesPerDay),
                     Fixed(s.carbEntriesPerDay, 1, lang));
        html += Item("suf-reservoir", page.E(Text::ReservoirChanges), std::to_string(s.reservoirChanges));
    }
    return html + "</dl></section>\n";
}

std::string GlucosePart(const PageContext& page, const GlucoseStatistics& g,
                        const TargetRange& deviceRange) {
    const int lang = page.language;
    // mmol/L values get one decimal and mg/dL none; this is used only for the standard deviation.
    const int unitDigits = page.unit == GlucoseUnit::MmolL ? 1 : 0;
    std::string html = "<section id=\"glucose\"><h2>" + page.E(Text::Glucose) + "</h2>\n";
    std::string readings = std::to_string(g.count);
    // Readings left out of the statistics are shown beside the count, for example 120 (+3 ...).
    if (g.notCounted > 0) {
        readings += " <span class=\"note\">(+" + std::to_string(g.notCounted) + " " +
                    page.E(Text::NotCounted) + ")</span>";
    }
    html += "<dl class=\"figures\">\n" + Item("gl-readings", page.E(Text::GlucoseReadings), readings);
    // With no counted readings the section ends after the count, before any figure that would
    // divide by it.
    if (g.count == 0) {
        return html + "</dl><p id=\"gl-none\">" + page.E(Text::NoReadings) + "</p></section>\n";
    }
    html += Item("gl-mean", page.E(Text::MeanGlucose), page.G(g.mean));
    // The standard deviation and the variation are optional and show the dash when absent; the SD
    // is converted to the page unit.
    html += Item("gl-sd", page.E(Text::StandardDeviation),
                 g.sd ? Fixed(InUnit(*g.sd, page.unit), unitDigits, lang) + " " + UnitName(page.unit)
                      : std::string(kDash));
    html += Item("gl-cv", page.E(Text::Variation), g.cv ? Fixed(*g.cv, 1, lang) + " %" : kDash);
    // Each hypoglycaemia line shows the count over the period followed by the weekly rate.
    html += Item("gl-under70", page.E(Text::Below70) + " " + page.G(kHypoLevel1),
                 std::to_string(g.under70) + " (<span id=\"gl-under70-week\">" +
                     Fixed(g.under70PerWeek, 1, lang) + "</span> " + page.E(Text::PerWeek) + ")");
    html += Item("gl-under54", page.E(Text::Below54) + " " + page.G(kHypoLevel2),
                 std::to_string(g.under54) + " (<span id=\"gl-under54-week\">" +
                     Fixed(g.under54PerWeek, 1, lang) + "</span> " + page.E(Text::PerWeek) + ")");
    html += "</dl>\n";
    // The five ranges: a bar, then each share with its limits.
    static const Text kNames[kBands] = {Text::VeryLow, Text::Low, Text::InRange, Text::High,
                                        Text::VeryHigh};
    static const char* const kClasses[kBands] = {"r-vlow", "r-low", "r-in", "r-high", "r-vhigh"};
    // A band starts one shown step above the last value of the band below it: 181 mg/dL
    // shows as 10.0 mmol/L like 180, yet the high band reads 10.1-13.9.
    auto from = [&](int edge) {
        // mg/dL bands show their edge as it is; for mmol/L the value just below the edge is
        // converted, rounded to one decimal, and 0.1 is added, so a band's lower limit never
        // repeats the upper limit of the band below.
        if (page.unit == GlucoseUnit::MgDl) return std::to_string(edge);
        return Fixed(std::round(InUnit(edge - 1, page.unit) * 10) / 10 + 0.1, 1, lang);
    };
    // An inner band runs from its own edge to one below the next edge, with the upper limit
    // formatted by page.G.
    auto band = [&](int edge, int next) {
        return from(edge) + kDash + page.G(next - 1);
    };
    // The lowest and highest bands have one open limit, written with escaped less-than and
    // greater-than signs; the highest uses one below its edge, matching the upper limit shown for
    // the band beneath.
    const std::string limits[kBands] = {
        "&lt; " + page.G(kBandEdges[0]), band(kBandEdges[0], kBandEdges[1]),
        band(kBandEdges[1], kBandEdges[2]), band(kBandEdges[2], kBandEdges[3]),
        "&gt; " + page.G(kBandEdges[3] - 1)};
    std::string description = page.T(Text::RangeShares);
    std::string legend;
    // Walks from very high down to very low, so the legend and the text alternative both list the
    // highest range first; the first share is preceded by a colon and the rest by commas.
    for (int band = kBands - 1; band >= 0; --band) {
        const std::string share = Percent(g.bands[band], g.count, lang);
        // The alternative uses page.T because RangeBar escapes it inside Open, while the legend
        // goes straight into the HTML through page.E.
        description += std::string(band == kBands - 1 ? ": " : ", ") + page.T(kNames[band]) + " " + share;
        legend += "<li><span class=\"swatch " + std::string(kClasses[band]) + "\"></span>" +
                  page.E(kNames[band]) + " <span class=\"note\">" + limits[band] +
                  "</span> <b id=\"gl-band-" + std::to_string(band) + "\">" + share + "</b> (" +
                  std::to_string(g.bands[band]) + ")</li>";
    }
    html += "<h3>" + page.E(Text::RangeShares) + "</h3><div class=\"ranges\">" +
            RangeBar(g, description) + "<ul class=\"range-list\">" + legend + "</ul></div>\n";
    // The device-goal shares are each counted against all counted readings.
    if (deviceRange.fromDevice &&
        (deviceRange.low != kStandardLow || deviceRange.high != kStandardHigh)) {
        html += "<p class=\"note\" id=\"gl-device\">" + page.E(Text::DeviceGoal) + " " +
                RangeText(page, deviceRange.low, deviceRange.high) + ": " + page.E(Text::BelowRange) +
                " <span id=\"gl-device-below\">" + Percent(g.deviceBelow, g.count, lang) +
                "</span>, " + page.E(Text::InRange) + " <span id=\"gl-device-in\">" +
                Percent(g.deviceWithin, g.count, lang) + "</span>, " + page.E(Text::AboveRange) +
                " <span id=\"gl-device-above\">" + Percent(g.deviceAbove, g.count, lang) +
                "</span></p>\n";
    }
    return html + "</section>\n";
}

// Names a slot by its zero-padded first hour and first hour plus kSlotHours, joined by the dash
// character.
std::string SlotName(int firstHour) {
    char text[32];
    std::snprintf(text, sizeof text, "%02d\xE2\x80\x93%02d", firstHour, firstHour + kSlotHours);
    return text;
}

std::string TimeOfDayPart(const PageContext& page, const PeriodFigures& figures) {
    const int lang = page.language;
    const int digits = page.unit == GlucoseUnit::MmolL ? 1 : 0;
    std::string description = std::string(page.T(Text::DayByTime)) + " (" + UnitName(page.unit) +
                              "), " + page.T(Text::Median) + ":";
    std::string rows;
    for (const TimeSlot& slot : figures.slots) {
        const int n = static_cast<int>(slot.values.size());
        // A slot without readings still gets a row, with n 0 and blank cells, but is left out of
        // the chart's text alternative.
        if (n == 0) {
            rows += Row({SlotName(slot.firstHour), "0", "", "", "", "", "", "", ""});
            continue;
        }
        description += " " + SlotName(slot.firstHour) + " " + GlucoseText(slot.median, page.unit, lang) + ";";
        // Lowest and highest are the first and last of slot.values, which this relies on being
        // sorted in ascending order.
        rows += Row({SlotName(slot.firstHour), std::to_string(n),
                     GlucoseText(slot.mean, page.unit, lang),
                     slot.sd ? Fixed(InUnit(*slot.sd, page.unit), digits, lang) : std::string(),
                     GlucoseText(slot.values.front(), page.unit, lang),
                     GlucoseText(slot.values.back(), page.unit, lang),
                     Fixed(100.0 * slot.below / n, 0, lang), Fixed(100.0 * slot.within / n, 0, lang),
                     Fixed(100.0 * slot.above / n, 0, lang)});
    }
    std::string html = "<section id=\"time-of-day\"><h2>" + page.E(Text::DayByTime) + "</h2>\n";
    // The description collects the median of each slot that has readings, so it is complete before
    // the chart is built.
    html += "<div class=\"tod-wrap\"><div>" + TimeOfDayChart(figures, page.unit, description, lang);
    html += "<p class=\"legend\"><span class=\"key\"><span class=\"swatch iqr\"></span>" +
            page.E(Text::MiddleHalf) + "</span><span class=\"key\"><span class=\"swatch median\"></span>" +
            page.E(Text::Median) + "</span><span class=\"key\"><span class=\"swatch target\"></span>" +
            RangeText(page, kStandardLow, kStandardHigh) + "</span></p></div>\n";
    html += "<table id=\"tod-table\" class=\"compact\">" +
            HeadRow({page.E(Text::Slot), "n", page.E(Text::Mean), "SD", page.E(Text::Lowest),
                     page.E(Text::Highest), page.E(Text::ShareBelow), page.E(Text::ShareIn),
                     page.E(Text::ShareAbove)}) +
            rows + "</table></div>\n";
    return html + "</section>\n";
}

std::string InsulinPart(const PageContext& page, const PeriodFigures& figures) {
    const int lang = page.language;
    std::string html = "<section id=\"insulin\"><h2>" + page.E(Text::Insulin) + "</h2>\n";
    // Meter-only data gets one sentence in place of all insulin figures and the chart.
    if (!figures.hasInsulin) {
        return html + "<p id=\"in-none\">" + page.E(Text::MeterOnly) + "</p></section>\n";
    }
    const PeriodInsulin& insulin = figures.insulin;
    const InsulinSummary& s = insulin.summary;
    html += "<dl class=\"figures\">\n";
    // Averages are shown only when at least one day has a known total; otherwise the total reads
    // as not known, but the counts below still appear.
    if (!s.days.empty()) {
        html += Item("in-total", page.E(Text::TotalDailyDose), Fixed(s.total, 1, lang) + " U");
        html += Item("in-basal", page.E(Text::Basal), Fixed(s.basal, 1, lang) + " U");
        html += Item("in-bolus", page.E(Text::Bolus), Fixed(s.bolus, 1, lang) + " U");
        // The basal share is guarded against a zero total: 12 of 30 U shows 40 %.
        html += Item("in-basal-share", page.E(Text::BasalShare),
                     s.total > 0 ? Fixed(100.0 * s.basal / s.total, 0, lang) + " %" : kDash);
    } else {
        html += Item("in-total", page.E(Text::TotalDailyDose), page.E(Text::NotKnown));
    }
    // Counted days are the days with a known total, shown against all days of the period.
    html += Item("in-days", page.E(Text::DaysCounted),
                 std::to_string(s.days.size()) + " " + page.E(Text::Of) + " " +
                     std::to_string(figures.period.Days()));
    html += Item("in-boluses-per-day", page.E(Text::BolusesPerDay), Fixed(insulin.bolusesPerDay, 1, lang));
    html += Item("in-carbs-per-day", page.E(Text::CarbsPerDay), Fixed(insulin.carbGramsPerDay, 0, lang) + " g");
    html += "</dl>\n";
    // The chart's text alternative; its figures per day are the logbook's last column.
    const std::string description =
        std::string(page.T(Text::InsulinPerDay)) + " (" + page.T(Text::Basal) + " + " +
        page.T(Text::Bolus) + "): " + page.T(Text::DaysCounted) + " " +
        std::to_string(s.days.size()) + " " + page.T(Text::Of) + " " +
        std::to_string(figures.period.Days()) + "; " + page.T(Text::Logbook);
    html += "<figure class=\"trend\"><figcaption>" + page.E(Text::InsulinPerDay) +
            " <span class=\"key\"><span class=\"swatch t-basal\"></span>" + page.E(Text::Basal) +
            "</span> <span class=\"key\"><span class=\"swatch t-bolus\"></span>" + page.E(Text::Bolus) +
            "</span> <span class=\"key\">? " + page.E(Text::NotKnown) + "</span></figcaption>" +
            InsulinTrendChart(insulin, description, lang) + "</figure>\n";
    return html + "</section>\n";
}

// Joins entries with a middle dot, each as its start time and value; start times are in
// milliseconds, hence the division to seconds. Glucose values are converted to the page unit and
// others are shown as decimals. A non-empty unit is written once, at the end.
std::string Entries(const PageContext& page, const std::vector<ScheduleEntry>& entries,
                    const std::string& unit, bool glucose) {
    std::string text;
    for (const ScheduleEntry& entry : entries) {
        if (!text.empty()) text += " \xC2\xB7 ";
        text += ClockText(entry.startMs / 1000) + " " +
                (glucose ? GlucoseText(ToDouble(entry.value), page.unit, page.language)
                         : DecimalDisplay(entry.value, page.language));
    }
    return unit.empty() ? text : text + " " + unit;
}

// The active schedule's insulin over 24 hours.
double DailySum(const std::vector<ScheduleEntry>& entries) {
    // Each rate applies from its start to the next entry's start, and the last one to 24:00: 0.8
    // U/h from 00:00 and 1.0 U/h from 06:00 give 0.8 * 6 + 1.0 * 18 = 22.8 U. Entries are taken in
    // order, and time before the first start adds nothing.
    double units = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        const int64_t end = i + 1 < entries.size() ? entries[i + 1].startMs : 86400000;
        units += ToDouble(entries[i].value) * static_cast<double>(end - entries[i].startMs) / 3600000.0;
    }
    return units;
}

// The schedule names the period's scheduled basal records carry, where they change.
std::string ScheduleChanges(const PageContext& page, const PeriodFigures& figures) {
    std::string changes;
    // Points to the last schedule name seen and stays null until the first named basal record, so
    // the first name is never reported as a change.
    const std::string* last = nullptr;
    for (const Day& day : figures.days) {
        for (const Datum* datum : day.records) {
            const auto* basal = std::get_if<Basal>(&datum->payload);
            // Basal records without a schedule name are skipped and do not reset the comparison.
            if (!basal || !basal->scheduleName) continue;
            // A change is reported with the day, the clock time and the new name of the first
            // record that carries a different name.
            if (last && *last != *basal->scheduleName) {
                changes += (changes.empty() ? "" : ", ") + DateText(day.number) + " " +
                           ClockText(CivilSeconds(datum->deviceTime)) + " " +
                           Escape(*basal->scheduleName);
            }
            last = &*basal->scheduleName;
        }
    }
    if (changes.empty()) return "<p class=\"note\" id=\"set-changes\">" + page.E(Text::NoChanges) + "</p>";
    return "<p class=\"note\" id=\"set-changes\">" + page.E(Text::ScheduleChanged) + ": " + changes + "</p>";
}

std::string SettingsPart(const PageContext& page, const PeriodFigures& figures) {
    std::string html = "<section id=\"settings-now\"><h2>" + page.E(Text::SettingsInForce) + "</h2>\n";
    // Without pump settings the section says so and shows nothing else, not even schedule changes.
    if (!page.document.pumpSettings) {
        return html + "<p id=\"set-none\">" + page.E(Text::NoSettings) + "</p></section>\n";
    }
    const PumpSettings& settings = *page.document.pumpSettings;
    // A file without a dated record gives no reading date: none is shown.
    if (IsCalendarTime(settings.deviceTime)) {
        const int64_t readDay = CivilSeconds(settings.deviceTime) / kSecondsPerDay;
        html += "<p class=\"note\">" + page.E(Text::SettingsRead) + " " + DateText(readDay);
        if (!figures.period.Empty() && readDay > figures.period.last) {
            html += " " + page.E(Text::SettingsAfterPeriod);
        }
        html += "</p>";
    }
    html += "<dl class=\"figures\">\n";
    if (settings.activeSchedule) {
        // An active schedule name that matches none of the schedules shows nothing.
        const auto schedule = settings.basalSchedules.find(*settings.activeSchedule);
        if (schedule != settings.basalSchedules.end()) {
            html += Item("set-schedule",
                         page.E(Text::Basal) + ": " + Escape(schedule->first) + " (" +
                             page.E(Text::ActiveSchedule) + ")",
                         Entries(page, schedule->second, "U/h", false) + "; " +
                             page.E(Text::DailySum) + " <span id=\"set-basal-sum\">" +
                             Fixed(DailySum(schedule->second), 2, page.language) + "</span> U");
        }
    }
    if (!settings.carbRatio.empty())
        html += Item("set-carb", page.E(Text::CarbRatio), Entries(page, settings.carbRatio, "", false));
    if (!settings.insulinSensitivity.empty()) {
        html += Item("set-sensitivity", page.E(Text::Sensitivity) + " (" + UnitName(page.unit) + "/U)",
                     Entries(page, settings.insulinSensitivity, "", true));
    }
    std::string targets;
    for (const TargetEntry& entry : settings.bgTarget) {
        if (!targets.empty()) targets += " \xC2\xB7 ";
        // A target entry without a target shows "?"; a high value, when present, is shown as the
        // level above which correction applies.
        targets += ClockText(entry.startMs / 1000) + " " +
                   (entry.target ? GlucoseText(*entry.target, page.unit, page.language) : "?");
        if (entry.high) targets += " (" + page.E(Text::CorrectAbove) + " " + GlucoseText(*entry.high, page.unit, page.language) + ")";
    }
    if (!targets.empty()) {
        html += Item("set-target", page.E(Text::GlucoseTarget) + " (" + UnitName(page.unit) + ")", targets);
    }
    for (const auto& setting : settings.deviceSettings) {
        // Of the device settings only INSULIN_DURATION is shown, with its raw value escaped and
        // its key beside it.
        if (setting.first == "INSULIN_DURATION") {
            html += Item("set-active-insulin", page.E(Text::ActiveInsulinTime),
                         Escape(setting.second) + " <span class=\"note\">(INSULIN_DURATION)</span>");
        }
    }
    // Schedule changes come from the period's records rather than from the settings, and they
    // close the section.
    return html + "</dl>" + ScheduleChanges(page, figures) + "</section>\n";
}

}  // namespace

std::string PageOne(const PageContext& page, const PeriodFigures& figures,
                    const TargetRange& deviceRange) {
    std::string html = "<div id=\"page-one\" class=\"page-one\">\n";
    html += Header(page, figures, deviceRange);
    html += ClockChangesPart(page, figures.period);
    // The empty-period notice is added, but every part below is still built.
    if (figures.period.Empty() || figures.days.empty()) {
        html += "<p id=\"period-empty\">" + page.E(Text::PeriodEmpty) + "</p>\n";
    }
    html += "<div class=\"p1-grid\">\n";
    html += SufficiencyPart(page, figures.sufficiency, figures.hasInsulin);
    html += GlucosePart(page, figures.glucose, deviceRange);
    html += "</div>\n";
    html += TimeOfDayPart(page, figures);
    html += "<div class=\"p1-grid\">\n";
    html += InsulinPart(page, figures);
    html += SettingsPart(page, figures);
    html += "</div>\n</div>\n";
    return html;
}

}  // namespace vessilo::report
