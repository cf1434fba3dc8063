/*
 * Writes a Document as ten CSV files through a CsvOpener: seven data tables, one per payload kind,
 * then settings, schedules and problems. Table writes each cell straight into its TextSink: it
 * asks PlainCell for room, writes the bytes and advances past them. A cell holding a comma, quote,
 * CR or LF is quoted with its quotes doubled, and one a spreadsheet would run as a formula gets a
 * leading apostrophe inside the quotes. Rows visits each Datum's payload and writes one row to the
 * matching table, its cells in the order of that table's header. The second WriteCsvFiles collects
 * the files as name and text pairs in the order they were opened.
 */
#include "core/open_data/csv_writer.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <deque>
#include <iterator>

#include "core/open_data/decimal_text.h"
#include "core/text/byte_scan.h"

namespace vessilo::open_data {

namespace {

std::string JoinedText(const std::vector<std::string>& items) {
    std::string text;
    // Items joined by ";" with no escaping: ["a", "b"] gives "a;b", and an empty list gives an
    // empty text.
    for (size_t i = 0; i < items.size(); ++i) text += (i > 0 ? ";" : "") + items[i];
    return text;
}

// The characters that make a cell need quotes.
constexpr word::ByteSet kQuoted(",\"\r\n");

// A spreadsheet takes a cell that starts with one of these as a formula and runs it.
constexpr word::ByteSet kFormulaStart("=+-@\t\r");

// A number as text ("-0.5", "+3", "12"): a spreadsheet reads it as the number it is.
bool IsNumber(std::string_view text) {
    // Callers pass only non-empty text. One sign, digits, then at most one point with more digits.
    // "-0.5", "12." and ".5" count as numbers; "-", "1e5" and "1,5" do not.
    size_t i = text[0] == '-' || text[0] == '+' ? 1 : 0;
    size_t digits = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) ++digits;
    if (i < text.size() && text[i] == '.') {
        for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) ++digits;
    }
    return digits > 0 && i == text.size();
}

// A text that a spreadsheet would run: it gets a leading apostrophe inside quotes, which
// spreadsheet programs show as plain text. Numbers never do.
bool RunsAsFormula(std::string_view text) {
    // "-5" stays plain, while "-x" or "=SUM(A1)" is written as "'-x" or "'=SUM(A1)" inside quotes.
    return !text.empty() && kFormulaStart(text[0]) && !IsNumber(text);
}

