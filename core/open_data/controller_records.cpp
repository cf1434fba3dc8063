/*
 * Turns the history library's tab-separated lines into open-data records for a Document.
 * AddControllerRecords feeds every line to one Builder, which reads field 1 as the line's kind and
 * then does one of three things: it appends an Entry (a Datum plus whether it ends the basal
 * interval before it), records a Problem, or fills pump settings and schedules. Finish must run
 * once after the last line. It sorts the entries oldest first, derives each basal's duration from
 * the entry that ends it, moves the data into the document, orders the problems and dates the
 * settings. The time of the first dated history or alarm line, kept in newest_, stands for the
 * download and closes the last basal interval.
 */
#include "core/open_data/controller_records.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "core/open_data/decimal_text.h"
#include "core/text/codepage1252.h"
#include "core/text/text_walker.h"

namespace vessilo::open_data {

namespace {

std::string Utf8(std::string_view text1252) { return Cp1252ToUtf8(text1252); }

// Comparison through SameText1252NoCase, used for the device alarm names in the tables below.
bool Same(std::string_view a, std::string_view b) { return SameText1252NoCase(a, b); }

// "3/14/2011" and "13:05:09" (seconds optional).
std::optional<DeviceTime> ParseDeviceTime(std::string_view date, std::string_view time) {
    // Fields are numbered from 1. The date reads month/day/year, so "3/14/2011" gives month 3, day
    // 14, year 2011.
    FieldSplit d(date, '/');
    FieldSplit t(time, ':');
    // Any other count of parts, such as a date of two fields or a time of four, is rejected before
    // anything is parsed.
    if (d.Count() != 3 || t.Count() < 2 || t.Count() > 3) return std::nullopt;
    DeviceTime value;
    const auto month = ParseWhole(d.Field(1)), day = ParseWhole(d.Field(2)),
               year = ParseWhole(d.Field(3)), hour = ParseWhole(t.Field(1)),
               minute = ParseWhole(t.Field(2));
    // A time of only hours and minutes gets second 0.
    const auto second = t.Count() == 3 ? ParseWhole(t.Field(3)) : std::optional<int>(0);
    if (!month || !day || !year || !hour || !minute || !second) return std::nullopt;
    value = {*year, *month, *day, *hour, *minute, *second};
    // Whole numbers in every part are not enough: the values still have to form a time
    // IsCalendarTime accepts, or the caller reports an impossible time.
    if (!IsCalendarTime(value)) return std::nullopt;
    return value;
}

// "01:30" as milliseconds; nullopt when empty or not a duration.
std::optional<int64_t> DurationMs(std::string_view text) {
    FieldSplit parts(text, ':');
    // Exactly hours and minutes: a text with seconds, or without a colon, gives nullopt.
    if (parts.Count() != 2) return std::nullopt;
    const auto hours = ParseWhole(parts.Field(1)), minutes = ParseWhole(parts.Field(2));
    if (!hours || !minutes) return std::nullopt;
    // "01:30" gives (1 * 60 + 30) * 60000 = 5400000 ms; int64_t keeps large hour counts from
    // overflowing int.
    return (int64_t{*hours} * 60 + *minutes) * 60000;
}

// The details of a history line from field 11 on, as name -> value pairs.
class Details {
  public:
    // Holds a reference to the FieldSplit, so it reads whatever line that split currently holds
    // and must not outlive it.
    explicit Details(const FieldSplit& fields) : fields_(fields) {}
    std::string_view Get(std::string_view name) const {
        // Names sit at fields 11, 13, 15 and so on, each with its value right after it. The first
        // matching name wins. An absent name gives an empty view, which the parsers below then
        // fail on as missing.
        for (int i = 11; i < fields_.Count(); i += 2) {
            if (fields_.Field(i) == name) return fields_.Field(i + 1);
        }
        return {};
    }
    // Tells a name present with an empty value from an absent one, which Get cannot.
    bool Has(std::string_view name) const {
        for (int i = 11; i < fields_.Count(); i += 2) {
            if (fields_.Field(i) == name) return true;
        }
        return false;
    }

