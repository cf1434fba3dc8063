/*
 * Turns one TAB-separated line of the history library into a LibraryLine whose text values are
 * views into the caller's line. ParseLibraryLine trims the line end and resets the record.
 * SplitFields cuts the text into field views once, KindOf names the line from its first field, and
 * a switch hands the record to the parser for that kind. History lines then pass through
 * ParseRecordPrefix, FlagColumns and a per-type detail table. The number readers return an absent
 * value instead of failing and keep only the low 32 bits, while date and time parts that are
 * missing read as 0.
 */
#include "core/importers/history/library_line.h"

#include "core/text/byte_scan.h"
#include "core/text/text_ops.h"

namespace vessilo {

namespace {

// Only a to z are shifted; every other byte, non-ASCII ones included, comes back unchanged.
char AsciiUpper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Windows-1252 upper-casing never turns a non-ASCII byte into an ASCII letter, so an ASCII
// comparison gives the same answer as comparing upper-cased texts.
bool SameWord(std::string_view text, std::string_view upperWord) {
    if (text.size() != upperWord.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Only `text` is folded, so `upperWord` must already be upper case: SameWord(x, "on") can
        // never match a letter.
        if (AsciiUpper(text[i]) != upperWord[i]) return false;
    }
    return true;
}

// Keeps the low 32 bits as a two's-complement value, going through unsigned types so the narrowing
// wraps; 0x100000005 gives 5.
int32_t Low32(int64_t value) {
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value)));
}

// Item n (1-based) of `text` split at `separator`, as Field() gives it, without copying.
std::string_view Part(std::string_view text, int n, char separator) {
    // Part("12:30", 2, ':') skips past the first ':' and returns "30"; item 3 of the same text
    // returns "" because the find inside the loop fails; n below 1 gives item 1.
    std::size_t start = 0;
    for (int k = 1; k < n; ++k) {
        const std::size_t end = text.find(separator, start);
        if (end == std::string_view::npos) return {};
        start = end + 1;
    }
    const std::size_t end = text.find(separator, start);
    return text.substr(start, end == std::string_view::npos ? text.size() - start : end - start);
}

int32_t PartInteger(std::string_view text, int n, char separator) {
    return Low32(ReadInteger(Part(text, n, separator)));
}

struct TypeName {
    std::string_view name;
    HistoryType type;
};
// Names are upper case for SameWord, and each type appears once because the table serves both
// HistoryTypeFromName and HistoryTypeName.
constexpr TypeName kTypeNames[] = {
    {"INVALID", HistoryType::kInvalid},
    {"DEACTIVATE", HistoryType::kDeactivate},
    {"TIME ADJ", HistoryType::kTimeAdjust},
    {"BOLUS", HistoryType::kBolus},
    {"BASAL", HistoryType::kBasal},
    {"SUSPEND", HistoryType::kSuspend},
    {"DATE CHNG", HistoryType::kDateChange},
    {"SUGG CALC", HistoryType::kSuggestedCalculation},
    {"REMOTE HAZ", HistoryType::kRemoteHazard},
    {"PUMP HAZ", HistoryType::kPumpHazard},
    {"PUMP ADVS", HistoryType::kPumpAdvisory},
    {"ALARM", HistoryType::kAlarm},
    {"BG", HistoryType::kGlucose},
    {"CARB", HistoryType::kCarbs},
    {"TERM BOLUS", HistoryType::kTermBolus},
    {"TERM BASAL", HistoryType::kTermBasal},
    {"ACTIVATE", HistoryType::kActivate},
    {"RESUME", HistoryType::kResume},
    {"DOWNLOAD", HistoryType::kDownload},
    {"CGM", HistoryType::kCgm},
    {"OCCLUSION", HistoryType::kOcclusion},
};

