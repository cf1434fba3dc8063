#include "core/open_data/json_writer.h"

#include <cstdio>

#include "core/open_data/decimal_text.h"

namespace vessilo::open_data {

namespace {

bool NeedsEscape(unsigned char c) { return c < 0x20 || c == '"' || c == '\\'; }

// A JSON string; runs of plain characters are appended whole.
void AppendString(std::string& out, std::string_view text) {
    out += '"';
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (!NeedsEscape(c)) continue;
        out.append(text.data() + start, i - start);
        start = i + 1;
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default: {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
                out += escaped;
            }
        }
    }
    out.append(text.data() + start, text.size() - start);
    out += '"';
}

// Builds one JSON object with its members in the order they are added.
class Object {
  public:
    // `lines`: each member on a line of its own (the document's top level).
    explicit Object(std::string& out, bool lines = false) : out_(out), lines_(lines) {
        out_ += '{';
    }
    void End() { out_ += lines_ ? "\n}" : "}"; }

    void Text(const char* key, std::string_view value) {
        Key(key);
        AppendString(out_, value);
    }
    // One of the format's own words as a string value: nothing in it needs escaping.
    void Name(const char* key, const char* value) {
        Key(key);
        out_ += '"';
        out_ += value;
        out_ += '"';
    }
    void Whole(const char* key, int64_t value) {
        Key(key);
        AppendWhole(out_, value);
    }
    void Number(const char* key, const Decimal& value) {
        Key(key);
        AppendDecimal(out_, value);
    }
    void Flag(const char* key, bool value) {
        Key(key);
        out_ += value ? "true" : "false";
    }
    void DeviceTimeValue(const char* key, const DeviceTime& time) {
        Key(key);
        out_ += '"';
        AppendDeviceTime(out_, time);
        out_ += '"';
    }
    void UtcValue(const char* key, int64_t ms) {
        Key(key);
        out_ += '"';
        AppendUtc(out_, ms);
        out_ += '"';
    }
    void Raw(const char* key, std::string_view json) {
        Key(key);
        out_ += json;
    }
    void Maybe(const char* key, const std::optional<Decimal>& v) { if (v) Number(key, *v); }
    void Maybe(const char* key, const std::optional<int>& v) { if (v) Whole(key, *v); }
    void Maybe(const char* key, const std::optional<int64_t>& v) { if (v) Whole(key, *v); }
    void Maybe(const char* key, const std::optional<bool>& v) { if (v) Flag(key, *v); }
    // Opens a nested object under `key`; close it with End() before adding more here.
    Object Nested(const char* key) {
        Key(key);
        return Object(out_);
    }
    std::string& Out() { return out_; }
    // `key` is one of the format's own names, which need no escaping.
    void Key(const char* key) {
        Separate();
        out_ += '"';
        out_ += key;
        out_ += "\":";
    }
    // A name that comes from the device (a schedule's, a setting's).
    void DeviceKey(const std::string& key) {
        Separate();
        AppendString(out_, key);
        out_ += ':';
    }
    // A value already in JSON form, under a key of the format.
    void Json(const char* key, std::string_view json) {
        Key(key);
        out_ += json;
    }

  private:
    void Separate() {
        if (!first_) out_ += ',';
        if (lines_) out_ += '\n';
        first_ = false;
    }

    std::string& out_;
    bool lines_ = false;
    bool first_ = true;
};

std::string OriginJson(const Origin& origin) {
    std::string out;
    Object o(out);
    o.Text("log", origin.log);
    o.Whole("record", origin.record);
    o.End();
    return out;
}