  private:
    const FieldSplit& fields_;
};

// "(60 / 10) = 6.00" or "1.20 (BG <= 150)": the insulin amount of a calculator term.
std::optional<Decimal> CalculatorAmount(std::string_view text) {
    // The text after the last "= " when there is one, so "(60 / 10) = 6.00" gives 6.00. Otherwise
    // it is the text before the first " (", or all of it when there is none.
    const size_t equals = text.rfind("= ");
    if (equals != std::string_view::npos) return ParseDecimal(text.substr(equals + 2));
    const size_t bracket = text.find(" (");
    return ParseDecimal(text.substr(0, bracket));
}

// A datum waiting for Finish. endsBasal is set for suspends, basals, deactivations, activations,
// basal terminations and the alarms EndsBasal names.
struct Entry {
    Datum datum;
    bool endsBasal = false;  // ends the interval of the basal record before it
};

// One Builder per document: call Line for each line in the library's order, then Finish once.
// fields_ is reset by every Line, so each handler reads only the current line.
class Builder {
  public:
    explicit Builder(Document& document) : document_(document) {}

    void Line(std::string_view line) {
        // Fields are tab-separated; the first names the line's kind.
        fields_.Reset(line, '\t');
        const std::string_view kind = fields_.Field(1);
        if (kind == "History") {
            History();
        } else if (kind == "Pump Alarm") {
            PumpAlarm();
        } else if (kind == "Insulin Summary") {
            Summary();
        } else if (kind == "User Setting") {
            // Device settings are kept as name/value pairs in line order; a repeated name is kept
            // twice.
            settings_.deviceSettings.emplace_back(Utf8(fields_.Field(2)), Utf8(fields_.Field(3)));
            hasSettings_ = true;
        } else if (kind == "Basal Profile") {
            BasalProfile();
        } else if (kind == "Profile") {
            Profile();
        } else if (kind == "Factory Data") {
            // An empty field leaves any factory data set before.
            if (!fields_.Field(2).empty()) document_.source.factoryData = Utf8(fields_.Field(2));
        } else if (kind == "Error") {
            ErrorLine();
        } else if (kind == "Stop") {
            document_.problems.push_back(
                {"history", std::nullopt, "the library stopped reading: " + Utf8(fields_.Field(2)), {}});
        } else if (!line.empty()) {
            document_.problems.push_back(
                {"history", std::nullopt, "line not understood: " + Utf8(line), {}});
        }
    }

    void Finish() {
        // The lines arrive newest first. FillBasalDurations needs them oldest first, since it
        // looks forward from each basal for the entry that ends it.
        std::stable_sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
            return Before(a.datum, b.datum);
        });
        // Must run after the sort and before the entries are moved out.
        FillBasalDurations();
        for (Entry& entry : entries_) document_.data.push_back(std::move(entry.datum));
        // Problems in log order, oldest record first, like the data.
        std::stable_sort(document_.problems.begin(), document_.problems.end(),
                         [](const Problem& a, const Problem& b) {
                             // A problem without a record counts as -1, so within a log it
                             // precedes the numbered ones. Logs compare as text, so "alarm" comes
                             // before "history"; the stable sort keeps ties in the order they were
                             // found.
                             return std::make_pair(a.log, a.record.value_or(-1)) <
                                    std::make_pair(b.log, b.record.value_or(-1));
                         });
        // SortData gets the whole data list, including data the document held before this call.
        SortData(document_.data);
        if (hasSettings_) {
            // Settings exist only when a setting or profile line was seen. They are dated at the
            // download time, or a default DeviceTime when no line had a usable time.
            settings_.deviceTime = newest_.value_or(DeviceTime{});
            document_.pumpSettings = std::move(settings_);
        }
    }

  private:
    static bool Before(const Datum& a, const Datum& b) {
        // Order by device second first. At the same second a history record goes before other
        // logs, then lower record numbers go first: history record 5 precedes alarm record 2, and
        // a midnight summary follows a midnight history record.
        const int64_t ta = CivilSeconds(a.deviceTime), tb = CivilSeconds(b.deviceTime);
        if (ta != tb) return ta < tb;
        if (a.origin.log != b.origin.log) return a.origin.log == "history";
        return a.origin.record < b.origin.record;
    }

