/*
 * Renders a Document as one JSON text into a TextSink: the top-level members each on a line of
 * their own, then the data array, the problems and the clock changes. Object writes the braces and
 * commas of one object. It must be given its members in order and closed with End. A nested Object
 * is opened from its parent's key and has to be closed before the parent gets another member.
 * CommonParts is shared across the whole document: it caches the deviceId and origin prefix for
 * each log name, the type name for each payload kind, and the last dates through its TimeWriter.
 * Common starts each datum, and PayloadJson then adds the members of its kind.
 */
#include "core/open_data/json_writer.h"

#include <cstring>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/open_data/decimal_text.h"
#include "core/text/byte_scan.h"

namespace vessilo::open_data {

namespace {

bool NeedsEscape(unsigned char c) { return c < 0x20 || c == '"' || c == '\\'; }

constexpr word::ByteSet kEscaped("\"\\", 0x20);

// A JSON string. Texts rarely need escaping: they are copied eight bytes at a time up to
// the first character that does.
void PutString(TextSink& out, std::string_view text) {
    // Every character escaped takes at most six.
    char* at = out.Space(2 + 6 * text.size());
    *at++ = '"';
    // The scan copies the leading run of text that needs no escaping and returns its length. From
    // there each byte is checked on its own, so a text with nothing to escape needs no per-byte
    // work in the loop below.
    const size_t clean = word::CopyPlain(
        at, text,
        [](uint64_t w) { return word::Below(w, 0x20) | word::Has(w, '"') | word::Has(w, '\\'); },
        kEscaped);
    at += clean;
    static const char kHex[] = "0123456789abcdef";
    // Bytes after the first escaped one are still copied as they are when NeedsEscape allows it.
    // Bytes of 0x80 and above pass unchanged, so UTF-8 sequences stay whole.
    for (size_t i = clean; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (!NeedsEscape(c)) {
            *at++ = static_cast<char>(c);
            continue;
        }
        *at++ = '\\';
        switch (c) {
            case '"': *at++ = '"'; break;
            case '\\': *at++ = '\\'; break;
            case '\n': *at++ = 'n'; break;
            case '\r': *at++ = 'r'; break;
            case '\t': *at++ = 't'; break;
            default:
                *at++ = 'u';
                *at++ = '0';
                *at++ = '0';
                *at++ = kHex[c >> 4];
                *at++ = kHex[c & 15];
        }
    }
    *at++ = '"';
    out.Advance(at);
}

// One of the format's own words in quotes: nothing in it needs escaping.
void PutName(TextSink& out, const char* word) {
    // The words are NUL-terminated literals with no quote or backslash, so strlen and a plain copy
    // are enough.
    const size_t length = std::strlen(word);
    char* at = out.Space(length + 2);
    *at++ = '"';
    std::memcpy(at, word, length);
    at += length;
    *at++ = '"';
    out.Advance(at);
}

// Builds one JSON object with its members in the order they are added. Keys are the
// format's own names, given as literals, so they are copied without a scan.
class Object {
  public:
    // `lines`: each member on a line of its own (the document's top level).
    explicit Object(TextSink& out, bool lines = false) : out_(out), lines_(lines) {
        out_.Put('{');
    }
    void End() {
        if (lines_) out_.Put('\n');
        out_.Put('}');
    }

    template <size_t N>
    void Key(const char (&key)[N]) {
        // Separator, line break, two quotes and the colon.
        char* at = out_.Space(N + 4);
        // The comma goes before every member but the first. N counts the literal's terminating
        // NUL, so the N - 1 key characters plus comma, line break, two quotes and colon fit in the
        // N + 4 reserved.
        if (!first_) *at++ = ',';
        if (lines_) *at++ = '\n';
        first_ = false;
        *at++ = '"';
        std::memcpy(at, key, N - 1);
        at += N - 1;
        *at++ = '"';
        *at++ = ':';
        out_.Advance(at);
    }
    // A name that comes from the device (a schedule's, a setting's).
    void DeviceKey(std::string_view key) {
        // The separator rules are the same as in Key. The name, however, goes through PutString,
        // because a device may put any bytes in it.
        if (!first_) out_.Put(',');
        if (lines_) out_.Put('\n');
        first_ = false;
        PutString(out_, key);
        out_.Put(':');
    }
    // The members written by hand so far (the datum's common start).
    void Started() { first_ = false; }