// What every datum repeats, rendered once: the deviceId member, and the origin's log name
// (records come in runs from the same log).
class CommonParts {
  public:
    explicit CommonParts(std::string_view deviceId) {
        deviceId_ = ",\"deviceId\":";
        AppendString(deviceId_, deviceId);
    }
    const std::string& DeviceIdMember() const { return deviceId_; }
    const std::string& OriginStart(const std::string& log) {
        if (originStart_.empty() || log != lastLog_) {
            lastLog_ = log;
            originStart_ = ",\"origin\":{\"log\":";
            AppendString(originStart_, log);
            originStart_ += ",\"record\":";
        }
        return originStart_;
    }

  private:
    std::string deviceId_;
    std::string lastLog_;
    std::string originStart_;
};

// The members every datum starts with; `type` is one of the format's names (no escaping).
void Common(Object& o, const char* type, const DeviceTime& deviceTime,
            const std::optional<int64_t>& utc, const std::optional<int>& offset,
            CommonParts& parts, const Origin& origin) {
    o.Key("type");
    std::string& out = o.Out();
    out += '"';
    out += type;
    out += "\",\"deviceTime\":\"";
    AppendDeviceTime(out, deviceTime);
    out += '"';
    if (utc) o.UtcValue("time", *utc);
    o.Maybe("timezoneOffset", offset);
    out += parts.DeviceIdMember();
    out += parts.OriginStart(origin.log);
    AppendWhole(out, origin.record);
    out += '}';
}

struct PayloadJson {
    Object& o;

    void operator()(const Smbg& s) const {
        if (s.manual) o.Name("subType", "manual");
        o.Whole("value", s.value);
        o.Name("units", "mg/dL");
        if (s.range != Smbg::Range::Inside) {
            std::string annotations = "[";
            Object a(annotations);
            a.Name("code", "bg/out-of-range");
            a.Name("value", s.range == Smbg::Range::High ? "high" : "low");
            a.Whole("threshold", s.threshold);
            a.End();
            annotations += ']';
            o.Raw("annotations", annotations);
        }
        o.Maybe("controlSolution", s.controlSolution);
        o.Maybe("excludedFromStatistics", s.excludedFromStatistics);
        o.Maybe("deleted", s.deleted);
        o.Maybe("temperatureWarning", s.temperatureWarning);
        if (!s.tags.empty()) {
            std::string tags = "[";
            for (size_t i = 0; i < s.tags.size(); ++i) {
                if (i > 0) tags += ',';
                AppendString(tags, s.tags[i]);
            }
            tags += ']';
            o.Raw("tags", tags);
        }
    }

    void operator()(const Bolus& b) const {
        o.Name("subType", BolusKindName(b.kind));
        o.Maybe("normal", b.normal);
        o.Maybe("extended", b.extended);
        o.Maybe("total", b.total);
        o.Maybe("duration", b.durationMs);
    }

    void operator()(const Wizard& w) const {
        std::string recommended;
        Object r(recommended);
        r.Maybe("carb", w.recommendedCarb);
        r.Maybe("correction", w.recommendedCorrection);
        r.Maybe("net", w.recommendedNet);
        r.End();
        o.Raw("recommended", recommended);
        o.Maybe("carbInput", w.carbInput);
        o.Maybe("bgInput", w.bgInput);
        o.Maybe("insulinOnBoard", w.insulinOnBoard);
        o.Maybe("mealInsulinOnBoard", w.mealInsulinOnBoard);
        o.Maybe("insulinCarbRatio", w.insulinCarbRatio);
        o.Maybe("insulinSensitivity", w.insulinSensitivity);
        if (w.bgTarget || w.bgCorrectAbove) {
            std::string target;
            Object t(target);
            t.Maybe("target", w.bgTarget);
            t.Maybe("high", w.bgCorrectAbove);
            t.End();
            o.Raw("bgTarget", target);
        }
        o.Maybe("reverseCorrection", w.reverseCorrection);
        o.Name("units", "mg/dL");
        if (w.bolus) o.Raw("bolus", OriginJson(*w.bolus));
    }