    // The interval of each basal record lasts until the next record that ends one, or
    // until the newest history or alarm record of the file (the moment of the download).
    void FillBasalDurations() {
        for (size_t k = 0; k < entries_.size(); ++k) {
            auto* basal = std::get_if<Basal>(&entries_[k].datum.payload);
            if (basal == nullptr) continue;
            // Without a later ending entry, the interval runs to the download time. Basals end one
            // another, because each is added with endsBasal.
            std::optional<DeviceTime> end = newest_;
            for (size_t j = k + 1; j < entries_.size(); ++j) {
                if (entries_[j].endsBasal) {
                    end = entries_[j].datum.deviceTime;
                    break;
                }
            }
            int64_t seconds = end ? CivilSeconds(*end) - CivilSeconds(entries_[k].datum.deviceTime) : 0;
            // Limited to 0 .. 5184000 s (60 days): an end earlier than the basal's own time gives
            // 0.
            seconds = std::clamp<int64_t>(seconds, 0, int64_t{86400} * 60);
            basal->durationMs = seconds * 1000;
        }
    }

    void Add(const DeviceTime& time, Origin origin, Payload payload, bool endsBasal = false) {
        Entry entry;
        entry.datum.deviceTime = time;
        entry.datum.origin = std::move(origin);
        entry.datum.payload = std::move(payload);
        entry.endsBasal = endsBasal;
        entries_.push_back(std::move(entry));
    }

    // The first history or alarm line is the newest: its time stands for the download.
    bool Stamp(DeviceTime& time, const char* log) {
        // Field 2 is the record number, 3 the date and 4 the time.
        const auto parsed = ParseDeviceTime(fields_.Field(3), fields_.Field(4));
        const auto record = ParseWhole(fields_.Field(2));
        if (!parsed) {
            // The problem keeps the record number when it parses; the caller drops the line.
            document_.problems.push_back({log, record,
                                          "impossible device time " + Utf8(fields_.Field(3)) +
                                              " " + Utf8(fields_.Field(4)),
                                          {}});
            return false;
        }
        time = *parsed;
        // Only the first successful stamp sets newest_, which relies on the lines coming newest
        // first. A line with an impossible time never becomes the download time.
        if (!newest_) newest_ = time;
        return true;
    }