    template <size_t N>
    void Text(const char (&key)[N], std::string_view value) {
        Key(key);
        PutString(out_, value);
    }
    template <size_t N>
    void Name(const char (&key)[N], const char* value) {
        Key(key);
        PutName(out_, value);
    }
    template <size_t N>
    void Whole(const char (&key)[N], int64_t value) {
        Key(key);
        out_.Whole(value);
    }
    template <size_t N>
    void Number(const char (&key)[N], const Decimal& value) {
        Key(key);
        out_.Number(value);
    }
    template <size_t N>
    void Flag(const char (&key)[N], bool value) {
        Key(key);
        if (value) {
            out_.Literal("true");
        } else {
            out_.Literal("false");
        }
    }
    template <size_t N>
    void DeviceTimeText(const char (&key)[N], const DeviceTime& time) {
        Key(key);
        out_.Put('"');
        out_.Time(time);
        out_.Put('"');
    }
    template <size_t N, class T>
    void Maybe(const char (&key)[N], const std::optional<T>& value) {
        // An absent value writes nothing, neither key nor null. A bool goes to Flag, a Decimal to
        // Number, and any other type, such as int or int64_t, to Whole.
        if (!value) return;
        if constexpr (std::is_same_v<T, Decimal>) {
            Number(key, *value);
        } else if constexpr (std::is_same_v<T, bool>) {
            Flag(key, *value);
        } else {
            Whole(key, *value);
        }
    }
    // Opens a nested object under `key`; close it with End() before adding more here.
    template <size_t N>
    Object Nested(const char (&key)[N]) {
        Key(key);
        // The nested Object starts with its own first_ set, so its first member gets no comma, and
        // it never uses lines. The parent's first_ was already cleared by Key.
        return Object(out_);
    }
    TextSink& Out() { return out_; }

  private:
    TextSink& out_;
    bool lines_ = false;
    bool first_ = true;
};

void PutOrigin(TextSink& out, const Origin& origin) {
    Object o(out);
    o.Text("log", origin.log);
    o.Whole("record", origin.record);
    o.End();
}

// What every datum repeats, rendered once: the deviceId member with the start of the origin
// for each log name (a document has a handful, records of different logs alternate), the
// type names, and the dates of the times. Rendered anew for every datum, the import with
// its exports runs 4 % more instructions.
class CommonParts {
  public:
    explicit CommonParts(std::string_view deviceId) {
        // The deviceId is escaped once here, and the result is reused as the start of every
        // datum's prefix.
        TextSink out(deviceId_);
        out.Literal(",\"deviceId\":");
        PutString(out, deviceId);
    }
    // `,"deviceId":...,"origin":{"log":...,"record":`
    std::string_view DeviceAndOrigin(std::string_view log) {
        // Records of one log usually come together, so the last log found is tried before the
        // linear search.
        if (last_ < logs_.size() && logs_[last_].first == log) return logs_[last_].second;
        for (last_ = 0; last_ < logs_.size(); ++last_) {
            if (logs_[last_].first == log) return logs_[last_].second;
        }
        std::string text;
        {
            TextSink out(text);
            out.Put(deviceId_);
            out.Literal(",\"origin\":{\"log\":");
            PutString(out, log);
            out.Literal(",\"record\":");
        }
        // After a failed search, last_ equals logs_.size(), so the entry just added is
        // logs_[last_]. The returned view points into logs_, so it must be used before the next
        // call, which may grow the vector.
        logs_.emplace_back(log, std::move(text));
        return logs_[last_].second;
    }

    // The type name of a payload, looked up once per kind.
    std::string_view Type(const Payload& payload) {
        // An empty view marks a kind not yet looked up. The array has one slot per alternative of
        // Payload.
        std::string_view& name = types_[payload.index()];
        if (name.empty()) name = TypeName(payload);
        return name;
    }

    TimeWriter& Times() { return times_; }

