#include "core/open_data/csv_writer.h"

#include <cstdio>

#include "core/open_data/decimal_text.h"

namespace vessilo::open_data {

namespace {

// One CSV file under construction.
class Table {
  public:
    Table(const char* name, std::vector<const char*> columns) : name_(name) {
        for (const char* column : columns) Cell(column);
        EndRow();
    }
    void Cell(std::string_view text) {
        if (!rowStarted_) {
            rowStarted_ = true;
        } else {
            out_ += ',';
        }
        if (!NeedsQuotes(text)) {
            out_ += text;
            return;
        }
        out_ += '"';
        for (char c : text) {
            if (c == '"') out_ += '"';
            out_ += c;
        }
        out_ += '"';
    }
    void Cell(const char* text) { Cell(std::string_view(text)); }
    void Cell(const std::string& text) { Cell(std::string_view(text)); }
    void Empty() { Cell(std::string_view()); }
    // A cell of text that never needs quotes, written in place.
    std::string& PlainCell() {
        if (rowStarted_) out_ += ',';
        rowStarted_ = true;
        return out_;
    }
    // Numbers never need quotes: they are appended in place.
    void Cell(const std::optional<Decimal>& v) {
        std::string& out = PlainCell();
        if (v) AppendDecimal(out, *v);
    }
    void Cell(const std::optional<int>& v) {
        std::string& out = PlainCell();
        if (v) AppendWhole(out, *v);
    }
    void Cell(const std::optional<int64_t>& v) {
        std::string& out = PlainCell();
        if (v) AppendWhole(out, *v);
    }
    void Cell(const std::optional<bool>& v) {
        std::string& out = PlainCell();
        if (v) out += *v ? "true" : "false";
    }
    void Whole(int64_t v) { AppendWhole(PlainCell(), v); }
    void Time(const std::optional<DeviceTime>& time) {
        std::string& out = PlainCell();
        if (time) AppendDeviceTime(out, *time);
    }
    // Milliseconds as seconds; durations from the devices are whole seconds.
    void Seconds(const std::optional<int64_t>& ms) {
        std::string& out = PlainCell();
        if (ms) AppendDecimal(out, {*ms, 3});
    }
    void EndRow() {
        out_ += "\r\n";
        rowStarted_ = false;
    }
    std::pair<std::string, std::string> Take() { return {name_, std::move(out_)}; }

  private:
    static bool NeedsQuotes(std::string_view text) {
        for (const char c : text) {
            if (c == ',' || c == '"' || c == '\r' || c == '\n') return true;
        }
        return false;
    }

    std::string name_;
    std::string out_;
    bool rowStarted_ = false;
};

// The columns every data file starts with.
const std::vector<const char*> kLead = {"device_time", "utc_time", "timezone_offset_min", "log",
                                        "record"};

std::vector<const char*> Columns(std::vector<const char*> own) {
    std::vector<const char*> all = kLead;
    all.insert(all.end(), own.begin(), own.end());
    return all;
}

// The columns every data row starts with: times and origin.
void Lead(Table& t, const Datum& d) {
    AppendDeviceTime(t.PlainCell(), d.deviceTime);
    if (d.utcMilliseconds) {
        AppendUtc(t.PlainCell(), *d.utcMilliseconds);
    } else {
        t.Empty();
    }
    t.Cell(d.timezoneOffsetMinutes);
    t.Cell(d.origin.log);
    t.Whole(d.origin.record);
}

std::string Joined(const std::vector<std::string>& items) {
    std::string text;
    for (size_t i = 0; i < items.size(); ++i) text += (i > 0 ? ";" : "") + items[i];
    return text;
}

std::string HoursMinutes(int64_t ms) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", static_cast<int>(ms / 3600000),
                  static_cast<int>(ms / 60000 % 60));
    return text;
}