    void History() {
        DeviceTime time;
        if (!Stamp(time, "history")) return;
        // A record number that is not a whole number becomes 0; Stamp's problem report, by
        // contrast, leaves it out.
        const Origin origin{"history", ParseWhole(fields_.Field(2)).value_or(0)};
        // The history type sits in field 6; the details follow from field 11.
        const std::string_view type = fields_.Field(6);
        const Details details(fields_);
        if (type == "BG") {
            Reading(time, origin, details);
        } else if (type == "BOLUS") {
            BolusRecord(time, origin, details);
        } else if (type == "BASAL") {
            BasalRecord(time, origin, details);
        } else if (type == "CARB") {
            Food food;
            const auto grams = ParseWhole(details.Get("Carbs"));
            // A carb line without a whole number becomes a problem, and no Food is added.
            if (!grams) return Unusable(origin, "carbohydrates missing");
            food.carbohydrateGrams = *grams;
            // Preset only for exactly "Y"; absent or anything else gives false.
            food.preset = details.Get("IsPreset") == "Y";
            Add(time, origin, food);
        } else if (type == "SUSPEND") {
            Basal basal;
            // A suspend is a basal with no rate that ends the basal before it. Its own duration
            // runs to the next ending entry.
            basal.delivery = Basal::Delivery::Suspend;
            Add(time, origin, basal, true);
        } else if (type == "RESUME") {
            DeviceEvent event;
            event.kind = DeviceEvent::Kind::Status;
            event.status = "resumed";
            Add(time, origin, event);
        } else if (type == "DEACTIVATE") {
            DeviceEvent event;
            event.kind = DeviceEvent::Kind::Status;
            event.status = "suspended";
            // A deactivation is a suspended status that also closes the running basal interval.
            event.reason = "deactivated";
            Add(time, origin, event, true);
        } else if (type == "ACTIVATE") {
            DeviceEvent event;
            // An activation is recorded as a reservoir change and ends the basal interval too.
            event.kind = DeviceEvent::Kind::ReservoirChange;
            Add(time, origin, event, true);
        } else if (type == "OCCLUSION") {
            DeviceEvent event;
            event.kind = DeviceEvent::Kind::Alarm;
            event.alarmType = "occlusion";
            event.alarmName = "OCCLUSION";
            event.category = "OCCLUSION";
            Add(time, origin, event);
        } else if (type == "TIME ADJ" || type == "DATE CHNG") {
            TimeChange(time, origin, type == "TIME ADJ", details);
        } else if (type == "ALARM" || type == "REMOTE HAZ") {
            // A history alarm keeps its name in field 16 and its number in field 17; its type,
            // such as "REMOTE HAZ", becomes the category.
            Alarm(time, origin, std::string(type), fields_.Field(16), ParseWhole(fields_.Field(17)));
        } else if (type == "TERM BASAL") {
            DeviceEvent event;
            event.kind = DeviceEvent::Kind::BasalTermination;
            // Time Remaining is set only when it is a whole number; otherwise the field stays
            // unset.
            if (const auto v = ParseWhole(details.Get("Time Remaining"))) event.timeRemaining = *v;
            Add(time, origin, event, true);
        } else if (type == "TERM BOLUS") {
            DeviceEvent event;
            event.kind = DeviceEvent::Kind::BolusTermination;
            if (const auto v = ParseWhole(details.Get("Time Remaining"))) event.timeRemaining = *v;
            if (const auto v = ParseWhole(details.Get("Volume Remaining"))) event.volumeRemaining = *v;
            Add(time, origin, event);
        } else {
            // PUMP HAZ and PUMP ADVS carry no details in a history line; like INVALID,
            // DOWNLOAD and CGM they are kept by their type name.
            DeviceEvent event;
            // PUMP HAZ and PUMP ADVS become alarms of type "other" with the type as category. Any
            // other type, known or not, becomes an Other event named by its type.
            if (type == "PUMP HAZ" || type == "PUMP ADVS") {
                event.kind = DeviceEvent::Kind::Alarm;
                event.alarmType = "other";
                event.category = std::string(type);
            } else {
                event.kind = DeviceEvent::Kind::Other;
                event.recordType = Utf8(type);
            }
            Add(time, origin, event);
        }
    }

    void Unusable(const Origin& origin, const std::string& reason) {
        document_.problems.push_back({origin.log, origin.record, reason, {}});
    }

    void Reading(const DeviceTime& time, const Origin& origin, const Details& details) {
        Smbg smbg;
        const std::string_view reading = details.Get("Reading");
        // The controller stores HIGH and LOW without a number; the host import reads them as
        // its bounds 600 and 20, and so does the export, marked as out of range.
        if (reading == "HIGH") {
            // Value and threshold both get the bound, so the out-of-range cell can show it.
            smbg.value = smbg.threshold = 600;
            smbg.range = Smbg::Range::High;
        } else if (reading == "LOW") {
            smbg.value = smbg.threshold = 20;
            smbg.range = Smbg::Range::Low;
        } else if (const auto value = ParseWhole(reading)) {
            smbg.value = *value;
        } else {
            // Text that is neither HIGH, LOW nor a whole number becomes a problem quoting it, and
            // no reading is added.
            return Unusable(origin, "glucose reading without a value (" + Utf8(reading) + ")");
        }
        const std::string_view flags = details.Get("BG Flags");
        // Only the exact flag texts count: "Manual" marks a manual entry and "Temp Error" a
        // temperature warning.
        smbg.manual = flags == "Manual";
        if (flags == "Temp Error") smbg.temperatureWarning = true;
        // Excluded only when Statistics is exactly "N".
        smbg.excludedFromStatistics = details.Get("Statistics") == "N";
        const std::string_view tag1 = details.Get("Tag1"), tag2 = details.Get("Tag2");
        // Either tag saying "Control" marks a control-solution reading; both tags are still kept
        // as text.
        if (tag1 == "Control" || tag2 == "Control") smbg.controlSolution = true;
        if (!tag1.empty()) smbg.tags.push_back(Utf8(tag1));
        if (!tag2.empty()) smbg.tags.push_back(Utf8(tag2));
        Add(time, origin, smbg);
    }

