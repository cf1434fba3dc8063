/*
 * Builds the whole report as one HTML string and writes it to a file. RenderReport resolves the
 * period from the oldest and newest record days and computes the figures once. It then appends the
 * sections in a fixed order (front page, logbook, problems, days, daily totals, settings) to a
 * Page that carries the document, language and unit next to the growing markup. The day section
 * walks the days from newest to oldest, folding runs of empty or basal-only days into single notes
 * through EmptyRun, and places days written after the first fourteen inside a collapsible block.
 * Every section helper appends to the same page.html, so the call order is the order on the page.
 */
#include "core/report/report_writer.h"

#include <algorithm>
#include <cctype>

#include "core/open_data/decimal_text.h"
#include "core/report/clinic_figures.h"
#include "core/report/clock_notes.h"
#include "core/report/day_chart.h"
#include "core/report/logbook.h"
#include "core/report/page_one.h"
#include "core/report/page_parts.h"
#include "core/report/html_text.h"
#include "core/report/record_text.h"
#include "core/report/report_figures.h"
#include "core/report/report_style.h"
#include "core/report/report_texts.h"
#include "platform/files.h"

namespace vessilo::report {

using namespace open_data;

namespace {

// Days shown open at the top; older ones fold below a heading, so a year stays browsable.
constexpr size_t kOpenDays = 14;

// Adds the output buffer to the shared context, so each writer reads the document, language and
// unit from the same object it appends to. RenderReport builds it by aggregate initialisation with
// an empty html.
struct Page : PageContext {
    std::string html;
};

// The cap on problem rows shown on the page; the heading still reports the full count.
constexpr size_t kProblemsShown = 100;

// Writes a heading with the total problem count, then either a sentence saying there are none or a
// table of at most kProblemsShown rows.
void WriteProblems(Page& page) {
    const auto& problems = page.document.problems;
    page.html += "<section id=\"problems\"><h2>" + page.E(Text::Problems) + " (" +
                 std::to_string(problems.size()) + ")</h2>\n";
    // An empty list still writes the section, with a count of 0 and a sentence, and returns early
    // so no empty table is opened.
    if (problems.empty()) {
        page.html += "<p>" + page.E(Text::NoProblems) + "</p></section>\n";
        return;
    }
    page.html += "<table class=\"problems\">" + HeadRow({page.E(Text::Log), page.E(Text::Record),
                                                         page.E(Text::Reason), page.E(Text::Time)});
    // A page to read and print: a file with thousands of problems (a clock that jumped at
    // every record) shows the first ones and how many more; the JSON and CSV list them all.
    const size_t shown = std::min(problems.size(), kProblemsShown);
    for (size_t i = 0; i < shown; ++i) {
        const Problem& problem = problems[i];
        // The record number and the nearby time are optional. A missing one leaves its cell empty
        // rather than printing a placeholder.
        page.html +=
            Row({Escape(problem.log), problem.record ? std::to_string(*problem.record) : "",
                 Escape(problem.reason), problem.near ? DeviceTimeText(*problem.near) : ""});
    }
    page.html += "</table>";
    // Reached only when rows were cut. For example, 250 problems give 100 rows and a note ending
    // in +150.
    if (problems.size() > shown) {
        page.html += "<p class=\"note\" id=\"problems-more\">\xE2\x80\xA6 (+" +
                     std::to_string(problems.size() - shown) + ")</p>";
    }
    page.html += "</section>\n";
}

// The day in words: the chart's text alternative.
std::string DayDescription(const Day& day, const PageContext& page) {
    // Gathers the parts of the text from the day's records in their order. Readings and boluses
    // are listed with their clock time, carbohydrates are summed, and events are only counted. The
    // basal part comes from the day's segments, not from its records.
    const int language = page.language;
    std::string readings, boluses, basal;
    int carbs = 0, events = 0;
    bool anyCarbs = false;
    for (const Datum* datum : day.records) {
        const std::string clock = ClockText(CivilSeconds(datum->deviceTime));
        std::visit(open_data::PayloadVisitor{
                       [&](const Smbg& reading) {
                           readings += (readings.empty() ? "" : ", ") + clock + " " +
                                       GlucoseText(reading.value, page.unit, language);
                           // The out-of-range flags are appended in English capitals in every
                           // language, after the displayed value.
                           if (reading.range == Smbg::Range::High) readings += " HIGH";
                           if (reading.range == Smbg::Range::Low) readings += " LOW";
                           // Readings excluded from statistics stay in the text but carry the
                           // short not-counted mark, just as the legend gives them a mark of their
                           // own.
                           if (!CountsInStatistics(reading)) {
                               readings += std::string(" (") + Tr(Text::NotCountedShort, language) + ")";
                           }
                       },
                       [&](const Bolus& bolus) {
                           boluses += (boluses.empty() ? "" : ", ") + clock + " " + BolusText(bolus, language);
                       },
                       [&](const Food& food) {
                           // Grams accumulate as an int; for example, 30 g and 45 g on one day
                           // give 75 g. anyCarbs separates a day whose entries total 0 g, which
                           // still gets a line, from a day with no entries at all.
                           carbs += food.carbohydrateGrams;
                           anyCarbs = true;
                       },
                       [&](const DeviceEvent&) { ++events; },
                       // The basal line is told from the day's segments below; the calculator
                       // goes with its bolus, and the totals are the logbook's.
                       [](const open_data::Wizard&) {}, [](const Basal&) {}, [](const DailyTotal&) {},
                   },
                   datum->payload);
    }
    // Each segment shows its start time and then one of three things: the suspended word, a rate
    // with two decimals (prefixed by the temporary label for a temp basal), or a question mark
    // when the segment has no rate.
    for (const BasalSegment& segment : day.basal) {
        basal += (basal.empty() ? "" : ", ") + ClockText(segment.start) + " ";
        if (segment.delivery == Basal::Delivery::Suspend) {
            basal += Tr(Text::Suspended, language);
        } else {
            if (segment.delivery == Basal::Delivery::Temp)
                basal += std::string(Tr(Text::TemporaryBasal, language)) + " ";
            basal += segment.rate ? Fixed(*segment.rate, 2, language) + " U/h" : "?";
        }
    }
    // The parts appear in a fixed order whatever the order of the records. A day with none of them
    // gives an empty string.
    std::string text;
    if (!readings.empty())
        text += std::string(Tr(Text::Readings, language)) + " (" + UnitName(page.unit) + "): " +
                readings + ". ";
    if (!boluses.empty()) text += std::string(Tr(Text::Boluses, language)) + ": " + boluses + ". ";
    if (!basal.empty()) text += std::string(Tr(Text::Basal, language)) + ": " + basal + ". ";
    if (anyCarbs)
        text +=
            std::string(Tr(Text::Carbohydrates, language)) + ": " + std::to_string(carbs) + " g. ";
    if (events > 0)
        text += std::string(Tr(Text::EventsOfDay, language)) + ": " + std::to_string(events) + ".";
    // When the last part written ends in a space, that space is dropped, so the text ends on a
    // full stop.
    if (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

// A day has chart data if it has basal segments or any record other than a daily total. A day
// holding only daily totals is written by WriteDay as an empty-day note, and its totals appear in
// their own section.
bool HasChartData(const Day& day) {
    if (!day.basal.empty()) return true;
    for (const Datum* datum : day.records) {
        if (!std::holds_alternative<DailyTotal>(datum->payload)) return true;
    }
    return false;
}

// The weekday name in the page language, followed by the date text; both come from the same day
// number.
std::string DayHeading(int64_t number, int language) {
    return std::string(WeekdayName(Weekday(number), language)) + " " + DateText(number);
}

// A run of days without records: one note. `basal` says what basal ran through them, if any;
// `basalRecords` that some of them hold basal records (and nothing else).
void WriteEmptyDays(Page& page, int64_t first, int64_t last, const std::string& basal,
                    bool basalRecords = false) {
    // The heading is the first day alone, or the first and last day joined by a separator. Both
    // are escaped for HTML.
    std::string heading = Escape(DayHeading(first, page.language));
    if (last != first) heading += " \xE2\x80\x93 " + Escape(DayHeading(last, page.language));
    // Only a single day with no basal gets the no-data sentence. A run, or a single day with
    // basal, gets a count instead: for example, first 10 and last 12 give "3 ". The count is
    // followed by the basal-only phrase when basalRecords is set, otherwise by the
    // days-without-records phrase.
    std::string note =
        last == first && basal.empty()
            ? page.E(Text::NoDataDay)
            : std::to_string(last - first + 1) + " " +
                  page.E(basalRecords ? Text::DaysBasalOnly : Text::DaysWithoutRecords);
    if (!basal.empty()) note += "; " + basal;
    // data-date and data-last hold the first and last day of the run. The basal class is added
    // only when basal text was given.
    page.html += "<section class=\"day empty\" data-date=\"" + DateText(first) + "\" data-last=\"" +
                 DateText(last) + "\"><h3>" + heading + "</h3><p class=\"no-data" +
                 (basal.empty() ? "" : " basal") + "\">" + note +
                 "</p></section>\n";
}

// Writes one day section: the heading, the chart with the description as its text alternative, the
// same description as visible text, the clock notes, and an event table when the day has device
// events.
void WriteDay(Page& page, const Day& day, const ChartScale& scale, const TargetRange& range) {
    const std::string date = DateText(day.number);
    // A day without chart data gets the single-day empty note instead, so no empty chart is drawn.
    // WriteDays still counts it as a shown day.
    if (!HasChartData(day)) {
        WriteEmptyDays(page, day.number, day.number, "");
        return;
    }
    // The description is built once and used both inside the chart and in the paragraph below it,
    // so the two always say the same.
    const std::string description = DayDescription(day, page);
    page.html += "<section class=\"day\" id=\"day-" + date + "\" data-date=\"" + date + "\"><h3>" +
                 Escape(DayHeading(day.number, page.language)) + "</h3>\n";
    // The chart id is "c" followed by the date, the same date text as in the section's "day-" id.
    page.html += DayChart(day, scale, range, "c" + date, description, page.language);
    page.html += "\n<p class=\"day-text\">" + Escape(description) + "</p>\n";
    page.html += ClockNotesOfDay(page, day.number);
    std::string events;
    // Only DeviceEvent records go into the table. Each row holds the time, the event text, and the
    // log name and record number the event came from.
    for (const Datum* datum : day.records) {
        if (const auto* event = std::get_if<DeviceEvent>(&datum->payload)) {
            events += Row({ClockText(CivilSeconds(datum->deviceTime)),
                           Escape(EventText(*event, page.language)),
                           Escape(datum->origin.log) + " " + std::to_string(datum->origin.record)});
        }
    }
    if (!events.empty()) {
        page.html += "<table class=\"events\"><caption>" + page.E(Text::EventsOfDay) +
                     "</caption>" +
                     HeadRow({page.E(Text::Time), page.E(Text::Event), page.E(Text::Record)}) +
                     events + "</table>\n";
    }
    page.html += "</section>\n";
}

// The symbols use the same CSS classes as the chart marks, so the legend follows the chart's
// styles. The insulin symbols are added only when the scale reports insulin data.
std::string Legend(const Page& page, bool insulin) {
    auto item = [](const std::string& mark, const std::string& label) {
        return "<span class=\"key\"><svg viewBox=\"0 0 20 14\" width=\"20\" height=\"14\" "
               "aria-hidden=\"true\">" +
               mark + "</svg>" + label + "</span>";
    };
    std::string legend =
        "<p class=\"legend\">" +
        item("<rect class=\"target\" x=\"0\" y=\"2\" width=\"20\" height=\"10\"/>",
             page.E(Text::TargetRange)) +
        item("<circle class=\"g-in\" cx=\"10\" cy=\"7\" r=\"4\"/>", page.E(Text::InRange)) +
        item("<path class=\"g-low\" d=\"M5 3h10l-5 9z\"/>", page.E(Text::BelowRange)) +
        item("<path class=\"g-high\" d=\"M5 11h10l-5 -9z\"/>", page.E(Text::AboveRange)) +
        item("<circle class=\"g-off\" cx=\"10\" cy=\"7\" r=\"4\"/>", page.E(Text::NotCounted));
    if (insulin) {
        legend +=
            item("<rect class=\"b-sched\" x=\"0\" y=\"4\" width=\"20\" height=\"10\"/>",
                 page.E(Text::ScheduledBasal)) +
            item("<rect class=\"b-temp\" x=\"0\" y=\"4\" width=\"20\" height=\"10\"/>",
                 page.E(Text::TemporaryBasal)) +
            item("<rect class=\"b-susp\" x=\"0\" y=\"0\" width=\"20\" height=\"14\"/>",
                 page.E(Text::Suspended)) +
            item("<g class=\"bolus\"><path d=\"M5 2h10l-5 8z\"/></g>",
                 page.E(Text::Bolus) + " (U)") +
            item("<g class=\"alarm\"><path d=\"M10 1l7 12h-14z\"/></g>", page.E(Text::Alarm)) +
            item("<path class=\"event\" d=\"M10 1l6 6l-6 6l-6 -6z\"/>", page.E(Text::Event));
    }
    return legend + "</p>\n";
}

// Days that only a basal runs through, with no reading, bolus, carbohydrate or event, fold
// into one note with the days that have nothing: a damaged clock or a long pause must not
// make a chart per day.
bool OnlyBasal(const Day& day) {
    // A day without basal segments is never folded here, even when it has no other records;
    // WriteDay handles such days through HasChartData.
    if (day.basal.empty()) return false;
    for (const Datum* datum : day.records) {
        // Any reading, bolus, food, event or wizard record stops the fold. Basal and daily-total
        // records do not.
        if (!std::holds_alternative<Basal>(datum->payload) &&
            !std::holds_alternative<DailyTotal>(datum->payload)) {
            return false;
        }
    }
    return true;
}

// Collects consecutive days, fed newest first, into one note. The first Add after a flush fixes
// the last day, each later Add moves the first day earlier, and Flush writes the note and closes
// the run. Only the endpoints matter, so a whole gap can be added with two calls.
class EmptyRun {
  public:
    bool Open() const { return open_; }
    // continued is null for days with no records at all. For basal-only days it points to the day,
    // whose rates are gathered.
    void Add(int64_t day, const Day* continued) {
        if (!open_) {
            open_ = true;
            last_ = day;
            rates_.clear();
            basal_ = records_ = false;
        }
        // Callers add days in descending order, so the latest call gives the earliest day.
        first_ = day;
        if (!continued) return;
        basal_ = true;
        // Set when any basal-only day in the run holds records. This selects the basal-only
        // wording over the days-without-records wording.
        records_ = records_ || !continued->records.empty();
        for (const BasalSegment& segment : continued->basal) {
            // Rates are formatted with language 0, so with a point, and turned to the page's
            // separator only at Flush. A suspend counts as rate 0 and a missing rate as a question
            // mark.
            const std::string rate = segment.delivery == Basal::Delivery::Suspend
                                         ? std::string("0")
                                         : segment.rate ? Fixed(*segment.rate, 2, 0) : "?";
            // A rate with the same text as the previous one is kept once. The list may grow to
            // kMostRates + 1 entries; the extra entry is never printed and only records that more
            // rates ran.
            if (rates_.size() <= kMostRates && (rates_.empty() || rates_.back() != rate))
                rates_.push_back(rate);
        }
    }
    // Does nothing when no run is open, so callers can flush before every written day.
    void Flush(Page& page) {
        if (!open_) return;
        open_ = false;
        std::string basal;
        if (basal_) {
            basal = page.E(Text::BasalContinued);
            // The rates that ran (a long list is cut).
            std::string rates;
            for (size_t i = 0; i < rates_.size() && i < kMostRates; ++i) {
                std::string rate = rates_[i];
                // For languages whose separator is a comma, the first point in the rate text is
                // replaced by a comma.
                if (DecimalSeparator(page.language) == ',' && rate.find('.') != std::string::npos)
                    rate[rate.find('.')] = ',';
                rates += (i ? ", " : "") + rate;
            }
            // Only when the extra slot beyond kMostRates was filled does a trailing mark show that
            // the list was cut.
            if (rates_.size() > kMostRates) rates += ", \xE2\x80\xA6";
            basal += " (" + rates + " U/h)";
        }
        // first_ and last_ from the Adds bound the note. For example, Adds of 20, 18 and 17 give
        // one note from 17 to 20.
        WriteEmptyDays(page, first_, last_, basal, records_);
    }

  private:
    static constexpr size_t kMostRates = 8;
    bool open_ = false, basal_ = false, records_ = false;
    int64_t first_ = 0, last_ = 0;
    std::vector<std::string> rates_;
};

// Walks the days newest first against expected, the next day number the walk should meet. Any gap
// between the two becomes part of an empty run.
void WriteDays(Page& page, const PeriodFigures& figures, const TargetRange& range) {
    const std::vector<Day>& days = figures.days;
    // The scale is computed over all days, so every chart shares the same axes. Its unit is then
    // set from the page.
    ChartScale scale = ScaleFor(days);
    scale.unit = page.unit;
    page.html += "<section id=\"days\"><h2>" + page.E(Text::Days) + "</h2>\n" +
                 ChartDefinitions(scale, range, page.language) + Legend(page, scale.insulin);
    size_t shown = 0;
    EmptyRun run;
    int64_t expected = figures.period.last;
    // Opens the folded block just before the fifteenth written day. Empty-run notes flushed after
    // that point also fall inside the block.
    auto write = [&](const Day& day) {
        if (shown == kOpenDays) {
            page.html +=
                "<details class=\"older\"><summary>" + page.E(Text::OlderDays) + "</summary>\n";
        }
        WriteDay(page, day, scale, range);
        ++shown;
    };
    // The test i-- > 0 checks and then decrements, so the loop visits size-1 down to 0 and does
    // nothing for an empty vector.
    for (size_t i = days.size(); i-- > 0;) {
        const Day& day = days[i];
        // A gap lies above this day. For example, with period last 20 and a day numbered 17, it
        // adds 20 and 18, the days that have no Day at all.
        if (expected > day.number) {
            run.Add(expected, nullptr);
            run.Add(day.number + 1, nullptr);
        }
        expected = day.number - 1;
        // A basal-only day extends the open run instead of getting a chart.
        if (OnlyBasal(day)) {
            run.Add(day.number, &day);
            continue;
        }
        // A day with content first closes any run. The run holds newer days, so its note lands
        // before this day in newest-first order.
        run.Flush(page);
        write(day);
    }
    // The days between the oldest Day and the period's first day are added as a final gap. With no
    // days at all, the whole period becomes one note.
    if (!figures.period.Empty() && expected >= figures.period.first) {
        run.Add(expected, nullptr);
        run.Add(figures.period.first, nullptr);
    }
    run.Flush(page);
    // Closes the folded block only if it was opened, which happens once shown reaches kOpenDays
    // and another day is then written.
    if (shown > kOpenDays) page.html += "</details>\n";
    page.html += "</section>\n";
}

// A missing flag gives an empty cell, so an absent value stays distinct from an explicit no.
std::string Flag(const std::optional<bool>& flag, const Page& page) {
    if (!flag) return "";
    return page.E(*flag ? Text::Yes : Text::No);
}

// Picks the daily-total records whose date falls inside the period and writes them as a table.
// When there are none, no section is written at all.
void WriteDailyTotals(Page& page, const Period& period) {
    std::vector<const Datum*> totals;
    for (const Datum& datum : page.document.data) {
        const auto* total = std::get_if<DailyTotal>(&datum.payload);
        if (total && period.Holds(CivilSeconds(total->date) / kSecondsPerDay)) totals.push_back(&datum);
    }
    if (totals.empty()) return;
    const int lang = page.language;
    page.html +=
        "<section id=\"totals\"><h2>" + page.E(Text::DailyTotals) +
        "</h2><table class=\"totals\">" +
        HeadRow({page.E(Text::Date), page.E(Text::Basal) + " (U)", page.E(Text::Bolus) + " (U)",
                 page.E(Text::Total) + " (U)", page.E(Text::BasalShare),
                 page.E(Text::Confirmed) + " " + page.E(Text::Basal),
                 page.E(Text::Confirmed) + " " + page.E(Text::Bolus), page.E(Text::InProgress),
                 page.E(Text::Error)});
    // The rows run in reverse of document order.
    for (auto it = totals.rbegin(); it != totals.rend(); ++it) {
        const auto& total = std::get<DailyTotal>((*it)->payload);
        std::string share;
        // The share needs both basal and total and a positive total, which avoids a division by
        // zero. For example, basal 18 and total 40 give 45 %, rounded to no decimals.
        if (total.basal && total.total && ToDouble(*total.total) > 0) {
            share = Fixed(100.0 * ToDouble(*total.basal) / ToDouble(*total.total), 0, lang) + " %";
        }
        // The in-progress cell shows yes only when the flag is true; false leaves it empty.
        page.html += Row({DateText(CivilSeconds(total.date) / kSecondsPerDay),
                          total.basal ? DecimalDisplay(*total.basal, lang) : "",
                          total.bolus ? DecimalDisplay(*total.bolus, lang) : "",
                          total.total ? DecimalDisplay(*total.total, lang) : "", share,
                          Flag(total.basalConfirmed, page), Flag(total.bolusConfirmed, page),
                          total.inProgress ? page.E(Text::Yes) : "", Escape(total.error)});
    }
    page.html += "</table></section>\n";
}

// Integer division drops any part below a second, so 5400999 ms becomes 5400 s, the same as
// 5400000 ms.
std::string StartText(int64_t ms) {
    return ClockText(ms / 1000);
}

void WriteEntries(Page& page, Text heading, const std::vector<ScheduleEntry>& entries,
                  bool glucose) {
    // Schedules with no entries produce no table.
    if (entries.empty()) return;
    // Glucose values get a caption suffix of the page unit per insulin unit. Their values are
    // converted with GlucoseText, while other values are shown as stored decimals.
    const std::string unit = glucose ? " (" + std::string(UnitName(page.unit)) + "/U)" : "";
    page.html += "<table class=\"setting\"><caption>" + page.E(heading) + unit + "</caption>" +
                 HeadRow({page.E(Text::Start), page.E(Text::Value)});
    for (const ScheduleEntry& entry : entries) {
        page.html += Row({StartText(entry.startMs),
                          glucose ? GlucoseText(ToDouble(entry.value), page.unit, page.language)
                                  : DecimalDisplay(entry.value, page.language)});
    }
    page.html += "</table>\n";
}

void WriteSettings(Page& page) {
    page.html += "<section id=\"settings\"><h2>" + page.E(Text::Settings) + "</h2>\n";
    // A document without pump settings still gets the section, holding a sentence and no tables.
    if (!page.document.pumpSettings) {
        page.html += "<p>" + page.E(Text::NoSettings) + "</p></section>\n";
        return;
    }
    const PumpSettings& settings = *page.document.pumpSettings;
    if (!settings.basalSchedules.empty()) {
        page.html += "<h3>" + page.E(Text::BasalSchedules) + "</h3><div class=\"schedules\">\n";
        for (const auto& schedule : settings.basalSchedules) {
            // A schedule is marked active only when an active name exists and equals the
            // schedule's name.
            const bool active =
                settings.activeSchedule && *settings.activeSchedule == schedule.first;
            page.html += "<figure class=\"schedule\"><figcaption>" + Escape(schedule.first) +
                         (active ? " (" + page.E(Text::ActiveSchedule) + ")" : "") +
                         "</figcaption>" +
                         ScheduleChart(schedule.second, schedule.first, page.language) + "<table>" +
                         HeadRow({page.E(Text::Start), page.E(Text::Rate)});
            for (const ScheduleEntry& entry : schedule.second) {
                page.html +=
                    Row({StartText(entry.startMs), DecimalDisplay(entry.value, page.language)});
            }
            page.html += "</table></figure>\n";
        }
        page.html += "</div>\n";
    }
    page.html += "<div class=\"settings-tables\">";
    WriteEntries(page, Text::CarbRatio, settings.carbRatio, false);
    WriteEntries(page, Text::Sensitivity, settings.insulinSensitivity, true);  // per U
    // Target entries carry optional target and correction-above values. A missing one leaves its
    // cell empty.
    if (!settings.bgTarget.empty()) {
        page.html +=
            "<table class=\"setting\"><caption>" + page.E(Text::GlucoseTarget) + " (" +
            UnitName(page.unit) + ")</caption>" +
            HeadRow({page.E(Text::Start), page.E(Text::GlucoseTarget), page.E(Text::CorrectAbove)});
        for (const TargetEntry& entry : settings.bgTarget) {
            page.html +=
                Row({StartText(entry.startMs),
                     entry.target ? GlucoseText(*entry.target, page.unit, page.language) : "",
                     entry.high ? GlucoseText(*entry.high, page.unit, page.language) : ""});
        }
        page.html += "</table>\n";
    }
    // Device settings are name and value text pairs, escaped exactly as given.
    if (!settings.deviceSettings.empty()) {
        page.html += "<table class=\"setting\"><caption>" + page.E(Text::DeviceSettings) +
                     "</caption>" + HeadRow({page.E(Text::Name), page.E(Text::Value)});
        for (const auto& setting : settings.deviceSettings) {
            page.html += Row({Escape(setting.first), Escape(setting.second)});
        }
        page.html += "</table>\n";
    }
    page.html += "</div></section>\n";
}

}  // namespace

// Accepts a bare two-letter code, or one followed by '_' or '-' and at least one more character.
// For example, "de_CH" gives 1 and "EN" gives 0, while "deu" and "de-" give nothing. The numbers
// returned are the catalogue numbers ColumnOf understands.
std::optional<int> LanguageForName(std::string_view name) {
    if (name.size() != 2 && (name.size() < 4 || (name[2] != '_' && name[2] != '-'))) {
        return std::nullopt;
    }
    std::string code;
    for (size_t i = 0; i < 2; ++i)
        code += static_cast<char>(std::tolower(static_cast<unsigned char>(name[i])));
    if (code == "en") return 0;
    if (code == "de") return 1;
    if (code == "fr") return 2;
    if (code == "it") return 3;
    if (code == "nl") return 5;
    return std::nullopt;
}

// Returns the newest day number when newest is true and the oldest when it is false. Each day
// number is the record's civil seconds divided by kSecondsPerDay. An empty document yields no
// value.
std::optional<int64_t> NewestDay(const Document& document, bool newest) {
    std::optional<int64_t> result;
    for (const Datum& datum : document.data) {
        const int64_t day = CivilSeconds(datum.deviceTime) / kSecondsPerDay;
        if (!result || (newest ? day > *result : day < *result)) result = day;
    }
    return result;
}

std::string RenderReport(const Document& document, const ReportOptions& options) {
    Page page{{document, options.language, options.unit}, std::string()};
    // The requested period is resolved against the oldest and newest record days of the document.
    const Period period =
        ResolvePeriod(options.period, NewestDay(document, false), NewestDay(document, true));
    // deviceRange feeds the figures and the front page, while the default-constructed range below
    // drives the day charts.
    const TargetRange deviceRange = FindTargetRange(document);
    const PeriodFigures figures = FiguresFor(document, period, deviceRange);
    // Marks and bands follow the consensus range; the device's own goal is a figure beside it.
    const TargetRange range;
    // Reserves an estimate to cut down reallocations. For example, 30 days reserve 16384 + 30 ×
    // 4096 = 139264 bytes; a larger page simply grows past it.
    page.html.reserve(16384 + figures.days.size() * 4096);
    // The lang attribute and the page texts both go through ColumnOf, so they agree. The model
    // name is escaped before it goes into the title.
    page.html += "<!DOCTYPE html>\n<html lang=\"" + std::string(LanguageTag(page.language)) +
                 "\"><head><meta charset=\"utf-8\"><meta name=\"viewport\" "
                 "content=\"width=device-width, initial-scale=1\"><title>" +
                 page.E(Text::Title) + " \xE2\x80\x93 " + Escape(document.source.model) +
                 "</title><style>" + kReportStyle + "</style></head><body>\n";
    page.html += PageOne(page, figures, deviceRange);
    page.html += Logbook(page, figures);
    WriteProblems(page);
    WriteDays(page, figures, range);
    WriteDailyTotals(page, period);
    WriteSettings(page);
    page.html += "</body></html>\n";
    // Moves the buffer out rather than copying the whole page.
    return std::move(page.html);
}

bool WriteReport(const std::string& path, const Document& document, const ReportOptions& options) {
    // The whole page is rendered in memory before the write, and the result is whatever
    // WriteWholeFile returns.
    return WriteWholeFile(path, RenderReport(document, options));
}

}  // namespace vessilo::report