struct Tables {
    Table glucose{"glucose.csv",
                  Columns({"value_mg_dl", "sub_type", "out_of_range", "threshold_mg_dl",
                           "control_solution", "excluded_from_statistics", "deleted",
                           "temperature_warning", "tags"})};
    Table boluses{"boluses.csv",
                  Columns({"sub_type", "normal_u", "extended_u", "total_u", "duration_s"})};
    Table calculator{"calculator.csv",
                     Columns({"recommended_carb_u", "recommended_correction_u",
                              "recommended_net_u", "carb_input_g", "bg_input_mg_dl",
                              "insulin_on_board_u", "meal_insulin_on_board_u",
                              "carb_ratio_g_per_u", "sensitivity_mg_dl_per_u", "target_mg_dl",
                              "correct_above_mg_dl", "reverse_correction", "bolus_log",
                              "bolus_record"})};
    Table basal{"basal.csv", Columns({"delivery_type", "rate_u_per_h", "percent",
                                      "duration_s", "expected_duration_s", "schedule_name"})};
    Table food{"food.csv", Columns({"carbohydrate_g", "preset"})};
    Table events{"events.csv",
                 Columns({"sub_type", "alarm_type", "alarm_name", "alarm_number", "alarm_text",
                          "alarm_category", "status", "reason", "from_device_time",
                          "to_device_time", "time_remaining", "volume_remaining",
                          "record_type"})};
    Table totals{"daily_totals.csv",
                 Columns({"date", "basal_u", "bolus_u", "total_u", "basal_confirmed",
                          "bolus_confirmed", "in_progress", "error"})};
};

struct Rows {
    Tables& t;
    const Datum& d;

    void operator()(const Smbg& s) const {
        Table& g = t.glucose;
        Lead(g, d);
        g.Whole(s.value);
        g.Cell(s.manual ? "manual" : "");
        g.Cell(s.range == Smbg::Range::High ? "high" : s.range == Smbg::Range::Low ? "low" : "");
        s.range != Smbg::Range::Inside ? g.Whole(s.threshold) : g.Empty();
        g.Cell(s.controlSolution);
        g.Cell(s.excludedFromStatistics);
        g.Cell(s.deleted);
        g.Cell(s.temperatureWarning);
        g.Cell(Joined(s.tags));
        g.EndRow();
    }
    void operator()(const Bolus& b) const {
        Table& o = t.boluses;
        Lead(o, d);
        o.Cell(BolusKindName(b.kind));
        o.Cell(b.normal);
        o.Cell(b.extended);
        o.Cell(b.total);
        o.Seconds(b.durationMs);
        o.EndRow();
    }
    void operator()(const Wizard& w) const {
        Table& o = t.calculator;
        Lead(o, d);
        o.Cell(w.recommendedCarb);
        o.Cell(w.recommendedCorrection);
        o.Cell(w.recommendedNet);
        o.Cell(w.carbInput);
        o.Cell(w.bgInput);
        o.Cell(w.insulinOnBoard);
        o.Cell(w.mealInsulinOnBoard);
        o.Cell(w.insulinCarbRatio);
        o.Cell(w.insulinSensitivity);
        o.Cell(w.bgTarget);
        o.Cell(w.bgCorrectAbove);
        o.Cell(w.reverseCorrection);
        if (w.bolus) {
            o.Cell(w.bolus->log);
            o.Whole(w.bolus->record);
        } else {
            o.Empty();
            o.Empty();
        }
        o.EndRow();
    }
    void operator()(const Basal& b) const {
        Table& o = t.basal;
        Lead(o, d);
        o.Cell(DeliveryName(b.delivery));
        o.Cell(b.rate);
        o.Cell(b.percent);
        o.Seconds(b.durationMs);
        o.Seconds(b.expectedDurationMs);
        o.Cell(b.scheduleName.value_or(""));
        o.EndRow();
    }
    void operator()(const Food& f) const {
        Table& o = t.food;
        Lead(o, d);
        o.Whole(f.carbohydrateGrams);
        o.Cell(f.preset);
        o.EndRow();
    }
    void operator()(const DeviceEvent& e) const {
        static const char* const kSub[] = {"alarm",           "status",           "reservoirChange",
                                           "timeChange",      "bolusTermination", "basalTermination",
                                           "other"};
        Table& o = t.events;
        Lead(o, d);
        o.Cell(kSub[static_cast<int>(e.kind)]);
        o.Cell(e.alarmType);
        o.Cell(e.alarmName);
        o.Cell(e.alarmNumber);
        o.Cell(e.alarmText);
        o.Cell(e.category);
        o.Cell(e.status);
        o.Cell(e.reason);
        o.Time(e.from);
        o.Time(e.to);
        o.Cell(e.timeRemaining);
        o.Cell(e.volumeRemaining);
        o.Cell(e.recordType);
        o.EndRow();
    }
    void operator()(const DailyTotal& x) const {
        Table& o = t.totals;
        Lead(o, d);
        char date[16];
        std::snprintf(date, sizeof date, "%04d-%02d-%02d", x.date.year, x.date.month, x.date.day);
        o.Cell(date);
        o.Cell(x.basal);
        o.Cell(x.bolus);
        o.Cell(x.total);
        o.Cell(x.basalConfirmed);
        o.Cell(x.bolusConfirmed);
        o.Cell(std::optional<bool>(x.inProgress));
        o.Cell(x.error);
        o.EndRow();
    }
};

