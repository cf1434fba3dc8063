/*
 * Builds controller history files byte by byte for tests. HxfFile collects settings, profiles,
 * history records and alarms; Messages turns them into the file's message payloads in a fixed
 * order; Serialize frames each payload with a length and a checksum. A test calls Day, then the
 * record helpers with times of that day, and can override numbers, lengths, ranges or whole
 * messages through the spec fields to produce broken files. Build chains Messages and Serialize,
 * and WriteFile saves the bytes. Framing and record headers are big-endian, while record fields
 * and details are little-endian.
 */
#include "tests/equipment/hxf_builder/hxf_builder.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace hxf {
namespace {

// Each history payload is padded to at least this size; the 20 bytes of header fields before the
// details leave 56 bytes for details, which the glucose details fill exactly.
constexpr int kHistoryPayload = 76;
// Size of the settings message; the constructor's last setting, 4 bytes at offset 110, ends
// exactly here.
constexpr int kSettingsSize = 114;

// Writes the low size bytes of value little-endian at offset, first growing the buffer with zero
// bytes if it is too short.
void PutLE(Bytes& out, size_t offset, uint64_t value, int size) {
    if (out.size() < offset + size) out.resize(offset + size, 0);
    for (int i = 0; i < size; ++i) out[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}
// Appends the low size bytes of value, most significant first: 0x0102 with size 2 appends 01 02.
void AppendBE(Bytes& out, uint64_t value, int size) {
    for (int i = size - 1; i >= 0; --i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}
// Little-endian counterpart: 0x0102 with size 2 appends 02 01.
void AppendLE(Bytes& out, uint64_t value, int size) {
    for (int i = 0; i < size; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// Counts days from the Unix epoch day (which gives 0) by starting each year in March, so a leap
// day falls at the end of a year and January and February count into the previous year. Eras of
// 400 years, 146097 days each, keep negative years correct; for March, (153 * 0 + 2) / 5 = 0, so
// the 1st is day 0 of the shifted year.
int64_t DaysFromCivil(int y, int m, int d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

}  // namespace

// Seconds counted from the start of DaysFromCivil(2000, 1, 1): a time one day and one second later
// gives 86401. The result is cut to 32 bits, which holds only about 68 years either side.
int32_t ClockOf(const DateTime& w) {
    const int64_t days = DaysFromCivil(w.year, w.month, w.day) - DaysFromCivil(2000, 1, 1);
    return static_cast<int32_t>(days * 86400 + w.hour * 3600 + w.minute * 60 + w.second);
}

// Ten bytes: volume (4), then extended minutes, calculation distance and immediate duration (2
// each); negative values keep their two's-complement bits.
Bytes BolusDetails(int32_t volume, int16_t extendedMinutes, int16_t calcDistance,
                   int16_t immediateDuration) {
    Bytes d;
    AppendLE(d, static_cast<uint32_t>(volume), 4);
    AppendLE(d, static_cast<uint16_t>(extendedMinutes), 2);
    AppendLE(d, static_cast<uint16_t>(calcDistance), 2);
    AppendLE(d, static_cast<uint16_t>(immediateDuration), 2);
    return d;
}

// Eight bytes: rate (4), duration in minutes (2) and percent (2).
Bytes BasalDetails(int32_t rate, uint16_t durationMinutes, int16_t percent) {
    Bytes d;
    AppendLE(d, static_cast<uint32_t>(rate), 4);
    AppendLE(d, durationMinutes, 2);
    AppendLE(d, static_cast<uint16_t>(percent), 2);
    return d;
}

// 44 bytes: eight zero bytes, then the six 4-byte volumes and the six 2-byte figures, each group
// in the order listed.
Bytes CalculationDetails(const Calculation& c) {
    Bytes d(8, 0);
    for (int32_t v : {c.programmedCorrection, c.programmedMeal, c.correctionBolus, c.mealBolus,
                      c.correctionIob, c.mealIob}) {
        AppendLE(d, static_cast<uint32_t>(v), 4);
    }
    for (int16_t v : {c.factor, c.glucose, c.target, c.correctAbove, c.carbs, c.ratio}) {
        AppendLE(d, static_cast<uint16_t>(v), 2);
    }
    return d;
}

// Sixteen bytes: the date as day, month, 2-byte year, second, minute, hour and a zero pad (the
// layout history records also use), then type, file, line and error code at 2 bytes each.
Bytes AlarmDetails(const DateTime& w, int16_t alarmType, int16_t file, int16_t line,
                   uint16_t errorCode) {
    Bytes d;
    d.push_back(static_cast<uint8_t>(w.day));
    d.push_back(static_cast<uint8_t>(w.month));
    AppendLE(d, static_cast<uint16_t>(w.year), 2);
    d.push_back(static_cast<uint8_t>(w.second));
    d.push_back(static_cast<uint8_t>(w.minute));
    d.push_back(static_cast<uint8_t>(w.hour));
    d.push_back(0);
    AppendLE(d, static_cast<uint16_t>(alarmType), 2);
    AppendLE(d, static_cast<uint16_t>(file), 2);
    AppendLE(d, static_cast<uint16_t>(line), 2);
    AppendLE(d, errorCode, 2);
    return d;
}

// 56 bytes: error code (4), reading (2), each tag in a 24-byte field cut or zero-padded to fit (a
// tag of 24 or more characters gets no terminating zero), then the flags and a pad byte.
Bytes GlucoseDetails(int16_t reading, const std::string& tag1, const std::string& tag2,
                     uint8_t readingFlags, int32_t errorCode) {
    Bytes d;
    AppendLE(d, static_cast<uint32_t>(errorCode), 4);
    AppendLE(d, static_cast<uint16_t>(reading), 2);
    for (const std::string* tag : {&tag1, &tag2}) {
        for (size_t i = 0; i < 24; ++i)
            d.push_back(i < tag->size() ? static_cast<uint8_t>((*tag)[i]) : 0);
    }
    d.push_back(readingFlags);
    d.push_back(0);
    return d;
}

// Four bytes: grams, a preset byte of 1 or 0, and a pad.
Bytes CarbDetails(int16_t grams, bool preset) {
    Bytes d;
    AppendLE(d, static_cast<uint16_t>(grams), 2);
    d.push_back(preset ? 1 : 0);
    d.push_back(0);
    return d;
}

// Fields are ordered second, minute, hour, then a pad byte, matching the order of the record date.
Bytes TimeAdjustDetails(int hour, int minute, int second) {
    return Bytes{static_cast<uint8_t>(second), static_cast<uint8_t>(minute),
                 static_cast<uint8_t>(hour), 0};
}

Bytes DateChangeDetails(int year, int month, int day) {
    Bytes d{static_cast<uint8_t>(day), static_cast<uint8_t>(month)};
    AppendLE(d, static_cast<uint16_t>(year), 2);
    return d;
}

Bytes TermBolusDetails(int32_t volumeRemaining, int16_t timeRemaining) {
    Bytes d;
    AppendLE(d, static_cast<uint32_t>(volumeRemaining), 4);
    AppendLE(d, static_cast<uint16_t>(timeRemaining), 2);
    return d;
}

Bytes TermBasalDetails(int16_t timeRemaining) {
    Bytes d;
    AppendLE(d, static_cast<uint16_t>(timeRemaining), 2);
    return d;
}

// The settings start as 114 zero bytes, and only the listed offsets get values, each little-endian
// at its byte offset.
HxfFile::HxfFile() {
    settings.assign(kSettingsSize, 0);
    SetSetting(13, 4, 5);            // BOLUS_INCR 0.05 U
    SetSetting(17, 4, 1500);         // BOLUS_MAX
    SetSetting(21, 4, 300);          // BASAL_MAX
    SetSetting(25, 4, 20);           // LOW_VOL
    SetSetting(29, 1, 12);           // AUTO_OFF
    SetSetting(30, 1, 2);            // LANGUAGE German
    SetSetting(35, 1, 4);            // EXPIRE_ALERT
    SetSetting(41, 1, 1);            // BG_REMINDER
    SetSetting(43, 1, 1);            // CONF_ALERT
    SetSetting(44, 1, 1);            // REMDR_ALERT
    SetSetting(53, 4, 30551218);     // REMOTE_ID
    SetSetting(76, 1, 1);            // TEMP_BAS_TYPE
    SetSetting(77, 1, 1);            // EXT_BOL_TYPE
    SetSetting(78, 1, 1);            // BOL_REMINDER
    SetSetting(79, 1, 1);            // BOL_CALCS
    SetSetting(80, 1, 1);            // BOL_CALCS_REVERSE
    SetSetting(81, 1, 1);            // BG_DISPLAY
    SetSetting(82, 1, 1);            // BG_SOUND
    SetSetting(83, 2, 70);           // BG_MIN
    SetSetting(85, 2, 80);           // BG_TARGET_LOW
    SetSetting(87, 2, 120);          // BG_TARGET_UP
    SetSetting(89, 1, 3);            // INSULIN_DURATION
    SetSetting(109, 1, 1);           // ALARM_REPAIR_COUNT
    SetSetting(110, 4, 0x00010003);  // ZEV_CONFIG

    // Eleven profiles with log ids 11 to 21, each with 48 entries: ids 11 to 14 have value 1 and
    // one fixed figure in every entry; ids 15 to 21 have value 48 and a basal pattern in which
    // entries 12 to 43 are 85 and the rest 70.
    for (uint8_t id = 11; id <= 21; ++id) {
        ProfileSpec p;
        p.logId = id;
        p.value = id <= 14 ? 1 : 48;
        for (int i = 0; i < 48; ++i) {
            switch (id) {
                case 11:
                    p.entries[i] = 10;
                    break;  // grams per unit
                case 12:
                    p.entries[i] = 50;
                    break;  // mg/dL per unit
                case 13:
                    p.entries[i] = 100;
                    break;  // target
                case 14:
                    p.entries[i] = 150;
                    break;  // correct above
                default:
                    p.entries[i] = (i >= 12 && i < 44) ? 85 : 70;
                    break;  // basal 0.85/0.70
            }
        }
        profiles.push_back(p);
    }
}

// Offsets past the 114 bytes grow the settings, filling any gap with zeros.
void HxfFile::SetSetting(int offset, int size, uint32_t value) {
    PutLE(settings, static_cast<size_t>(offset), value, size);
}

// Records added after this call take this date and this day's index; the marks decide whether the
// day's oldest and newest history records get kFlagN and kFlagE in Messages.
HxfFile& HxfFile::Day(int year, int month, int day, DayMarks marks) {
    current_ = DateTime{year, month, day, 0, 0, 0};
    currentDay_ = static_cast<int>(dayMarks_.size());
    dayMarks_.push_back(marks);
    return *this;
}

// Keeps the date from the latest Day call and reads the clock time. Seconds may be left out and
// default to 0, but anything short of hours and minutes throws; the fields are not range-checked.
DateTime HxfFile::At(const std::string& time) const {
    DateTime when = current_;
    int h = 0, m = 0, s = 0;
    if (std::sscanf(time.c_str(), "%d:%d:%d", &h, &m, &s) < 2) {
        throw std::invalid_argument("time must be hh:mm or hh:mm:ss: " + time);
    }
    when.hour = h;
    when.minute = m;
    when.second = s;
    return when;
}

// The returned reference lets a test set overrides on the spec; hold it only until the next
// history record is added, since the vector may move its elements.
HistoryRecordSpec& HxfFile::Record(const std::string& time, uint32_t type, Bytes details,
                                   uint16_t flags) {
    HistoryRecordSpec spec;
    spec.when = At(time);
    spec.type = type;
    spec.details = std::move(details);
    spec.flags = flags;
    spec.day = currentDay_;
    history.push_back(spec);
    return history.back();
}

HistoryRecordSpec& HxfFile::Bolus(const std::string& time, int32_t volume, int16_t extendedMinutes,
                                  int16_t immediateDuration, uint16_t flags) {
    return Record(time, kBolus, BolusDetails(volume, extendedMinutes, 0, immediateDuration), flags);
}

HistoryRecordSpec& HxfFile::CalculatedBolus(const std::string& time, const Calculation& calculation,
                                            int32_t volume, uint16_t flags) {
    // The calculation record comes first, at the same time; the bolus records a calculation
    // distance of 1, and the bolus spec is the one returned.
    Record(time, kSuggCalc, CalculationDetails(calculation));
    return Record(time, kBolus, BolusDetails(volume, 0, 1, 0), flags);
}

HistoryRecordSpec& HxfFile::Basal(const std::string& time, int32_t rate, uint16_t durationMinutes,
                                  int16_t percent, uint16_t flags) {
    return Record(time, kBasal, BasalDetails(rate, durationMinutes, percent), flags);
}

HistoryRecordSpec& HxfFile::Glucose(const std::string& time, int16_t reading,
                                    const std::string& tag1, const std::string& tag2,
                                    uint8_t readingFlags) {
    return Record(time, kBg, GlucoseDetails(reading, tag1, tag2, readingFlags));
}

HistoryRecordSpec& HxfFile::Carbs(const std::string& time, int16_t grams, bool preset) {
    return Record(time, kCarb, CarbDetails(grams, preset));
}

AlarmSpec& HxfFile::Alarm(const std::string& time, int16_t alarmType, uint16_t errorCode) {
    AlarmSpec spec;
    spec.when = At(time);
    spec.alarmType = alarmType;
    spec.errorCode = errorCode;
    alarms.push_back(spec);
    return alarms.back();
}

// An explicit number on the spec wins; otherwise numbers run up from firstHistoryNumber by
// insertion index (first 1200, index 3 gives 1203), so an override on one record does not shift
// the numbers after it.
uint32_t HxfFile::HistoryNumber(size_t index) const {
    if (index < history.size() && history[index].number) return *history[index].number;
    return firstHistoryNumber + static_cast<uint32_t>(index);
}

uint32_t HxfFile::AlarmNumber(size_t index) const {
    if (index < alarms.size() && alarms[index].number) return *alarms[index].number;
    return firstAlarmNumber + static_cast<uint32_t>(index);
}

// A 9-byte header comes before the payload: the log id, the record number in 4 bytes, two zero
// bytes and the status in 2 bytes, all big-endian.
Bytes LogRecordMessage(uint8_t logId, uint32_t number, uint16_t status, const Bytes& payload) {
    Bytes m;
    m.push_back(logId);
    AppendBE(m, number, 4);
    AppendBE(m, 0, 2);
    AppendBE(m, status, 2);
    m.insert(m.end(), payload.begin(), payload.end());
    return m;
}

// Messages come in this order: format header, controller revision, factory data, basal names,
// settings, profiles, logs information, history, alarms, and finally extraRecordMessages
// unchanged. A whole message set on HxfFile replaces the generated one.
std::vector<Message> HxfFile::Messages() const {
    std::vector<Message> out;
    auto add = [&out](Bytes payload) {
        Message m;
        m.payload = std::move(payload);
        out.push_back(std::move(m));
    };

    // 1: format header.
    if (formatHeader) {
        add(*formatHeader);
    } else {
        Bytes h;
        // Major, minor and patch as big-endian 2-byte values, padded with zeros to 12 bytes.
        AppendBE(h, static_cast<uint16_t>(hxfRevision.major), 2);
        AppendBE(h, static_cast<uint16_t>(hxfRevision.minor), 2);
        AppendBE(h, static_cast<uint16_t>(hxfRevision.patch), 2);
        h.resize(12, 0);
        // The revision packs as major << 16 | minor << 8 | patch, so 0.1.4 is 0x104; from that
        // revision on, the header also carries the manufacturer and product names, each ended by a
        // zero byte.
        const int32_t revision =
            (hxfRevision.major << 16) | (hxfRevision.minor << 8) | hxfRevision.patch;
        if (revision >= 0x104) {
            h.insert(h.end(), manufacturer.begin(), manufacturer.end());
            h.push_back(0);
            h.insert(h.end(), product.begin(), product.end());
            h.push_back(0);
        }
        add(h);
    }
    // 2: controller revision.
    if (controllerMessage) {
        add(*controllerMessage);
    } else {
        Bytes r;
        AppendBE(r, static_cast<uint16_t>(zevRevision.major), 2);
        AppendBE(r, static_cast<uint16_t>(zevRevision.minor), 2);
        AppendBE(r, static_cast<uint16_t>(zevRevision.patch), 2);
        // Three 2-byte revision parts, padded with zeros to 15 bytes.
        r.resize(15, 0);
        add(r);
    }
    // 3: factory data, from format revision 0.1.3 on.
    const int32_t revision =
        (hxfRevision.major << 16) | (hxfRevision.minor << 8) | hxfRevision.patch;
    // Factory data is written only when it is set and the format revision is 0.1.3 (0x103) or
    // later, and it ends with a zero byte.
    if (revision >= 0x103 && factoryData) {
        Bytes f(factoryData->begin(), factoryData->end());
        f.push_back(0);
        add(f);
    }
    // Basal program names.
    if (basalNamesMessage) {
        add(*basalNamesMessage);
    } else {
        Bytes b;
        // The name count (cut to 16 bits), the active program and the fixed name length come
        // first; each name then takes two zero bytes and exactly basalNameLength bytes, cut or
        // zero-padded.
        AppendBE(b, basalNames.size(), 2);
        AppendBE(b, static_cast<uint16_t>(activeBasal), 2);
        AppendBE(b, basalNameLength, 2);
        for (const std::string& name : basalNames) {
            AppendBE(b, 0, 2);
            for (size_t i = 0; i < basalNameLength; ++i) b.push_back(i < name.size() ? name[i] : 0);
        }
        add(b);
    }
    add(settings);
    for (const ProfileSpec& p : profiles) {
        // A record header with number and status 0, then the value and each entry as 4 bytes
        // little-endian: with 48 entries, 9 + 4 + 192 = 205 bytes. payloadLength resizes the whole
        // message, header included.
        Bytes m = LogRecordMessage(p.logId, 0, 0, {});
        AppendLE(m, static_cast<uint32_t>(p.value), 4);
        for (int32_t e : p.entries) AppendLE(m, static_cast<uint32_t>(e), 4);
        if (p.payloadLength) m.resize(static_cast<size_t>(*p.payloadLength), 0);
        add(m);
    }

    // Logs information.
    LogRange hist;
    // The history range runs from the number of the first record added to that of the last;
    // historyRange, when set, replaces it, even for an empty log.
    if (!history.empty()) hist = LogRange{HistoryNumber(0), HistoryNumber(history.size() - 1)};
    if (historyRange) hist = *historyRange;
    LogRange alrm;
    if (!alarms.empty()) alrm = LogRange{AlarmNumber(0), AlarmNumber(alarms.size() - 1)};
    if (alarmRange) alrm = *alarmRange;
    // 13 zero bytes, then the entry count and 18 bytes per log id: the id, 8 zero bytes, then the
    // oldest and newest numbers. Only ids 3 and 5 get the history and alarm ranges, matching the
    // log ids their records use below.
    Bytes info(13, 0);
    AppendBE(info, static_cast<uint16_t>(logEntries), 2);
    for (int id = 0; id < logEntries; ++id) {
        LogRange range;
        if (id == 3) range = hist;
        if (id == 5) range = alrm;
        AppendBE(info, static_cast<uint16_t>(id), 2);
        info.resize(info.size() + 8, 0);
        AppendBE(info, range.oldest, 4);
        AppendBE(info, range.newest, 4);
    }
    add(info);

    // Day marks: N on each day's oldest record, E on its newest.
    std::vector<uint16_t> marks(history.size(), 0);
    for (size_t day = 0; day < dayMarks_.size(); ++day) {
        long oldest = -1, newest = -1;
        for (size_t i = 0; i < history.size(); ++i) {
            if (history[i].day != static_cast<int>(day)) continue;
            if (oldest < 0) oldest = static_cast<long>(i);
            newest = static_cast<long>(i);
        }
        // A day with no history records gets no marks.
        if (oldest < 0) continue;
        if (dayMarks_[day].first) marks[oldest] |= kFlagN;
        if (dayMarks_[day].last) marks[newest] |= kFlagE;
    }

    // History then alarms, each newest first.
    for (size_t k = history.size(); k-- > 0;) {
        const HistoryRecordSpec& r = history[k];
        Bytes p;
        p.push_back(static_cast<uint8_t>(r.when.day));
        p.push_back(static_cast<uint8_t>(r.when.month));
        AppendLE(p, static_cast<uint16_t>(r.when.year), 2);
        p.push_back(static_cast<uint8_t>(r.when.second));
        p.push_back(static_cast<uint8_t>(r.when.minute));
        p.push_back(static_cast<uint8_t>(r.when.hour));
        p.push_back(0);
        // Unless the spec sets elapsed, this field holds the record time in ClockOf seconds.
        AppendLE(p, static_cast<uint32_t>(r.elapsed ? *r.elapsed : ClockOf(r.when)), 4);
        AppendLE(p, r.type, 4);
        AppendLE(p, static_cast<uint16_t>(r.flags | marks[k]), 2);
        AppendLE(p, 0, 2);
        p.insert(p.end(), r.details.begin(), r.details.end());
        // An explicit payloadLength can cut the payload as well as extend it; otherwise short
        // payloads are zero-padded to 76 bytes and longer ones stay as they are.
        p.resize(r.payloadLength ? static_cast<size_t>(*r.payloadLength)
                                 : std::max<size_t>(p.size(), kHistoryPayload),
                 0);
        add(LogRecordMessage(3, HistoryNumber(k), r.status, p));
    }
    for (size_t k = alarms.size(); k-- > 0;) {
        const AlarmSpec& a = alarms[k];
        // The alarm carries two times: when it was logged, and alarmWhen if set, otherwise the
        // logged time again.
        const DateTime& at = a.alarmWhen ? *a.alarmWhen : a.when;
        Bytes p;
        p.push_back(static_cast<uint8_t>(a.when.day));
        p.push_back(static_cast<uint8_t>(a.when.month));
        AppendLE(p, static_cast<uint16_t>(a.when.year), 2);
        p.push_back(static_cast<uint8_t>(a.when.second));
        p.push_back(static_cast<uint8_t>(a.when.minute));
        p.push_back(static_cast<uint8_t>(a.when.hour));
        p.push_back(0);
        AppendLE(p, static_cast<uint32_t>(a.elapsed ? *a.elapsed : ClockOf(a.when)), 4);
        p.push_back(static_cast<uint8_t>(at.day));
        p.push_back(static_cast<uint8_t>(at.month));
        AppendLE(p, static_cast<uint16_t>(at.year), 2);
        p.push_back(static_cast<uint8_t>(at.second));
        p.push_back(static_cast<uint8_t>(at.minute));
        p.push_back(static_cast<uint8_t>(at.hour));
        p.push_back(0);
        AppendLE(p, static_cast<uint16_t>(a.alarmType), 2);
        AppendLE(p, a.errorCode, 2);
        // Alarm payloads are 24 bytes and are not padded unless payloadLength asks for it.
        if (a.payloadLength) p.resize(static_cast<size_t>(*a.payloadLength), 0);
        add(LogRecordMessage(5, AlarmNumber(k), a.status, p));
    }
    for (const Message& m : extraRecordMessages) out.push_back(m);
    return out;
}

// Each message becomes a 2-byte big-endian length, then the payload and a 2-byte checksum. The
// checksum is the byte sum of the payload alone, kept to 16 bits, and the length counts payload
// and checksum but not itself: payload 01 02 03 gives 00 05 01 02 03 00 06.
Bytes Serialize(const std::vector<Message>& messages) {
    Bytes out;
    for (const Message& m : messages) {
        Bytes body = m.payload;
        if (!m.noChecksum) {
            uint32_t sum = 0;
            for (uint8_t b : m.payload) sum += b;
            // badChecksum makes the sum one too large; noChecksum leaves the checksum out, so the
            // length is 2 smaller.
            if (m.badChecksum) sum += 1;
            AppendBE(body, sum & 0xFFFF, 2);
        }
        // An override length is written as given, so the framing can disagree with the body;
        // without one, a body over 65535 bytes has its length cut to 16 bits.
        AppendBE(out, m.lengthField ? *m.lengthField : static_cast<uint16_t>(body.size()), 2);
        out.insert(out.end(), body.begin(), body.end());
    }
    return out;
}

Bytes HxfFile::Build() const {
    return Serialize(Messages());
}

bool WriteFile(const std::string& path, const Bytes& bytes) {
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    // The file is closed even after a short write, and the result is true only when every byte was
    // written and the close succeeded.
    return std::fclose(out) == 0 && written;
}

}  // namespace hxf