    void operator()(const Basal& b) const {
        o.Name("deliveryType", DeliveryName(b.delivery));
        o.Maybe("rate", b.rate);
        o.Maybe("percent", b.percent);
        o.Maybe("duration", b.durationMs);
        o.Maybe("expectedDuration", b.expectedDurationMs);
        if (b.scheduleName) o.Text("scheduleName", *b.scheduleName);
    }

    void operator()(const Food& f) const {
        std::string nutrition;
        Object n(nutrition);
        Object c = n.Nested("carbohydrate");
        c.Whole("net", f.carbohydrateGrams);
        c.Name("units", "grams");
        c.End();
        n.End();
        o.Raw("nutrition", nutrition);
        o.Maybe("preset", f.preset);
    }

    void operator()(const DeviceEvent& e) const {
        switch (e.kind) {
            case DeviceEvent::Kind::Alarm: {
                o.Name("subType", "alarm");
                o.Text("alarmType", e.alarmType);
                std::string alarm;
                Object a(alarm);
                if (!e.alarmName.empty()) a.Text("name", e.alarmName);
                a.Maybe("number", e.alarmNumber);
                if (!e.alarmText.empty()) a.Text("text", e.alarmText);
                if (!e.category.empty()) a.Text("category", e.category);
                a.End();
                o.Raw("deviceAlarm", alarm);
                break;
            }
            case DeviceEvent::Kind::Status:
                o.Name("subType", "status");
                o.Text("status", e.status);
                if (!e.reason.empty()) o.Text("reason", e.reason);
                break;
            case DeviceEvent::Kind::ReservoirChange:
                o.Name("subType", "reservoirChange");
                break;
            case DeviceEvent::Kind::TimeChange:
                o.Name("subType", "timeChange");
                if (e.from) o.Text("from", DeviceTimeText(*e.from));
                if (e.to) o.Text("to", DeviceTimeText(*e.to));
                break;
            case DeviceEvent::Kind::BolusTermination:
                o.Name("subType", "bolusTermination");
                o.Maybe("timeRemaining", e.timeRemaining);
                o.Maybe("volumeRemaining", e.volumeRemaining);
                break;
            case DeviceEvent::Kind::BasalTermination:
                o.Name("subType", "basalTermination");
                o.Maybe("timeRemaining", e.timeRemaining);
                break;
            case DeviceEvent::Kind::Other:
                o.Name("subType", "other");
                o.Text("recordType", e.recordType);
                break;
        }
    }

    void operator()(const DailyTotal& d) const {
        char date[16];
        std::snprintf(date, sizeof date, "%04d-%02d-%02d", d.date.year, d.date.month, d.date.day);
        o.Text("date", date);
        o.Maybe("basal", d.basal);
        o.Maybe("bolus", d.bolus);
        o.Maybe("total", d.total);
        o.Maybe("basalConfirmed", d.basalConfirmed);
        o.Maybe("bolusConfirmed", d.bolusConfirmed);
        o.Flag("inProgress", d.inProgress);
        if (!d.error.empty()) o.Text("error", d.error);
    }
};

std::string ScheduleJson(const std::vector<ScheduleEntry>& entries, const char* name) {
    std::string out = "[";
    for (size_t i = 0; i < entries.size(); ++i) {
        if (i > 0) out += ',';
        Object e(out);
        e.Whole("start", entries[i].startMs);
        e.Number(name, entries[i].value);
        e.End();
    }
    return out + "]";
}