    void BolusRecord(const DeviceTime& time, const Origin& origin, const Details& details) {
        const auto volume = ParseDecimal(details.Get("Volume"));
        // A missing or unreadable volume drops the bolus and its calculator record, leaving one
        // problem.
        if (!volume) return Unusable(origin, "bolus volume missing");
        Bolus bolus;
        const std::string_view immediate = details.Get("Immediate Duration");
        const std::string_view extended = details.Get("Extended Duration");
        // Extended Duration decides the kind. None gives a normal bolus of the whole volume.
        // Extended alone gives a square bolus, all of it extended. Both give a dual bolus with
        // only the total.
        if (extended.empty()) {
            bolus.normal = volume;
        } else {
            // The duration is nullopt when the text is not hours:minutes.
            bolus.durationMs = DurationMs(extended);
            if (immediate.empty()) {
                bolus.kind = Bolus::Kind::Square;
                bolus.extended = volume;
            } else {
                // The record holds the sum only, not how it was split.
                bolus.kind = Bolus::Kind::DualSquare;
                bolus.total = volume;
            }
        }
        Add(time, origin, bolus);
        // Has rather than Get: a calculator record is added even when Suggested Bolus is present
        // but empty.
        if (details.Has("Suggested Bolus")) Calculator(time, origin, details);
    }

    void Calculator(const DeviceTime& time, const Origin& bolusOrigin, const Details& details) {
        Wizard wizard;
        wizard.recommendedNet = ParseDecimal(details.Get("Suggested Bolus"));
        wizard.recommendedCarb = CalculatorAmount(details.Get("Meal"));
        wizard.recommendedCorrection = CalculatorAmount(details.Get("Correction"));
        wizard.carbInput = ParseWhole(details.Get("Carbs"));
        wizard.bgInput = ParseWhole(details.Get("BG"));
        wizard.insulinOnBoard = ParseDecimal(details.Get("Correction Insulin on Board"));
        wizard.mealInsulinOnBoard = ParseDecimal(details.Get("Meal Insulin on Board"));
        wizard.insulinCarbRatio = ParseWhole(details.Get("IC Ratio"));
        wizard.insulinSensitivity = ParseWhole(details.Get("Correct"));
        wizard.bgTarget = ParseWhole(details.Get("Target BG"));
        wizard.bgCorrectAbove = ParseWhole(details.Get("Correction Above"));
        const std::string_view reverse = details.Get("Reverse Correction");
        // Set only when the field is present: "On" gives true and any other text false.
        if (!reverse.empty()) wizard.reverseCorrection = reverse == "On";
        wizard.bolus = bolusOrigin;
        const auto record = ParseWhole(details.Get("Suggested Calculation Record"));
        // A missing number gives -1, which sorts ahead of any non-negative record number at the
        // same second.
        wizard.calculationRecord = record.value_or(-1);
        // The calculator's record has no line of its own; it is dated by its bolus.
        Add(time, {"history", wizard.calculationRecord}, wizard);
    }

    void BasalRecord(const DeviceTime& time, const Origin& origin, const Details& details) {
        Basal basal;
        const std::string_view rate = details.Get("Rate");
        const std::string_view type = details.Get("Type");
        if (rate == "off") {
            // "off" is a rate of 0 at scale 2, not a missing rate.
            basal.rate = Decimal{0, 2};
        } else {
            basal.rate = ParseDecimal(rate);
            if (!basal.rate) return Unusable(origin, "basal rate missing");
        }
        // Any non-empty Type makes a temporary basal, whose expected duration comes from Duration
        // in hours:minutes.
        if (!type.empty()) {
            basal.delivery = Basal::Delivery::Temp;
            basal.expectedDurationMs = DurationMs(details.Get("Duration"));
            if (type == "Percent temp") {
                std::string_view percent = details.Get("Percent");
                // A trailing % is dropped, so "50%" is read as 50. The rate is cleared only when
                // the percent parses; otherwise the temp basal keeps its rate.
                if (!percent.empty() && percent.back() == '%') percent.remove_suffix(1);
                if (const auto value = ParseDecimal(percent)) {
                    basal.percent = Shifted(*value, 2);
                    basal.rate.reset();
                }
            }
        }
        // Every basal ends the interval of the one before it.
        Add(time, origin, basal, true);
    }