  private:
    std::string_view types_[std::variant_size_v<Payload>];
    TimeWriter times_;
    std::string deviceId_;
    std::vector<std::pair<std::string, std::string>> logs_;  // log name, its text
    size_t last_ = 0;
};

// The members every datum starts with; `type` is one of the format's names (no escaping).
void Common(Object& o, std::string_view type, const DeviceTime& deviceTime,
            const std::optional<int64_t>& utc, const std::optional<int>& offset,
            CommonParts& parts, const Origin& origin, bool dated = true) {
    TextSink& out = o.Out();
    const size_t typeLength = type.size();
    // The fixed members: keys, type, both times and the offset.
    char* at = out.Space(typeLength + 2 * kTimeRoom + kWholeRoom + 64);
    static const char kType[] = "\"type\":\"";
    // "type" is written without a leading comma, so Common must be the first thing written into a
    // freshly opened Object.
    std::memcpy(at, kType, sizeof kType - 1);
    at += sizeof kType - 1;
    std::memcpy(at, type.data(), typeLength);
    at += typeLength;
    // When the datum is undated, the deviceTime member is left out, and the quote after this block
    // closes the type string instead of the time.
    if (dated) {
        static const char kDeviceTime[] = "\",\"deviceTime\":\"";
        std::memcpy(at, kDeviceTime, sizeof kDeviceTime - 1);
        at = parts.Times().Device(at + sizeof kDeviceTime - 1, deviceTime);
    }
    *at++ = '"';
    if (utc) {
        static const char kTime[] = ",\"time\":\"";
        std::memcpy(at, kTime, sizeof kTime - 1);
        at = parts.Times().Utc(at + sizeof kTime - 1, *utc);
        *at++ = '"';
    }
    if (offset) {
        static const char kOffset[] = ",\"timezoneOffset\":";
        std::memcpy(at, kOffset, sizeof kOffset - 1);
        at = PutWhole(at + sizeof kOffset - 1, *offset);
    }
    out.Advance(at);
    // The cached prefix ends inside the origin object, so only the record number and the closing
    // brace of origin are left to write.
    out.Put(parts.DeviceAndOrigin(origin.log));
    at = PutWhole(out.Space(kWholeRoom + 1), origin.record);
    *at++ = '}';
    out.Advance(at);
    // This marks the members as present, so the payload's first key gets its comma.
    o.Started();
}

struct PayloadJson {
    Object& o;