// One CSV file, written as its rows are made.
class Table {
  public:
    // The header row is written on construction, so every file has one even without data rows.
    Table(TextOutput& out, const std::vector<const char*>& columns) : sink_(out) {
        for (const char* column : columns) Cell(column);
        EndRow();
    }
    void Cell(std::string_view text) {
        if (text.empty()) return Empty();  // most text cells of a row: no scan to set up
        // Checked before the plain copy, because a formula start needs quotes even when no byte
        // does.
        if (RunsAsFormula(text)) return Quoted(text, "'");
        // Room for every quote doubled and the two around.
        char* at = PlainCell(2 * text.size() + 2);
        // Copies the leading bytes that need no quotes and returns how many it copied. The lambda
        // tests eight bytes at a time for the four characters that kQuoted lists.
        const size_t plain = word::CopyPlain(
            at, text,
            [](uint64_t w) {
                return word::Has(w, ',') | word::Has(w, '"') | word::Has(w, '\r') |
                       word::Has(w, '\n');
            },
            kQuoted);
        // Every byte was plain: the copy is already the whole cell.
        if (plain == text.size()) {
            sink_.Advance(at + plain);
            return;
        }
        // Otherwise the cell is rewritten from its start in quotes, within the room already
        // reserved.
        QuotedAt(at, text, "");
    }
    void Cell(const char* text) { Cell(std::string_view(text)); }
    void Cell(const StaticText& text) { Cell(text.view()); }
    void Cell(const SharedText& text) { Cell(text.view()); }
    // Items joined by ";" in one cell.
    void Joined(const std::vector<std::string>& items) {
        // Only the first item can start the cell, so only it is checked for a formula.
        if (!items.empty() && RunsAsFormula(items[0])) return Cell(JoinedText(items));
        // Starting from the item count leaves room for the separators with one byte to spare.
        size_t length = items.size();
        for (const std::string& item : items) {
            // Any item needing quotes sends the whole joined text through Cell, which quotes the
            // cell as one. An empty list writes an empty cell.
            if (NeedsQuotes(item)) return Cell(JoinedText(items));
            length += item.size();
        }
        char* at = PlainCell(length);
        for (size_t i = 0; i < items.size(); ++i) {
            if (i > 0) *at++ = ';';
            if (!items[i].empty()) std::memcpy(at, items[i].data(), items[i].size());
            at += items[i].size();
        }
        sink_.Advance(at);
    }
    void Cell(const std::string& text) { Cell(std::string_view(text)); }
    void Empty() { sink_.Advance(PlainCell(0)); }
    // The start of a cell of up to `room` bytes that need no quotes; the caller writes them
    // and advances the sink.
    char* PlainCell(size_t room) {
        // One byte more for the comma before every cell but the first of a row.
        char* at = sink_.Space(room + 1);
        if (rowStarted_) *at++ = ',';
        rowStarted_ = true;
        return at;
    }
    // Numbers never need quotes: they are written in place.
    void Cell(const std::optional<Decimal>& v) {
        if (!v) return Empty();
        // Room for the decimal's text is reserved first; PutDecimal returns the end it wrote to.
        sink_.Advance(PutDecimal(PlainCell(DecimalRoom(*v)), *v));
    }
    void Cell(const std::optional<int>& v) {
        if (!v) return Empty();
        Whole(*v);
    }
    void Cell(const std::optional<int64_t>& v) {
        if (!v) return Empty();
        Whole(*v);
    }
    void Cell(const std::optional<bool>& v) {
        if (!v) return Empty();
        // Five bytes fit "false", the longer word.
        char* at = PlainCell(5);
        static const char kTrue[] = "true", kFalse[] = "false";
        if (*v) {
            std::memcpy(at, kTrue, 4);
            at += 4;
        } else {
            std::memcpy(at, kFalse, 5);
            at += 5;
        }
        sink_.Advance(at);
    }
    void Whole(int64_t v) { sink_.Advance(PutWhole(PlainCell(kWholeRoom), v)); }
    void Time(const std::optional<DeviceTime>& time) {
        if (!time) return Empty();
        sink_.Advance(PutDeviceTime(PlainCell(kTimeRoom), *time));
    }
    void Times(TimeWriter& writer, const DeviceTime& device, const std::optional<int64_t>& utc) {
        // The device time is always written; the UTC cell stays empty when there is no UTC time.
        sink_.Advance(writer.Device(PlainCell(kTimeRoom), device));
        if (!utc) return Empty();
        sink_.Advance(writer.Utc(PlainCell(kTimeRoom), *utc));
    }
    void Date(const DeviceTime& date) { sink_.Advance(PutDate(PlainCell(kTimeRoom), date)); }
    // Milliseconds as seconds; durations from the devices are whole seconds.
    void Seconds(const std::optional<int64_t>& ms) {
        if (!ms) return Empty();
        // 90000 ms gives 90. 1500 ms gives a decimal of scale 3, 1.5 seconds.
        if (*ms % 1000 == 0) return Whole(*ms / 1000);  // the usual case, the same text
        Cell(std::optional<Decimal>(Decimal{*ms, 3}));
    }
    void EndRow() {
        // A CRLF row end; the next cell starts a row and gets no comma.
        sink_.Literal("\r\n");
        rowStarted_ = false;
    }
  private:
    // `text` in quotes, its quotes doubled, after `lead`.
    void Quoted(std::string_view text, std::string_view lead) {
        // Room for the two quotes, the lead, and each byte doubled at most.
        QuotedAt(PlainCell(2 * text.size() + 2 + lead.size()), text, lead);
    }
    // The same at `at`, which has room for it.
    void QuotedAt(char* at, std::string_view text, std::string_view lead) {
        *at++ = '"';
        for (char c : lead) *at++ = c;
        for (char c : text) {
            // a"b becomes "a""b".
            if (c == '"') *at++ = '"';
            *at++ = c;
        }
        *at++ = '"';
        sink_.Advance(at);
    }
    // A byte-by-byte test, used by Joined on each item.
    static bool NeedsQuotes(std::string_view text) {
        for (const char c : text) {
            if (kQuoted(c)) return true;
        }
        return false;
    }