struct KindName {
    std::string_view name;
    LineKind kind;
};
// Order does not matter: SameWord needs equal lengths, so "PROFILE" never matches "BASAL PROFILE".
constexpr KindName kKindNames[] = {
    {"HISTORY", LineKind::kHistory},
    {"PUMP ALARM", LineKind::kPumpAlarm},
    {"INSULIN SUMMARY", LineKind::kInsulinSummary},
    {"USER SETTING", LineKind::kUserSetting},
    {"BASAL PROFILE", LineKind::kBasalProfile},
    {"PROFILE", LineKind::kProfile},
    {"FACTORY DATA", LineKind::kFactoryData},
    {"ERROR", LineKind::kError},
    {"STOP", LineKind::kStop},
};

LineKind KindOf(std::string_view first, int fieldCount) {
    // Only a line with no TAB at all and no text is empty; "\t" splits into two empty fields and
    // falls through to kOther.
    if (fieldCount == 1 && first.empty()) return LineKind::kEmpty;
    for (const KindName& known : kKindNames) {
        if (SameWord(first, known.name)) return known.kind;
    }
    return LineKind::kOther;
}

// "%d%%" in the line formats.
OptionalInt ParsePercent(std::string_view text) {
    // "25%" and "25" both give 25; "%" alone leaves "" and reads as absent.
    if (!text.empty() && text.back() == '%') text.remove_suffix(1);
    return ParseDeviceInteger(text);
}

// Text between `open` and `close` (exclusive), searching from `from`; "" when absent.
std::string_view Between(std::string_view text, std::string_view open, std::string_view close) {
    // Only the first `open` counts, and `close` is searched after it: Between("(45 / 15) = 3.00",
    // "(", " / ") gives "45".
    const std::size_t start = text.find(open);
    if (start == std::string_view::npos) return {};
    const std::size_t from = start + open.size();
    const std::size_t end = text.find(close, from);
    if (end == std::string_view::npos) return {};
    return text.substr(from, end - from);
}

std::string_view After(std::string_view text, std::string_view marker) {
    const std::size_t at = text.find(marker);
    // After("(45 / 15) = 3.00", ") = ") gives "3.00"; "" when the marker is missing.
    return at == std::string_view::npos ? std::string_view() : text.substr(at + marker.size());
}

// Bolus-calculator details begin at field 17 of a BOLUS line.
BolusCalculation ParseCalculation(const LibraryLine& line) {
    // Values are read from the even fields 18 to 48; the odd fields between them are never read.
    auto f = [&line](int n) { return line.Field(n); };
    BolusCalculation c;
    c.suggested = ParseHundredths(f(18));
    // Meal: "(carbs / ratio) = bolus" or "".
    if (const std::string_view meal = f(20); !meal.empty()) {
        // "(45 / 15) = 3.00" gives carbs 45, ratio 15 and a meal bolus of 300 hundredths.
        c.mealCarbs = ParseDeviceInteger(Between(meal, "(", " / "));
        c.mealRatio = ParseDeviceInteger(Between(meal, " / ", ")"));
        c.mealBolus = ParseHundredths(After(meal, ") = "));
    }
    // Correction: "(glucose - target) / factor = bolus", "bolus (BG <= threshold)" or "".
    if (const std::string_view corr = f(22); corr.empty()) {
        c.correctionKind = CorrectionKind::kNone;
    } else if (corr.front() == '(') {
        c.correctionKind = CorrectionKind::kFormula;
        // "(180 - 120) / 50 = 1.20" gives glucose 180, target 120, factor 50 and a bolus of 120
        // hundredths.
        c.correctionGlucose = ParseDeviceInteger(Between(corr, "(", " - "));
        c.correctionTarget = ParseDeviceInteger(Between(corr, " - ", ")"));
        c.correctionFactor = ParseDeviceInteger(Between(corr, ") / ", " = "));
        c.correctionBolus = ParseHundredths(After(corr, " = "));
    } else {
        c.correctionKind = CorrectionKind::kThreshold;
        // In "0.50 (BG <= 70)" the bolus is the text before the first space, 50 hundredths, and
        // the threshold is 70; with no space the whole text is read as the bolus.
        c.correctionBolus = ParseHundredths(corr.substr(0, corr.find(' ')));
        c.correctionThreshold = ParseDeviceInteger(Between(corr, "(BG <= ", ")"));
    }
    c.correctionInsulinOnBoard = ParseHundredths(f(24));
    c.mealInsulinOnBoard = ParseHundredths(f(26));
    c.total = ParseHundredths(f(28));
    c.correct = ParseDeviceInteger(f(30));
    c.glucose = ParseDeviceInteger(f(32));
    c.targetGlucose = ParseDeviceInteger(f(34));
    c.correctionAbove = ParseDeviceInteger(f(36));
    // Compared without ASCII case, so "on" and "On" also set it.
    c.reverseCorrection = SameWord(f(38), "ON");
    c.icRatio = ParseDeviceInteger(f(40));
    c.carbs = ParseDeviceInteger(f(42));
    c.programmedCorrection = ParseHundredths(f(44));
    c.programmedMeal = ParseHundredths(f(46));
    c.calculationRecord = ParseDeviceInteger(f(48));
    return c;
}