    void TimeChange(const DeviceTime& time, const Origin& origin, bool clock, const Details& details) {
        DeviceEvent event;
        event.kind = DeviceEvent::Kind::TimeChange;
        event.from = time;
        const std::string_view to = details.Get("To");
        std::optional<DeviceTime> target;
        // TIME ADJ: "To" is hours:minutes on the record's own date, with seconds set to 0. At
        // 3/14/2011 13:05:09, "14:05" gives 3/14/2011 14:05:00.
        if (clock) {
            FieldSplit hm(to, ':');
            const auto h = ParseWhole(hm.Field(1)), m = ParseWhole(hm.Field(2));
            if (hm.Count() == 2 && h && m) {
                DeviceTime t = time;
                t.hour = *h;
                t.minute = *m;
                t.second = 0;
                if (IsCalendarTime(t)) target = t;
            }
        } else {
            // DATE CHNG: "To" is a date, paired with the record's clock time. Formatted as, for
            // example, "13:5:9", it goes through the same parser as a line's time.
            char clockText[16];
            std::snprintf(clockText, sizeof clockText, "%d:%d:%d", time.hour, time.minute, time.second);
            target = ParseDeviceTime(to, clockText);
        }
        // An unreadable target leaves `to` unset; `from` is always the record's own time.
        event.to = target;
        Add(time, origin, event);
    }

    void Alarm(const DeviceTime& time, const Origin& origin, std::string category,
               std::string_view name, std::optional<int> number) {
        DeviceEvent event;
        event.kind = DeviceEvent::Kind::Alarm;
        event.alarmName = Utf8(name);
        event.alarmNumber = number;
        // The type and text come from name tables, while the name itself is kept as written.
        event.alarmType = AlarmTypeFor(name);
        event.alarmText = AlarmText(name);
        event.category = std::move(category);
        // Whether the alarm ends the basal interval depends only on its name, not its category.
        Add(time, origin, event, EndsBasal(name));
    }

    void PumpAlarm() {
        DeviceTime time;
        if (!Stamp(time, "alarm")) return;
        // Alarm lines have their own log and record numbers, so they order after history records
        // of the same second.
        const Origin origin{"alarm", ParseWhole(fields_.Field(2)).value_or(0)};
        const std::string_view category = fields_.Field(6);
        // Only the pump's own categories carry the name in field 12 (as the host import reads
        // them); in other categories the description sits there too.
        Alarm(time, origin, Utf8(category), fields_.Field(12), ParseWhole(fields_.Field(13)));
    }

    // The alarms after which the host import ends a basal interval (they make a delivery-off
    // companion record there).
    static bool EndsBasal(std::string_view name) {
        // Exact name matches only; a name not listed leaves the basal interval running.
        static const char* const kNames[] = {
            "AlrmHAZ_ZEV_AUTO_OFF", "AlrmHAZ_REMOTE",        "AlrmEXP_WARNING",
            "AlrmHAZ_PUMP_ALARM",   "AlrmHAZ_PUMP_AUTO_OFF", "AlrmHAZ_PUMP_EXPIRED",
            "AlrmHAZ_PUMP_FAIL",    "AlrmHAZ_PUMP_OCCL",     "AlrmHAZ_PUMP_VOL"};
        for (const char* known : kNames) {
            if (Same(name, known)) return true;
        }
        return false;
    }