    TextSink sink_;
    bool rowStarted_ = false;
};

// The columns every data file starts with.
const std::vector<const char*> kLead = {"device_time", "utc_time", "timezone_offset_min", "log",
                                        "record"};

std::vector<const char*> Columns(std::vector<const char*> own) {
    // The shared lead columns first, then the table's own columns.
    std::vector<const char*> all = kLead;
    all.insert(all.end(), own.begin(), own.end());
    return all;
}

// The columns every data row starts with: times and origin.
void Lead(Table& t, TimeWriter& times, const Datum& d) {
    // Five cells, in kLead's order: device time, UTC time, offset, log and record.
    t.Times(times, d.deviceTime, d.utcMilliseconds);
    t.Cell(d.timezoneOffsetMinutes);
    t.Cell(d.origin.log);
    t.Whole(d.origin.record);
}


std::string HoursMinutes(int64_t ms) {
    char text[16];
    // 5400000 ms gives "01:30". Hours do not wrap at 24, and minutes are the remainder within the
    // hour.
    std::snprintf(text, sizeof text, "%02d:%02d", static_cast<int>(ms / 3600000),
                  static_cast<int>(ms / 60000 % 60));
    return text;
}

// The seven data files are opened in member order when Tables is built, each with its header row;
// that order also fixes their order in the result of the second WriteCsvFiles.
struct Tables {
    explicit Tables(const CsvOpener& open)
        : glucose(open("glucose.csv"),
                  Columns({"value_mg_dl", "sub_type", "out_of_range", "threshold_mg_dl",
                           "control_solution", "excluded_from_statistics", "deleted",
                           "temperature_warning", "tags"})),
          boluses(open("boluses.csv"),
                  Columns({"sub_type", "normal_u", "extended_u", "total_u", "duration_s"})),
          calculator(open("calculator.csv"),
                     Columns({"recommended_carb_u", "recommended_correction_u",
                              "recommended_net_u", "carb_input_g", "bg_input_mg_dl",
                              "insulin_on_board_u", "meal_insulin_on_board_u",
                              "carb_ratio_g_per_u", "sensitivity_mg_dl_per_u", "target_mg_dl",
                              "correct_above_mg_dl", "reverse_correction", "bolus_log",
                              "bolus_record"})),
          basal(open("basal.csv"), Columns({"delivery_type", "rate_u_per_h", "percent",
                                            "duration_s", "expected_duration_s",
                                            "schedule_name"})),
          food(open("food.csv"), Columns({"carbohydrate_g", "preset"})),
          events(open("events.csv"),
                 Columns({"sub_type", "alarm_type", "alarm_name", "alarm_number", "alarm_text",
                          "alarm_category", "status", "reason", "from_device_time",
                          "to_device_time", "time_remaining", "volume_remaining",
                          "record_type"})),
          totals(open("daily_totals.csv"),
                 Columns({"date", "basal_u", "bolus_u", "total_u", "basal_confirmed",
                          "bolus_confirmed", "in_progress", "error"})) {}
    Table glucose, boluses, calculator, basal, food, events, totals;
    // One TimeWriter serves the time cells of every table.
    TimeWriter times;

};

// One operator per payload type. Each writes the lead cells, then one cell per column of its file
// in header order, and ends the row. A new column needs its cell at the same place in both.
struct Rows {
    Tables& t;
    const Datum& d;