// One parser per history type with details; the details start at field 11.
using DetailParser = HistoryDetails (*)(const LibraryLine&);

HistoryDetails TimeAdjust(const LibraryLine& line) {
    TimeAdjustDetails d;
    // Field 12 is split at ':' into hour and minute, and an item that is not there reads as "".
    d.hour = PartInteger(line.Field(12), 1, ':');
    d.minute = PartInteger(line.Field(12), 2, ':');
    return d;
}

HistoryDetails DateChange(const LibraryLine& line) {
    return DateChangeDetails{ParseDeviceDate(line.Field(12))};
}

// Fields 12, 14 and 16 are values; a calculation is parsed only when field 17 is the "SUGGESTED
// BOLUS" label, otherwise it stays empty.
HistoryDetails Bolus(const LibraryLine& line) {
    BolusDetails d;
    d.volume = ParseHundredths(line.Field(12));
    d.immediateDuration = ParseDeviceInteger(line.Field(14));
    d.extendedDurationMinutes = ParseDurationMinutes(line.Field(16));
    if (SameWord(line.Field(17), "SUGGESTED BOLUS")) d.calculation = ParseCalculation(line);
    return d;
}

HistoryDetails Basal(const LibraryLine& line) {
    BasalDetails d;
    const std::string_view type = line.Field(14);
    // "OFF" in the rate field wins over the type field, and a line matching neither keeps the
    // default kScheduled. The rate is still read from field 12, so "OFF" leaves it absent.
    if (SameWord(line.Field(12), "OFF")) {
        d.kind = BasalKind::kOff;
    } else if (SameWord(type, "PERCENT TEMP")) {
        d.kind = BasalKind::kPercentTemp;
    } else if (SameWord(type, "FIXED TEMP")) {
        d.kind = BasalKind::kFixedTemp;
    }
    d.rate = ParseHundredths(line.Field(12));
    d.percent = ParsePercent(line.Field(16));
    d.durationMinutes = ParseDurationMinutes(line.Field(18));
    return d;
}

// Shared by ALARM and REMOTE HAZ lines through kDetailParsers.
HistoryDetails Alarm(const LibraryLine& line) {
    AlarmDetails d;
    d.date = ParseDeviceDate(line.Field(12));
    d.time = ParseDeviceTime(line.Field(14));
    d.description = line.Field(16);
    d.alarmType = ParseDeviceInteger(line.Field(17));
    d.file = ParseDeviceInteger(line.Field(19));
    d.line = ParseDeviceInteger(line.Field(21));
    d.errorCode = ParseDeviceInteger(line.Field(23));
    return d;
}