    static std::string AlarmText(std::string_view name) {
        // Names not listed get an empty alarm text.
        static const std::pair<const char*, const char*> kTexts[] = {
            {"AlrmHAZ_PUMP_ALARM", "Nodu alarm"},
            {"AlrmHAZ_PUMP_AUTO_OFF",
             "Fifteen minutes until the pump stops delivering insulin due to inactivity"},
            {"AlrmHAZ_PUMP_EXPIRED", "Nodu expired"},
            {"AlrmHAZ_PUMP_FAIL", "System error"},
            {"AlrmHAZ_PUMP_OCCL", "Pump site occluded"},
            {"AlrmHAZ_PUMP_VOL", "Empty reservoir"},
            {"AlrmADV_PUMP_EXP1", "Nodu expiration advisory"},
            {"AlrmADV_PUMP_EXP2", "Nodu expiration alert"},
            {"AlrmADV_PUMP_OCCL", "Pump site occluded"},
            {"AlrmADV_PUMP_SUSPEND", "Suspend done"},
            {"AlrmADV_PUMP_VOL", "Low reservoir"}};
        for (const auto& [known, text] : kTexts) {
            if (Same(name, known)) return text;
        }
        return "";
    }

    void Summary() {
        // "Insulin Summary", date, then name/value pairs from field 3.
        Datum datum;
        // The day alone, at midnight. An impossible date becomes a problem without a record
        // number.
        const auto day = ParseDeviceTime(fields_.Field(2), "0:0:0");
        if (!day) {
            document_.problems.push_back(
                {"history", std::nullopt, "daily summary with an impossible date " + Utf8(fields_.Field(2)), {}});
            return;
        }
        // A summary's pairs start at field 3, not 11, so Details cannot be used here.
        auto get = [&](std::string_view name) -> std::string_view {
            for (int i = 3; i < fields_.Count(); i += 2) {
                if (fields_.Field(i) == name) return fields_.Field(i + 1);
            }
            return {};
        };
        // Empty means not stated and gives nullopt; otherwise only "Y" is true.
        auto yes = [](std::string_view mark) -> std::optional<bool> {
            if (mark.empty()) return std::nullopt;
            return mark == "Y";
        };
        DailyTotal total;
        total.date = *day;
        total.basal = ParseDecimal(get("Total Basal"));
        total.bolus = ParseDecimal(get("Total Bolus"));
        total.total = ParseDecimal(get("Total Insulin"));
        total.basalConfirmed = yes(get("Basal Confirmed"));
        total.bolusConfirmed = yes(get("Bolus Confirmed"));
        // In Progress compares with "Yes", not the "Y" of the confirmations; absent gives false.
        total.inProgress = get("In Progress") == "Yes";
        total.error = Utf8(get("Error"));
        // Summaries are no log records: they are numbered in the order the library gives them.
        Add(*day, {"summary", ++summaries_}, total);
    }

    // The 48 half-hour slots of a day start at field `first`; slot i starts at i * 1800000 ms.
    // Slots that are not whole numbers are skipped, and a slot equal to the last kept value only
    // extends it. For example, slots 0-15 at 80 and 16-47 at 100 give two entries: 80 from 0 and
    // 100 from 28800000 ms (08:00).
    static std::vector<ScheduleEntry> Merged(const FieldSplit& fields, int first, int scale) {
        std::vector<ScheduleEntry> entries;
        for (int i = 0; i < 48; ++i) {
            const auto value = ParseWhole(fields.Field(first + i));
            if (!value) continue;
            const Decimal amount{*value, scale};
            // Comparing units alone is enough, since every amount of one call has the same scale.
            // A skipped slot does not split a run.
            if (!entries.empty() && entries.back().value.units == amount.units) continue;
            entries.push_back({int64_t{i} * 30 * 60000, amount});
        }
        return entries;
    }

    void BasalProfile() {
        // The profile name is in field 2 and its slots start at field 5, read at scale 2. A later
        // profile of the same name replaces the earlier one; "E" in field 4 makes it the active
        // schedule.
        hasSettings_ = true;
        const std::string name = Utf8(fields_.Field(2));
        settings_.basalSchedules[name] = Merged(fields_, 5, 2);
        if (fields_.Field(4) == "E") settings_.activeSchedule = name;
    }

    void Profile() {
        hasSettings_ = true;
        const std::string_view name = fields_.Field(2);
        // These slots start at field 4 and are whole numbers. Any name not handled below still
        // marks settings as present but stores nothing.
        const std::vector<ScheduleEntry> entries = Merged(fields_, 4, 0);
        if (name == "ICRatio") {
            settings_.carbRatio = entries;
        } else if (name == "Correction") {
            settings_.insulinSensitivity = entries;
        } else if (name == "Target BG" || name == "BGThresh") {
            MergeTargets(entries, name == "Target BG");
        }
    }

