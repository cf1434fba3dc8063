#include "core/report/report_writer.h"

#include <algorithm>
#include <cctype>

#include "core/open_data/decimal_text.h"
#include "core/report/day_chart.h"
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

struct Page {
    const Document& document;
    int language;
    std::string html;

    const char* T(Text text) const { return Tr(text, language); }
    std::string E(Text text) const { return Escape(Tr(text, language)); }
};

std::string Row(std::initializer_list<std::string> cells) {
    std::string row = "<tr>";
    for (const std::string& cell : cells) row += "<td>" + cell + "</td>";
    return row + "</tr>\n";
}

std::string HeadRow(std::initializer_list<std::string> cells) {
    std::string row = "<tr>";
    for (const std::string& cell : cells) row += "<th scope=\"col\">" + cell + "</th>";
    return row + "</tr>\n";
}

std::string Percent(int part, int whole, int language) {
    return Fixed(whole > 0 ? 100.0 * part / whole : 0.0, 1, language) + " %";
}

std::string Item(const std::string& id, const std::string& label, const std::string& value) {
    return "<dt>" + label + "</dt><dd id=\"" + id + "\">" + value + "</dd>\n";
}

std::string ZoneText(const TimeZoneChoice& zone, const Page& page) {
    switch (zone.kind) {
        case TimeZoneChoice::Kind::Named:
            return Escape(zone.name);
        case TimeZoneChoice::Kind::FixedOffset: {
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

void WriteHeader(Page& page, const std::vector<Day>& days) {
    const Source& source = page.document.source;
    std::string utc = UtcText(page.document.exportedAtUtcMs);  // 2026-03-08T19:00:00.000Z
    utc = utc.substr(0, 10) + " " + utc.substr(11, 5) + " UTC";
    std::string period = "\xE2\x80\x93";
    if (!days.empty()) {
        period = DateText(days.front().number) + " \xE2\x80\x93 " + DateText(days.back().number);
    }
    page.html += "<header><h1>" + page.E(Text::Title) + "</h1><dl class=\"facts\">\n";
    page.html += Item("device", page.E(Text::Device), Escape(source.model));
    if (source.serialNumber) {
        page.html += Item("serial", page.E(Text::SerialNumber), Escape(*source.serialNumber));
    }
    if (source.file) page.html += Item("file", page.E(Text::File), Escape(*source.file));
    if (source.port) page.html += Item("port", page.E(Text::Port), Escape(*source.port));
    page.html += Item("period", page.E(Text::Period), period);
    page.html += Item("imported", page.E(Text::ImportedAt), utc);
    page.html += Item("zone", page.E(Text::TimeZone), ZoneText(page.document.timezone, page));
    page.html += "</dl></header>\n";
}

void WriteSummary(Page& page, const std::vector<Day>& days, const TargetRange& range) {
    const int lang = page.language;
    const GlucoseSummary glucose = SummariseGlucose(page.document, range);
    const InsulinSummary insulin = SummariseInsulin(page.document, days);
    page.html +=
        "<section id=\"summary\"><h2>" + page.E(Text::Summary) + "</h2><dl class=\"figures\">\n";
    page.html +=
        Item("sum-target", page.E(Text::TargetRange),
             std::to_string(range.low) + "\xE2\x80\x93" + std::to_string(range.high) + " mg/dL (" +
                 page.E(range.fromDevice ? Text::TargetFromDevice : Text::TargetStandard) + ")");
    std::string readings = std::to_string(glucose.count);
    if (glucose.notCounted > 0) {
        readings += " <span class=\"note\">(+" + std::to_string(glucose.notCounted) + " " +
                    page.E(Text::NotCounted) + ")</span>";
    }
    page.html += Item("sum-readings", page.E(Text::GlucoseReadings), readings);
    if (glucose.count > 0) {
        page.html +=
            Item("sum-mean", page.E(Text::MeanGlucose), Fixed(glucose.mean, 1, lang) + " mg/dL");
        page.html += Item("sum-below", page.E(Text::BelowRange),
                          Percent(glucose.below, glucose.count, lang));
        page.html +=
            Item("sum-in", page.E(Text::InRange), Percent(glucose.within, glucose.count, lang));
        page.html += Item("sum-above", page.E(Text::AboveRange),
                          Percent(glucose.above, glucose.count, lang));
        page.html += Item("sum-under70", page.E(Text::Below70), std::to_string(glucose.under70));
        page.html += Item("sum-under54", page.E(Text::Below54), std::to_string(glucose.under54));
    } else {
        page.html += "<dt></dt><dd id=\"sum-no-readings\">" + page.E(Text::NoReadings) + "</dd>\n";
    }
    if (!insulin.days.empty()) {
        std::string source;
        if (insulin.summaryDays > 0) {
            source += page.E(Text::FromSummaries) + ": " + std::to_string(insulin.summaryDays);
        }
        if (insulin.computedDays > 0) {
            if (!source.empty()) source += "; ";
            source += page.E(Text::Computed) + ": " + std::to_string(insulin.computedDays);
        }
        page.html += Item(
            "sum-basal", page.E(Text::AverageDailyInsulin) + " \xE2\x80\x93 " + page.E(Text::Basal),
            Fixed(insulin.basal, 2, lang) + " U");
        page.html += Item(
            "sum-bolus", page.E(Text::AverageDailyInsulin) + " \xE2\x80\x93 " + page.E(Text::Bolus),
            Fixed(insulin.bolus, 2, lang) + " U");
        page.html += Item(
            "sum-total", page.E(Text::AverageDailyInsulin) + " \xE2\x80\x93 " + page.E(Text::Total),
            Fixed(insulin.total, 2, lang) + " U");
        page.html += Item("sum-insulin-days", page.E(Text::DaysCounted),
                          "<span id=\"sum-days\">" + std::to_string(insulin.days.size()) +
                              "</span> (" + source + ")");
    } else {
        page.html += "<dt>" + page.E(Text::AverageDailyInsulin) +
                     "</dt><dd id=\"sum-no-insulin\">" + page.E(Text::NoInsulin) + "</dd>\n";
    }
    page.html += "</dl></section>\n";
}

void WriteProblems(Page& page) {
    const auto& problems = page.document.problems;
    page.html += "<section id=\"problems\"><h2>" + page.E(Text::Problems) + " (" +
                 std::to_string(problems.size()) + ")</h2>\n";
    if (problems.empty()) {
        page.html += "<p>" + page.E(Text::NoProblems) + "</p></section>\n";
        return;
    }
    page.html += "<table class=\"problems\">" + HeadRow({page.E(Text::Log), page.E(Text::Record),
                                                         page.E(Text::Reason), page.E(Text::Time)});
    for (const Problem& problem : problems) {
        page.html +=
            Row({Escape(problem.log), problem.record ? std::to_string(*problem.record) : "",
                 Escape(problem.reason), problem.near ? DeviceTimeText(*problem.near) : ""});
    }
    page.html += "</table></section>\n";
}

// The day in words: the chart's text alternative.
std::string DayDescription(const Day& day, int language) {
    std::string readings, boluses, basal;
    int carbs = 0, events = 0;
    bool anyCarbs = false;
    for (const Datum* datum : day.records) {
        const std::string clock = ClockText(CivilSeconds(datum->deviceTime));
        if (const auto* reading = std::get_if<Smbg>(&datum->payload)) {
            readings +=
                (readings.empty() ? "" : ", ") + clock + " " + std::to_string(reading->value);
            if (reading->range == Smbg::Range::High) readings += " HIGH";
            if (reading->range == Smbg::Range::Low) readings += " LOW";
            if (!CountsInStatistics(*reading)) {
                readings += std::string(" (") + Tr(Text::NotCountedShort, language) + ")";
            }
        } else if (const auto* bolus = std::get_if<Bolus>(&datum->payload)) {
            boluses += (boluses.empty() ? "" : ", ") + clock + " " + BolusText(*bolus, language);
        } else if (const auto* food = std::get_if<Food>(&datum->payload)) {
            carbs += food->carbohydrateGrams;
            anyCarbs = true;
        } else if (std::holds_alternative<DeviceEvent>(datum->payload)) {
            ++events;
        }
    }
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
    std::string text;
    if (!readings.empty())
        text += std::string(Tr(Text::Readings, language)) + " (mg/dL): " + readings + ". ";
    if (!boluses.empty()) text += std::string(Tr(Text::Boluses, language)) + ": " + boluses + ". ";
    if (!basal.empty()) text += std::string(Tr(Text::Basal, language)) + ": " + basal + ". ";
    if (anyCarbs)
        text +=
            std::string(Tr(Text::Carbohydrates, language)) + ": " + std::to_string(carbs) + " g. ";
    if (events > 0)
        text += std::string(Tr(Text::EventsOfDay, language)) + ": " + std::to_string(events) + ".";
    if (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

bool HasChartData(const Day& day) {
    if (!day.basal.empty()) return true;
    for (const Datum* datum : day.records) {
        if (!std::holds_alternative<DailyTotal>(datum->payload)) return true;
    }
    return false;
}

std::string DayHeading(int64_t number, int language) {
    return std::string(WeekdayName(Weekday(number), language)) + " " + DateText(number);
}

void WriteEmptyDays(Page& page, int64_t first, int64_t last) {
    std::string heading = Escape(DayHeading(first, page.language));
    if (last != first) heading += " \xE2\x80\x93 " + Escape(DayHeading(last, page.language));
    page.html += "<section class=\"day empty\" data-date=\"" + DateText(first) + "\" data-last=\"" +
                 DateText(last) + "\"><h3>" + heading + "</h3><p class=\"no-data\">" +
                 page.E(Text::NoDataDay) + "</p></section>\n";
}

void WriteDay(Page& page, const Day& day, const ChartScale& scale, const TargetRange& range) {
    const std::string date = DateText(day.number);
    if (!HasChartData(day)) {
        WriteEmptyDays(page, day.number, day.number);
        return;
    }
    const std::string description = DayDescription(day, page.language);
    page.html += "<section class=\"day\" id=\"day-" + date + "\" data-date=\"" + date + "\"><h3>" +
                 Escape(DayHeading(day.number, page.language)) + "</h3>\n";
    page.html += DayChart(day, scale, range, "c" + date, description, page.language);
    page.html += "\n<p class=\"day-text\">" + Escape(description) + "</p>\n";
    std::string events;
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

void WriteDays(Page& page, const std::vector<Day>& days, const TargetRange& range) {
    const ChartScale scale = ScaleFor(days);
    page.html += "<section id=\"days\"><h2>" + page.E(Text::Days) + "</h2>\n" +
                 ChartDefinitions(scale, range, page.language) + Legend(page, scale.insulin);
    size_t shown = 0;
    for (size_t i = days.size(); i-- > 0;) {
        if (shown == kOpenDays) {
            page.html +=
                "<details class=\"older\"><summary>" + page.E(Text::OlderDays) + "</summary>\n";
        }
        WriteDay(page, days[i], scale, range);
        ++shown;
        // Days between two days with records had none: one note for the whole gap.
        if (i > 0 && days[i - 1].number + 1 < days[i].number) {
            WriteEmptyDays(page, days[i - 1].number + 1, days[i].number - 1);
        }
    }
    if (shown > kOpenDays) page.html += "</details>\n";
    page.html += "</section>\n";
}

std::string Flag(const std::optional<bool>& flag, const Page& page) {
    if (!flag) return "";
    return page.E(*flag ? Text::Yes : Text::No);
}

void WriteDailyTotals(Page& page) {
    std::vector<const Datum*> totals;
    for (const Datum& datum : page.document.data) {
        if (std::holds_alternative<DailyTotal>(datum.payload)) totals.push_back(&datum);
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
    for (auto it = totals.rbegin(); it != totals.rend(); ++it) {
        const auto& total = std::get<DailyTotal>((*it)->payload);
        std::string share;
        if (total.basal && total.total && ToDouble(*total.total) > 0) {
            share = Fixed(100.0 * ToDouble(*total.basal) / ToDouble(*total.total), 0, lang) + " %";
        }
        page.html += Row({DateText(CivilSeconds(total.date) / kSecondsPerDay),
                          total.basal ? DecimalDisplay(*total.basal, lang) : "",
                          total.bolus ? DecimalDisplay(*total.bolus, lang) : "",
                          total.total ? DecimalDisplay(*total.total, lang) : "", share,
                          Flag(total.basalConfirmed, page), Flag(total.bolusConfirmed, page),
                          total.inProgress ? page.E(Text::Yes) : "", Escape(total.error)});
    }
    page.html += "</table></section>\n";
}

std::string StartText(int64_t ms) {
    return ClockText(ms / 1000);
}

void WriteEntries(Page& page, Text heading, const std::vector<ScheduleEntry>& entries) {
    if (entries.empty()) return;
    page.html += "<table class=\"setting\"><caption>" + page.E(heading) + "</caption>" +
                 HeadRow({page.E(Text::Start), page.E(Text::Value)});
    for (const ScheduleEntry& entry : entries) {
        page.html += Row({StartText(entry.startMs), DecimalDisplay(entry.value, page.language)});
    }
    page.html += "</table>\n";
}

void WriteSettings(Page& page) {
    page.html += "<section id=\"settings\"><h2>" + page.E(Text::Settings) + "</h2>\n";
    if (!page.document.pumpSettings) {
        page.html += "<p>" + page.E(Text::NoSettings) + "</p></section>\n";
        return;
    }
    const PumpSettings& settings = *page.document.pumpSettings;
    if (!settings.basalSchedules.empty()) {
        page.html += "<h3>" + page.E(Text::BasalSchedules) + "</h3><div class=\"schedules\">\n";
        for (const auto& schedule : settings.basalSchedules) {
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
    WriteEntries(page, Text::CarbRatio, settings.carbRatio);
    WriteEntries(page, Text::Sensitivity, settings.insulinSensitivity);
    if (!settings.bgTarget.empty()) {
        page.html +=
            "<table class=\"setting\"><caption>" + page.E(Text::GlucoseTarget) + "</caption>" +
            HeadRow({page.E(Text::Start), page.E(Text::GlucoseTarget), page.E(Text::CorrectAbove)});
        for (const TargetEntry& entry : settings.bgTarget) {
            page.html +=
                Row({StartText(entry.startMs), entry.target ? std::to_string(*entry.target) : "",
                     entry.high ? std::to_string(*entry.high) : ""});
        }
        page.html += "</table>\n";
    }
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

std::string RenderReport(const Document& document, const ReportOptions& options) {
    Page page{document, options.language, std::string()};
    const std::vector<Day> days = SplitIntoDays(document);
    const TargetRange range = FindTargetRange(document);
    page.html.reserve(4096 + document.data.size() * 400);
    page.html += "<!DOCTYPE html>\n<html lang=\"" + std::string(LanguageTag(page.language)) +
                 "\"><head><meta charset=\"utf-8\"><meta name=\"viewport\" "
                 "content=\"width=device-width, initial-scale=1\"><title>" +
                 page.E(Text::Title) + " \xE2\x80\x93 " + Escape(document.source.model) +
                 "</title><style>" + kReportStyle + "</style></head><body>\n";
    WriteHeader(page, days);
    WriteSummary(page, days, range);
    WriteProblems(page);
    WriteDays(page, days, range);
    WriteDailyTotals(page);
    WriteSettings(page);
    page.html += "</body></html>\n";
    return std::move(page.html);
}

bool WriteReport(const std::string& path, const Document& document, const ReportOptions& options) {
    return WriteWholeFile(path, RenderReport(document, options));
}

}  // namespace vessilo::report