HistoryDetails Glucose(const LibraryLine& line) {
    GlucoseDetails d;
    const std::string_view reading = line.Field(12);
    // "---" is compared exactly while HIGH and LOW ignore case; for these three kinds `reading`
    // stays absent.
    if (reading == "---") {
        d.readingKind = GlucoseReading::kNone;
    } else if (SameWord(reading, "HIGH")) {
        d.readingKind = GlucoseReading::kHigh;
    } else if (SameWord(reading, "LOW")) {
        d.readingKind = GlucoseReading::kLow;
    } else {
        d.reading = ParseDeviceInteger(reading);
    }
    d.bgFlags = line.Field(14);
    d.inRange = line.Field(16);
    d.errorCode = ParseDeviceInteger(line.Field(18));
    d.statistics = SameWord(line.Field(20), "Y");
    d.averages = SameWord(line.Field(22), "Y");
    d.tag1 = line.Field(24);
    d.tag2 = line.Field(26);
    return d;
}

HistoryDetails Carbs(const LibraryLine& line) {
    CarbDetails d;
    d.carbs = ParseDeviceInteger(line.Field(12));
    d.preset = SameWord(line.Field(14), "Y");
    return d;
}

HistoryDetails TermBolus(const LibraryLine& line) {
    return TermBolusDetails{ParseDeviceInteger(line.Field(12)), ParseDeviceInteger(line.Field(14))};
}

HistoryDetails TermBasal(const LibraryLine& line) {
    return TermBasalDetails{ParseDeviceInteger(line.Field(12))};
}

struct DetailEntry {
    HistoryType type;
    DetailParser parse;
};
// Types not listed leave `details` as std::monostate; ParseHistory takes the first match.
constexpr DetailEntry kDetailParsers[] = {
    {HistoryType::kTimeAdjust, TimeAdjust}, {HistoryType::kDateChange, DateChange},
    {HistoryType::kBolus, Bolus},           {HistoryType::kBasal, Basal},
    {HistoryType::kRemoteHazard, Alarm},    {HistoryType::kAlarm, Alarm},
    {HistoryType::kGlucose, Glucose},       {HistoryType::kCarbs, Carbs},
    {HistoryType::kTermBolus, TermBolus},   {HistoryType::kTermBasal, TermBasal},
};

uint8_t FlagColumns(const LibraryLine& line) {
    uint8_t flags = 0;
    const std::string_view first = line.Field(7);
    // Field 7 can hold both letters: "NE" sets 0x01 and 0x02. Fields 8 to 10 must match exactly
    // and with the same case.
    if (first.find('N') != std::string_view::npos) flags |= history_flag::kFirstOfDay;
    if (first.find('E') != std::string_view::npos) flags |= history_flag::kLastOfDay;
    if (line.Field(8) == "U") flags |= history_flag::kUnconfirmed;
    if (line.Field(9) == "C") flags |= history_flag::kShownOnly;
    if (line.Field(10) == "P") flags |= history_flag::kInProgress;
    return flags;
}

// Elapsed seconds are written as a long: the full value (wrapping at 64 bits) of a field
// that is a device integer, absent otherwise.
std::optional<int64_t> ParseElapsed(std::string_view text) {
    // Works like ParseDeviceInteger but in 64 bits: "" and "-" are absent, and "-5" becomes 0 - 5,
    // which wraps to -5.
    std::size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative) i = 1;
    if (i == text.size()) return std::nullopt;
    uint64_t value = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10u + static_cast<uint64_t>(c - '0');
    }
    return static_cast<int64_t>(negative ? 0u - value : value);
}

// "History" and "Pump Alarm" share their first six fields.
void ParseRecordPrefix(LibraryLine& line) {
    line.recordNumber = ParseDeviceInteger(line.Field(2));
    line.date = ParseDeviceDate(line.Field(3));
    line.time = ParseDeviceTime(line.Field(4));
    line.elapsed = ParseElapsed(line.Field(5));
    // typeName keeps the text as written, while `type` is kUnknown for any name outside
    // kTypeNames.
    line.typeName = line.Field(6);
    line.type = HistoryTypeFromName(line.typeName);
}