    void operator()(const Smbg& s) const {
        Table& g = t.glucose;
        Lead(g, t.times, d);
        g.Whole(s.value);
        // sub_type is "manual" for a manual reading and empty otherwise.
        g.Cell(s.manual ? StaticText("manual") : StaticText());
        g.Cell(s.range == Smbg::Range::High  ? StaticText("high")
               : s.range == Smbg::Range::Low ? StaticText("low")
                                             : StaticText());
        // The threshold cell is filled only for out-of-range readings; the empty cell keeps the
        // later columns in place.
        s.range != Smbg::Range::Inside ? g.Whole(s.threshold) : g.Empty();
        g.Cell(s.controlSolution);
        g.Cell(s.excludedFromStatistics);
        g.Cell(s.deleted);
        g.Cell(s.temperatureWarning);
        g.Joined(s.tags);
        g.EndRow();
    }
    void operator()(const Bolus& b) const {
        Table& o = t.boluses;
        Lead(o, t.times, d);
        o.Cell(StaticText::FromStatic(BolusKindName(b.kind)));
        o.Cell(b.normal);
        o.Cell(b.extended);
        o.Cell(b.total);
        o.Seconds(b.durationMs);
        o.EndRow();
    }
    void operator()(const Wizard& w) const {
        Table& o = t.calculator;
        Lead(o, t.times, d);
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
        // Two empty cells keep bolus_log and bolus_record aligned when no bolus is linked.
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
        Lead(o, t.times, d);
        o.Cell(StaticText::FromStatic(DeliveryName(b.delivery)));
        o.Cell(b.rate);
        o.Cell(b.percent);
        o.Seconds(b.durationMs);
        o.Seconds(b.expectedDurationMs);
        // Empty when the basal has no schedule name.
        o.Cell(b.scheduleName.value_or(""));
        o.EndRow();
    }
    void operator()(const Food& f) const {
        Table& o = t.food;
        Lead(o, t.times, d);
        o.Whole(f.carbohydrateGrams);
        o.Cell(f.preset);
        o.EndRow();
    }
    void operator()(const DeviceEvent& e) const {
        static constexpr StaticText kSub[] = {"alarm",           "status",
                                              "reservoirChange", "timeChange",
                                              "bolusTermination", "basalTermination",
                                              "other"};
        Table& o = t.events;
        Lead(o, t.times, d);
        // Indexed by the kind's underlying value, so the order of kSub has to follow
        // DeviceEvent::Kind.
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
        Lead(o, t.times, d);
        o.Date(x.date);
        o.Cell(x.basal);
        o.Cell(x.bolus);
        o.Cell(x.total);
        o.Cell(x.basalConfirmed);
        o.Cell(x.bolusConfirmed);
        // inProgress is a plain bool, wrapped so that it is written as true or false like the
        // others.
        o.Cell(std::optional<bool>(x.inProgress));
        o.Cell(x.error);
        o.EndRow();
    }
};

// One row per entry, with its start written as hours:minutes; an empty list writes no rows.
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

void WriteCsvFiles(const Document& document, const CsvOpener& open) {
    {
        Tables tables(open);
        // std::visit picks the Rows operator for the payload's type; each file keeps the
        // document's data order.
        for (const Datum& datum : document.data) std::visit(Rows{tables, datum}, datum.payload);
    }
    {
        Table settings(open("settings.csv"), {"name", "value"});
        Table schedules(open("schedules.csv"), {"schedule", "kind", "start", "value", "units"});
        // Without pump settings, both files hold only their header rows.
        if (const auto& s = document.pumpSettings) {
            // The active schedule, when set, is the first settings row, before the device's own
            // settings.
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
            // Each target entry gives up to two rows, and absent values are skipped: (100,
            // nullopt) writes only a bgTarget row.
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
    }
    // Problems keep the document's order; the record cell is empty when a problem has none.
    Table problems(open("problems.csv"), {"log", "record", "reason"});
    for (const Problem& p : document.problems) {
        problems.Cell(p.log);
        problems.Cell(p.record);
        problems.Cell(p.reason);
        problems.EndRow();
    }
}

std::vector<std::pair<std::string, std::string>> WriteCsvFiles(const Document& document) {
    // Deques keep earlier strings and outputs at their addresses as more files are opened; each
    // StringOutput writes into the string of the pair just added.
    std::deque<std::pair<std::string, std::string>> files;
    std::deque<StringOutput> outputs;
    WriteCsvFiles(document, [&](const char* name) -> TextOutput& {
        files.emplace_back(name, std::string());
        return outputs.emplace_back(files.back().second);
    });
    // The pairs are moved out in the order the files were opened.
    return {std::make_move_iterator(files.begin()), std::make_move_iterator(files.end())};
}

}  // namespace vessilo::open_data