    // Targets and correct-above thresholds share one list, split wherever either changes.
    void MergeTargets(const std::vector<ScheduleEntry>& entries, bool target) {
        (target ? targets_ : thresholds_) = entries;
        // The value in force at `start` is that of the last entry beginning at or before it; this
        // relies on the ascending lists Merged builds. nullopt means the list has none yet.
        auto at = [](const std::vector<ScheduleEntry>& list, int64_t start) -> std::optional<int> {
            std::optional<int> value;
            for (const ScheduleEntry& e : list) {
                if (e.startMs <= start) value = static_cast<int>(e.value.units);
            }
            return value;
        };
        // Each start of either list begins a new entry. Targets {0: 100, 8 h: 120} and thresholds
        // {0: 150, 12 h: 160} give (0, 100, 150), (8 h, 120, 150) and (12 h, 120, 160).
        std::vector<int64_t> starts;
        for (const auto& e : targets_) starts.push_back(e.startMs);
        for (const auto& e : thresholds_) starts.push_back(e.startMs);
        std::sort(starts.begin(), starts.end());
        starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
        // The list is rebuilt on every call, so the Target BG and BGThresh lines give the same
        // result in either order.
        settings_.bgTarget.clear();
        for (int64_t start : starts) {
            settings_.bgTarget.push_back({start, at(targets_, start), at(thresholds_, start)});
        }
    }

    void ErrorLine() {
        // "Error", what failed ("CRC", "EEPROM" or ""), "History" or "Alarm", record number.
        const std::string_view what = fields_.Field(2);
        // Any third field other than "Alarm" counts as the history log.
        const std::string log = fields_.Field(3) == "Alarm" ? "alarm" : "history";
        const std::string reason = what == "CRC"      ? "failed CRC check"
                                   : what == "EEPROM" ? "EEPROM read error"
                                                      : "record could not be read";
        // The record number stays unset when field 4 is not a whole number.
        document_.problems.push_back({log, ParseWhole(fields_.Field(4)), reason, {}});
    }

    Document& document_;
    FieldSplit fields_;
    // Entries stay in line order, newest first, until Finish sorts them.
    std::vector<Entry> entries_;
    PumpSettings settings_;
    bool hasSettings_ = false;
    // The last target and threshold lists seen, kept so that each profile line can merge with the
    // other.
    std::vector<ScheduleEntry> targets_, thresholds_;
    // The time of the first dated history or alarm line; unset until one parses.
    std::optional<DeviceTime> newest_;
    // The count of summaries so far: the first summary is numbered 1.
    int summaries_ = 0;
};

}  // namespace

// Looked up in table order by SameText1252NoCase. The first match gives the family; any other name
// gives "other".
const char* AlarmTypeFor(std::string_view name) {
    static const std::pair<const char*, const char*> kFamilies[] = {
        {"AlrmHAZ_PUMP_VOL", "no_insulin"},      {"AlrmADV_PUMP_VOL", "low_insulin"},
        {"AlrmHAZ_PUMP_OCCL", "occlusion"},      {"AlrmADV_PUMP_OCCL", "occlusion"},
        {"AlrmHAZ_PUMP_AUTO_OFF", "auto_off"},   {"AlrmADV_PUMP_AUTO_OFF", "auto_off"},
        {"AlrmHAZ_ZEV_AUTO_OFF", "auto_off"},    {"AlrmHAZ_PUMP_EXPIRED", "no_delivery"},
        {"AlrmHAZ_PUMP_FAIL", "no_delivery"},    {"AlrmALRT_BATT_LOW", "low_power"},
    };
    for (const auto& [known, family] : kFamilies) {
        if (SameText1252NoCase(name, known)) return family;
    }
    return "other";
}

void AddControllerRecords(const std::vector<std::string_view>& lines, Document& document) {
    // A fresh Builder for each call: the download time, settings and summary numbers are not
    // shared between calls, while results are appended to what the document holds.
    Builder builder(document);
    for (std::string_view line : lines) builder.Line(line);
    builder.Finish();
}

}  // namespace vessilo::open_data