void ParseHistory(LibraryLine& line) {
    ParseRecordPrefix(line);
    // Flags are read for every history line, even those whose type has no detail parser.
    line.flags = FlagColumns(line);
    for (const DetailEntry& entry : kDetailParsers) {
        if (entry.type == line.type) {
            line.details = entry.parse(line);
            return;
        }
    }
}

void ParsePumpAlarm(LibraryLine& line) {
    ParseRecordPrefix(line);
    AlarmDetails d;
    // Pump-alarm details sit at fields 12, 13 and 15; date, time, file and line keep their
    // defaults.
    d.description = line.Field(12);
    d.alarmType = ParseDeviceInteger(line.Field(13));
    d.errorCode = ParseDeviceInteger(line.Field(15));
    line.details = d;
}

void ParseProfile(LibraryLine& line, int firstEntry) {
    ProfileValues& p = line.profile;
    p.name = line.Field(2);
    p.value = ParseDeviceInteger(line.Field(3));
    // Only basal profiles (entries from field 5) have an active marker in field 4. For plain
    // profiles the entries start at field 4 and `active` stays false.
    p.active = firstEntry == 5 && SameWord(line.Field(4), "E");
    for (int k = 0; k < 48; ++k) {
        // A basal profile reads up to field 52, within kMaxFields; fields past the end read as ""
        // and give absent entries.
        p.entries[static_cast<std::size_t>(k)] = ParseDeviceInteger(line.Field(firstEntry + k));
    }
}

void ParseSummary(LibraryLine& line) {
    SummaryValues& s = line.summary;
    // As in the bolus calculation, values sit at the even fields 2 to 20.
    s.date = ParseDeviceDate(line.Field(2));
    s.totalBasal = ParseHundredths(line.Field(4));
    s.basalConfirmed = SameWord(line.Field(6), "Y");
    s.percentBasal = ParsePercent(line.Field(8));
    s.totalBolus = ParseHundredths(line.Field(10));
    s.bolusConfirmed = SameWord(line.Field(12), "Y");
    s.percentBolus = ParsePercent(line.Field(14));
    s.totalInsulin = ParseHundredths(line.Field(16));
    s.error = line.Field(18);
    s.inProgress = SameWord(line.Field(20), "YES");
}

// "a\tb" gives "a" and "b"; a trailing TAB adds an empty last field; "" gives one empty field.
// Fields past kMaxFields are dropped.
void SplitFields(std::string_view text, LibraryLine& out) {
    int count = 0;
    const char* const begin = text.data();
    const std::size_t size = text.size();
    std::size_t start = 0;
    auto field = [&](std::size_t tab) {
        if (count < LibraryLine::kMaxFields) {
            out.fields[static_cast<std::size_t>(count++)] =
                std::string_view(begin + start, tab - start);
        }
        start = tab + 1;
    };
    std::size_t i = 0;
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    // Eight bytes at a time: fields are short and many are empty, so a search call per
    // field costs more than the line.
    for (; i + 8 <= size; i += 8) {
        // Each set bit marks a byte: the trailing-zero count divided by 8 is its offset, which
        // follows memory order only on little-endian, hence the guard. tabs &= tabs - 1 clears the
        // lowest bit so tabs are taken left to right.
        for (uint64_t tabs = word::Has(word::Load(begin + i), '\t'); tabs != 0; tabs &= tabs - 1) {
            field(i + static_cast<std::size_t>(__builtin_ctzll(tabs) >> 3));
        }
    }
#endif
    // Handles the tail shorter than eight bytes, or the whole line on other byte orders.
    for (; i < size; ++i) {
        if (begin[i] == '\t') field(i);
    }
    // The text after the last TAB, or the whole line when there is none, is the final field.
    if (count < LibraryLine::kMaxFields) {
        out.fields[static_cast<std::size_t>(count++)] =
            std::string_view(begin + start, size - start);
    }
    // Capped at kMaxFields, so Field() never reads past the array.
    out.fieldCount = count;
}

}  // namespace