void Schedule(Table& o, const std::string& name, const char* kind,
              const std::vector<ScheduleEntry>& entries, const char* units) {
    for (const ScheduleEntry& e : entries) {
        o.Cell(name);
        o.Cell(kind);
        o.Cell(HoursMinutes(e.startMs));
        o.Cell(DecimalText(e.value));
        o.Cell(units);
        o.EndRow();
    }
}

}  // namespace

std::vector<std::pair<std::string, std::string>> WriteCsvFiles(const Document& document) {
    Tables tables;
    for (const Datum& datum : document.data) std::visit(Rows{tables, datum}, datum.payload);

    Table settings("settings.csv", {"name", "value"});
    Table schedules("schedules.csv", {"schedule", "kind", "start", "value", "units"});
    if (const auto& s = document.pumpSettings) {
        if (s->activeSchedule) {
            settings.Cell("activeSchedule");
            settings.Cell(*s->activeSchedule);
            settings.EndRow();
        }
        for (const auto& [name, value] : s->deviceSettings) {
            settings.Cell(name);
            settings.Cell(value);
            settings.EndRow();
        }
        for (const auto& [name, entries] : s->basalSchedules) {
            Schedule(schedules, name, "basal", entries, "U/h");
        }
        Schedule(schedules, "", "carbRatio", s->carbRatio, "g/U");
        Schedule(schedules, "", "insulinSensitivity", s->insulinSensitivity, "mg/dL per U");
        for (const TargetEntry& e : s->bgTarget) {
            for (const auto& [kind, value] : {std::pair{"bgTarget", e.target},
                                              std::pair{"bgCorrectAbove", e.high}}) {
                if (!value) continue;
                schedules.Cell("");
                schedules.Cell(kind);
                schedules.Cell(HoursMinutes(e.startMs));
                schedules.Whole(*value);
                schedules.Cell("mg/dL");
                schedules.EndRow();
            }
        }
    }
    Table problems("problems.csv", {"log", "record", "reason"});
    for (const Problem& p : document.problems) {
        problems.Cell(p.log);
        problems.Cell(p.record);
        problems.Cell(p.reason);
        problems.EndRow();
    }
    return {tables.glucose.Take(), tables.boluses.Take(), tables.calculator.Take(),
            tables.basal.Take(),   tables.food.Take(),    tables.events.Take(),
            tables.totals.Take(),  settings.Take(),       schedules.Take(),
            problems.Take()};
}

}  // namespace vessilo::open_data