void WriteSettings(std::string& out, const PumpSettings& s, CommonParts& parts) {
    Object o(out);
    Common(o, "pumpSettings", s.deviceTime, s.utcMilliseconds, s.timezoneOffsetMinutes, parts,
           {"settings", 0});
    if (s.activeSchedule) o.Text("activeSchedule", *s.activeSchedule);
    {
        Object schedules = o.Nested("basalSchedules");
        for (const auto& [name, entries] : s.basalSchedules) {
            schedules.DeviceKey(name);
            out += ScheduleJson(entries, "rate");
        }
        schedules.End();
    }
    o.Raw("carbRatio", ScheduleJson(s.carbRatio, "amount"));
    o.Raw("insulinSensitivity", ScheduleJson(s.insulinSensitivity, "amount"));
    std::string targets = "[";
    for (size_t i = 0; i < s.bgTarget.size(); ++i) {
        if (i > 0) targets += ',';
        Object t(targets);
        t.Whole("start", s.bgTarget[i].startMs);
        t.Maybe("target", s.bgTarget[i].target);
        t.Maybe("high", s.bgTarget[i].high);
        t.End();
    }
    o.Raw("bgTarget", targets + "]");
    o.Raw("units", R"({"carb":"grams","bg":"mg/dL"})");
    {
        Object settings = o.Nested("deviceSettings");
        for (const auto& [name, value] : s.deviceSettings) {
            settings.DeviceKey(name);
            AppendString(out, value);
        }
        settings.End();
    }
    o.End();
}

void WriteSource(Object& top, const Source& s) {
    Object o = top.Nested("source");
    o.Text("kind", s.kind);
    o.Whole("deviceNumber", s.deviceNumber);
    o.Text("model", s.model);
    if (s.serialNumber) o.Text("serialNumber", *s.serialNumber);
    o.Text("deviceId", s.deviceId);
    if (s.file) o.Text("file", *s.file);
    if (s.port) o.Text("port", *s.port);
    if (s.factoryData) o.Text("factoryData", *s.factoryData);
    o.End();
}

}  // namespace

std::string WriteJson(const Document& document) {
    CommonParts parts(document.source.deviceId);
    std::string out;
    // About 300 bytes a datum: one allocation for the whole document.
    out.reserve(1024 + document.data.size() * 320 + document.problems.size() * 120);
    Object top(out, true);
    top.Text("format", kFormatName);
    top.Whole("formatVersion", kFormatVersion);
    top.Text("exportedAt", UtcText(document.exportedAtUtcMs));
    WriteSource(top, document.source);
    switch (document.timezone.kind) {
        case TimeZoneChoice::Kind::None:
            top.Raw("timezone", "null");
            break;
        case TimeZoneChoice::Kind::Named: {
            Object z = top.Nested("timezone");
            z.Text("name", document.timezone.name);
            z.End();
            break;
        }
        case TimeZoneChoice::Kind::FixedOffset: {
            Object z = top.Nested("timezone");
            z.Whole("utcOffsetMinutes", document.timezone.offsetMinutes);
            z.End();
            break;
        }
    }
    top.Key("data");
    out += '[';
    bool first = true;
    auto separate = [&] {
        out += first ? "\n" : ",\n";
        first = false;
    };
    // The settings are dated at the newest record and come before the records of that moment.
    const PumpSettings* settings = document.pumpSettings ? &*document.pumpSettings : nullptr;
    for (const Datum& datum : document.data) {
        if (settings && CivilSeconds(datum.deviceTime) >= CivilSeconds(settings->deviceTime)) {
            separate();
            WriteSettings(out, *settings, parts);
            settings = nullptr;
        }
        separate();
        Object o(out);
        Common(o, TypeName(datum.payload), datum.deviceTime, datum.utcMilliseconds,
               datum.timezoneOffsetMinutes, parts, datum.origin);
        std::visit(PayloadJson{o}, datum.payload);
        o.End();
    }
    if (settings) {
        separate();
        WriteSettings(out, *settings, parts);
    }
    out += first ? "]" : "\n]";
    top.Key("problems");
    out += '[';
    first = true;
    for (const Problem& problem : document.problems) {
        separate();
        Object p(out);
        p.Text("log", problem.log);
        p.Maybe("record", problem.record);
        p.Text("reason", problem.reason);
        p.End();
    }
    out += first ? "]" : "\n]";
    top.End();
    out += '\n';
    return out;
}

}  // namespace vessilo::open_data