HistoryType HistoryTypeFromName(std::string_view name) {
    for (const TypeName& known : kTypeNames) {
        if (SameWord(name, known.name)) return known.type;
    }
    return HistoryType::kUnknown;
}

std::string_view HistoryTypeName(HistoryType type) {
    for (const TypeName& known : kTypeNames) {
        if (known.type == type) return known.name;
    }
    return {};
}

// "" and "-" are absent, as is any sign but a leading '-' and any space or '+'. "007" gives 7, and
// "4294967297" wraps to 1.
OptionalInt ParseDeviceInteger(std::string_view text) {
    std::size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative) i = 1;
    if (i == text.size()) return std::nullopt;
    uint32_t value = 0;  // unsigned: wraps to the low 32 bits instead of overflowing
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10u + static_cast<uint32_t>(c - '0');
    }
    if (negative) value = 0u - value;
    return static_cast<int32_t>(value);
}

OptionalInt ParseHundredths(std::string_view text) {
    const std::size_t dot = text.find('.');
    if (dot == std::string_view::npos) {
        const OptionalInt whole = ParseDeviceInteger(text);
        if (!whole) return std::nullopt;
        // "2" gives 200 hundredths; the multiply wraps in unsigned like the reading itself.
        return static_cast<int32_t>(static_cast<uint32_t>(*whole) * 100u);
    }
    const std::string_view intText = text.substr(0, dot);
    const std::string_view fracText = text.substr(dot + 1);
    const bool negative = !intText.empty() && intText[0] == '-';
    // "-0.50" and "0.50" both read 0 as the whole part, so the sign is kept apart in `negative`.
    // "-.5" leaves only "-", read as 0, while ".5" leaves "" and is absent.
    const OptionalInt whole = intText == "-" ? OptionalInt(0) : ParseDeviceInteger(intText);
    // One or two fraction digits only: "1.234", "1." and "1.-5" are absent.
    if (!whole || fracText.empty() || fracText.size() > 2 || fracText[0] == '-') {
        return std::nullopt;
    }
    const OptionalInt frac = ParseDeviceInteger(fracText);
    if (!frac) return std::nullopt;
    // One digit means tenths: "1.5" gives 5 * 10 = 50 cents, the same as "1.50".
    const uint32_t cents = static_cast<uint32_t>(*frac) * (fracText.size() == 1 ? 10u : 1u);
    const uint32_t magnitude =
        static_cast<uint32_t>(negative ? -static_cast<int64_t>(*whole) : *whole) * 100u + cents;
    return static_cast<int32_t>(negative ? 0u - magnitude : magnitude);
}

OptionalInt ParseDurationMinutes(std::string_view text) {
    // No colon means absent; "1:30" gives 90.
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    const OptionalInt hours = ParseDeviceInteger(text.substr(0, colon));
    const OptionalInt minutes = ParseDeviceInteger(text.substr(colon + 1));
    if (!hours || !minutes) return std::nullopt;
    // Each part keeps its own sign: "-1:30" gives -60 + 30 = -30.
    return static_cast<int32_t>(static_cast<uint32_t>(*hours) * 60u +
                                static_cast<uint32_t>(*minutes));
}