    void operator()(const Smbg& s) const {
        if (s.manual) o.Name("subType", "manual");
        o.Whole("value", s.value);
        o.Name("units", "mg/dL");
        TextSink& out = o.Out();
        // Only a reading outside the range gets annotations: a one-element array naming the side
        // and the threshold crossed.
        if (s.range != Smbg::Range::Inside) {
            o.Key("annotations");
            out.Put('[');
            Object a(out);
            a.Name("code", "bg/out-of-range");
            a.Name("value", s.range == Smbg::Range::High ? "high" : "low");
            a.Whole("threshold", s.threshold);
            a.End();
            out.Put(']');
        }
        o.Maybe("controlSolution", s.controlSolution);
        o.Maybe("excludedFromStatistics", s.excludedFromStatistics);
        o.Maybe("deleted", s.deleted);
        o.Maybe("temperatureWarning", s.temperatureWarning);
        if (!s.tags.empty()) {
            o.Key("tags");
            out.Put('[');
            for (size_t i = 0; i < s.tags.size(); ++i) {
                if (i > 0) out.Put(',');
                PutString(out, s.tags[i]);
            }
            out.Put(']');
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
        {
            // recommended is always written, as {} when none of its three values is present.
            // bgTarget below appears only when target or high is known.
            Object r = o.Nested("recommended");
            r.Maybe("carb", w.recommendedCarb);
            r.Maybe("correction", w.recommendedCorrection);
            r.Maybe("net", w.recommendedNet);
            r.End();
        }
        o.Maybe("carbInput", w.carbInput);
        o.Maybe("bgInput", w.bgInput);
        o.Maybe("insulinOnBoard", w.insulinOnBoard);
        o.Maybe("mealInsulinOnBoard", w.mealInsulinOnBoard);
        o.Maybe("insulinCarbRatio", w.insulinCarbRatio);
        o.Maybe("insulinSensitivity", w.insulinSensitivity);
        if (w.bgTarget || w.bgCorrectAbove) {
            Object t = o.Nested("bgTarget");
            t.Maybe("target", w.bgTarget);
            t.Maybe("high", w.bgCorrectAbove);
            t.End();
        }
        o.Maybe("reverseCorrection", w.reverseCorrection);
        o.Name("units", "mg/dL");
        if (w.bolus) {
            o.Key("bolus");
            // The bolus is not repeated here; it is referred to by its origin, a {log, record}
            // object.
            PutOrigin(o.Out(), *w.bolus);
        }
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
        TextSink& out = o.Out();
        o.Key("nutrition");
        // The nutrition object has a fixed shape, so it is written as literal text around the gram
        // count.
        out.Literal("{\"carbohydrate\":{\"net\":");
        out.Whole(f.carbohydrateGrams);
        out.Literal(",\"units\":\"grams\"}}");
        o.Maybe("preset", f.preset);
    }

    void operator()(const DeviceEvent& e) const {
        switch (e.kind) {
            case DeviceEvent::Kind::Alarm: {
                o.Name("subType", "alarm");
                o.Text("alarmType", e.alarmType);
                Object a = o.Nested("deviceAlarm");
                if (!e.alarmName.empty()) a.Text("name", e.alarmName);
                a.Maybe("number", e.alarmNumber);
                if (!e.alarmText.empty()) a.Text("text", e.alarmText);
                if (!e.category.empty()) a.Text("category", e.category);
                a.End();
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
                if (e.from) o.DeviceTimeText("from", *e.from);
                if (e.to) o.DeviceTimeText("to", *e.to);
                // shiftSeconds is multiplied by 1000 into milliseconds: 3600 becomes 3600000.
                if (e.shiftSeconds) o.Whole("shift", *e.shiftSeconds * 1000);
                o.Maybe("zoneShift", e.zoneShift);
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
        o.Key("date");
        TextSink& out = o.Out();
        // This is room for a date with any field values plus its two quotes; PutDate writes at
        // most 15 characters.
        char* at = out.Space(kTimeRoom + 2);
        *at++ = '"';
        at = PutDate(at, d.date);
        *at++ = '"';
        out.Advance(at);
        o.Maybe("basal", d.basal);
        o.Maybe("bolus", d.bolus);
        o.Maybe("total", d.total);
        o.Maybe("basalConfirmed", d.basalConfirmed);
        o.Maybe("bolusConfirmed", d.bolusConfirmed);
        // inProgress is always present, unlike the optional totals around it.
        o.Flag("inProgress", d.inProgress);
        if (!d.error.empty()) o.Text("error", d.error);
    }
};

template <size_t N>
void PutSchedule(TextSink& out, const std::vector<ScheduleEntry>& entries,
                 const char (&name)[N]) {
    // Each entry becomes {"start":ms,name:value}, where name is "rate" or "amount", as the caller
    // passes it.
    out.Put('[');
    for (size_t i = 0; i < entries.size(); ++i) {
        if (i > 0) out.Put(',');
        Object e(out);
        e.Whole("start", entries[i].startMs);
        e.Number(name, entries[i].value);
        e.End();
    }
    out.Put(']');
}

void WriteSettings(TextSink& out, const PumpSettings& s, CommonParts& parts) {
    // The settings object starts like a datum through Common, with the fixed origin log
    // "settings", record 0, and no deviceTime when IsCalendarTime rejects its time.
    Object o(out);
    // Settings from a file without a dated record have no time: none is made up.
    Common(o, "pumpSettings", s.deviceTime, s.utcMilliseconds, s.timezoneOffsetMinutes, parts,
           {"settings", 0}, IsCalendarTime(s.deviceTime));
    if (s.activeSchedule) o.Text("activeSchedule", *s.activeSchedule);
    {
        Object schedules = o.Nested("basalSchedules");
        for (const auto& [name, entries] : s.basalSchedules) {
            // Schedule names come from the device, so they are written as escaped keys, in the
            // order basalSchedules iterates.
            schedules.DeviceKey(name);
            PutSchedule(out, entries, "rate");
        }
        schedules.End();
    }
    o.Key("carbRatio");
    PutSchedule(out, s.carbRatio, "amount");
    o.Key("insulinSensitivity");
    PutSchedule(out, s.insulinSensitivity, "amount");
    o.Key("bgTarget");
    // bgTarget entries are written by hand rather than through PutSchedule, because each holds two
    // optional values instead of one.
    out.Put('[');
    for (size_t i = 0; i < s.bgTarget.size(); ++i) {
        if (i > 0) out.Put(',');
        Object t(out);
        t.Whole("start", s.bgTarget[i].startMs);
        t.Maybe("target", s.bgTarget[i].target);
        t.Maybe("high", s.bgTarget[i].high);
        t.End();
    }
    out.Put(']');
    o.Key("units");
    out.Literal(R"({"carb":"grams","bg":"mg/dL"})");
    {
        Object settings = o.Nested("deviceSettings");
        for (const auto& [name, value] : s.deviceSettings) {
            settings.DeviceKey(name);
            PutString(out, value);
        }
        settings.End();
    }
    o.End();
}

void WriteSource(Object& top, const Source& s) {
    // source is nested in the top object; the optional serial number, file, port and factory data
    // are left out when absent.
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

namespace {

void WriteTimeZone(Object& top, TextSink& out, const TimeZoneChoice& timezone) {
    switch (timezone.kind) {
        // With no time zone the key is still written, with null as its value. The other kinds
        // write a one-member object.
        case TimeZoneChoice::Kind::None:
            top.Key("timezone");
            out.Literal("null");
            break;
        case TimeZoneChoice::Kind::Named: {
            Object z = top.Nested("timezone");
            z.Text("name", timezone.name);
            z.End();
            break;
        }
        case TimeZoneChoice::Kind::FixedOffset: {
            Object z = top.Nested("timezone");
            z.Whole("utcOffsetMinutes", timezone.offsetMinutes);
            z.End();
            break;
        }
    }
}

// A JSON array under `key` of one object per item, each on a line of its own.
template <size_t N, typename Items, typename WriteItem>
void WriteArray(Object& top, TextSink& out, const char (&key)[N], const Items& items,
                WriteItem write) {
    // Items are joined by commas, each on a line of its own, with a line break before the closing
    // bracket. No items gives "[]".
    top.Key(key);
    out.Put('[');
    bool first = true;
    for (const auto& item : items) {
        if (!first) out.Put(',');
        out.Put('\n');
        first = false;
        write(item);
    }
    if (!first) out.Put('\n');
    out.Put(']');
}

// The records in order, the settings dated at the newest record before the records of that
// moment.
void WriteData(Object& top, TextSink& out, const Document& document, CommonParts& parts) {
    const PumpSettings* settings = document.pumpSettings ? &*document.pumpSettings : nullptr;
    // settingsSeconds is read only while settings is non-null, so its 0 here is never compared.
    const int64_t settingsSeconds = settings ? CivilSeconds(settings->deviceTime) : 0;
    CivilClock clock;
    top.Key("data");
    out.Put('[');
    bool first = true;
    auto separate = [&] {
        if (!first) out.Put(',');
        out.Put('\n');
        first = false;
    };
    for (const Datum& datum : document.data) {
        // Settings go right before the first datum whose device time is at or after theirs. For
        // example, settings at 10:00 with data at 09:59 and 10:00 land between the two. Clearing
        // the pointer makes sure they are written once.
        if (settings && clock.Seconds(datum.deviceTime) >= settingsSeconds) {
            separate();
            WriteSettings(out, *settings, parts);
            settings = nullptr;
        }
        separate();
        Object o(out);
        Common(o, parts.Type(datum.payload), datum.deviceTime, datum.utcMilliseconds,
               datum.timezoneOffsetMinutes, parts, datum.origin);
        std::visit(PayloadJson{o}, datum.payload);
        o.End();
    }
    // When the settings are newer than every datum, or there is no datum at all, they go last.
    if (settings) {
        separate();
        WriteSettings(out, *settings, parts);
    }
    if (!first) out.Put('\n');
    out.Put(']');
}

void WriteDocument(const Document& document, TextSink& out) {
    CommonParts parts(document.source.deviceId);
    Object top(out, true);
    // The top-level members come in a fixed order: format, formatVersion, exportedAt, source,
    // timezone, data, problems, and clockChanges when present. problems is written even when
    // empty, as "[]".
    top.Text("format", kFormatName);
    top.Whole("formatVersion", kFormatVersion);
    top.Key("exportedAt");
    out.Put('"');
    out.Utc(document.exportedAtUtcMs);
    out.Put('"');
    WriteSource(top, document.source);
    WriteTimeZone(top, out, document.timezone);
    WriteData(top, out, document, parts);
    WriteArray(top, out, "problems", document.problems, [&out](const Problem& problem) {
        Object p(out);
        p.Text("log", problem.log);
        p.Maybe("record", problem.record);
        p.Text("reason", problem.reason);
        p.End();
    });
    // Every move of the device clock against its running clock, recorded or not: the
    // records before a move are in the old clock. Only where the clock moved.
    if (!document.clockMoves.empty()) {
        WriteArray(top, out, "clockChanges", document.clockMoves, [&out](const ClockMove& move) {
            Object c(out);
            c.DeviceTimeText("before", move.before);
            c.DeviceTimeText("after", move.after);
            c.Whole("shift", move.shiftSeconds * 1000);
            c.Flag("recorded", move.recorded);
            c.End();
        });
    }
    top.End();
    // The document ends with a line break after its closing brace.
    out.Put('\n');
}

}  // namespace

std::string WriteJson(const Document& document) {
    // For example, 1000 data and 10 problems reserve 1024 + 320000 + 1200 = 322224 bytes before
    // any text is written.
    std::string json;
    // About 300 bytes a datum: one allocation for the whole document in most cases.
    TextSink out(json, 1024 + document.data.size() * 320 + document.problems.size() * 120);
    WriteDocument(document, out);
    out.Close();
    return json;
}

void WriteJson(const Document& document, TextOutput& output) {
    // This is the same rendering, written through the caller's output instead of into one string.
    TextSink out(output);
    WriteDocument(document, out);
}

}  // namespace vessilo::open_data