namespace {

// The first three items of `text` split at `separator`, each read like Field + ReadInteger
// (low 32 bits); missing items read as 0.
void ThreeParts(std::string_view text, char separator, int32_t (&parts)[3]) {
    // The usual shape, up to three runs of digits between separators, read in one walk.
    {
        // Fast path for digits with at most two separators: "3/14" gives 3, 14 and 0. A sign, a
        // third separator or any other byte sends the text to the slower reader below.
        uint32_t value[3] = {0, 0, 0};
        int k = 0;
        bool plain = true;
        for (const char c : text) {
            if (c >= '0' && c <= '9') {
                value[k] = value[k] * 10u + static_cast<uint32_t>(c - '0');
            } else if (c == separator && k < 2) {
                ++k;
            } else {
                plain = false;
                break;
            }
        }
        if (plain) {
            for (int n = 0; n < 3; ++n) parts[n] = static_cast<int32_t>(value[n]);
            return;
        }
    }
    // After the last item `start` is set past the end, so the items after it read 0 without
    // calling ReadInteger.
    std::size_t start = 0;
    for (int k = 0; k < 3; ++k) {
        if (start > text.size()) {
            parts[k] = 0;
            continue;
        }
        const std::size_t end = text.find(separator, start);
        const std::size_t stop = end == std::string_view::npos ? text.size() : end;
        parts[k] = Low32(ReadInteger(text.substr(start, stop - start)));
        start = end == std::string_view::npos ? text.size() + 1 : end + 1;
    }
}

}  // namespace

DeviceDate ParseDeviceDate(std::string_view text) {
    int32_t p[3];
    ThreeParts(text, '/', p);
    // The items come in the order month, day, year, and DeviceDate is filled year first.
    return DeviceDate{p[2], p[0], p[1]};
}

DeviceTime ParseDeviceTime(std::string_view text) {
    int32_t p[3];
    ThreeParts(text, ':', p);
    // Time items map in order to hour, minute and second.
    return DeviceTime{p[0], p[1], p[2]};
}

void ParseLibraryLine(std::string_view line, LibraryLine& out) {
    // The line feed is removed before the CR, so "\r\n" loses both; only one of each is removed.
    if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Everything but the field array, which the split overwrites as far as Field() reads.
    // The profile, summary and failure values are set only for their own kinds of line, so
    // they need a reset only after such a line.
    const LineKind previous = out.kind;
    if (previous == LineKind::kProfile || previous == LineKind::kBasalProfile) {
        out.profile = ProfileValues();
    }
    if (previous == LineKind::kInsulinSummary) out.summary = SummaryValues();
    if (previous == LineKind::kError || previous == LineKind::kStop) out.failure = FailureValues();
    out.kind = LineKind::kEmpty;
    out.recordNumber.reset();
    out.date = DeviceDate();
    out.time = DeviceTime();
    out.elapsed.reset();
    out.typeName = {};
    out.type = HistoryType::kUnknown;
    out.flags = 0;
    out.details = std::monostate();
    out.name = out.value = {};
    // `text` and every field view point into the caller's buffer, which must outlive `out`.
    out.text = line;
    SplitFields(line, out);
    // The first field ignores ASCII case, so "History" and "HISTORY" both give kHistory.
    out.kind = KindOf(out.Field(1), out.fieldCount);
    switch (out.kind) {
        case LineKind::kFactoryData:
            out.value = out.Field(2);
            break;
        case LineKind::kUserSetting:
            out.name = out.Field(2);
            out.value = out.Field(3);
            break;
        case LineKind::kProfile:
            // Plain profiles have their entries from field 4, and basal profiles from field 5
            // after the active marker.
            ParseProfile(out, 4);
            break;
        case LineKind::kBasalProfile:
            ParseProfile(out, 5);
            break;
        case LineKind::kHistory:
            ParseHistory(out);
            break;
        case LineKind::kPumpAlarm:
            ParsePumpAlarm(out);
            break;
        case LineKind::kInsulinSummary:
            ParseSummary(out);
            break;
        // Error and Stop lines share one layout: reason, log and record number in fields 2 to 4.
        case LineKind::kError:
        case LineKind::kStop:
            out.failure.reason = out.Field(2);
            out.failure.log = out.Field(3);
            out.failure.recordNumber = ParseDeviceInteger(out.Field(4));
            break;
        case LineKind::kEmpty:
        case LineKind::kOther:
            break;
    }
}

// A fresh record, whose views still point into `line`.
LibraryLine ParseLibraryLine(std::string_view line) {
    LibraryLine out;
    ParseLibraryLine(line, out);
    return out;
}

}  // namespace vessilo
