/*
 * Turns the library's tab-separated lines into numbered import records built by filling
 * placeholders in a record template. MapLine sends HISTORY and PUMP ALARM lines through
 * MapHistory, where FillByType fills a Working record for each line type and may add a companion
 * or a correction record after the main one. USER SETTING, BASAL PROFILE and PROFILE lines become
 * their own records, and FACTORY DATA is only stored. counter_ numbers records in the order they
 * are appended, and FinishDownloadRecord numbers the download record whenever it is called.
 * ApplyBasalDurations then walks a finished record list backwards and writes each marked
 * datatype-15 record's minutes up to the next such record into its DESC.
 */
#include "tests/history_import/reference/reference_mapping.h"

#include <cmath>
#include <cstdint>

#include "core/format/format_text.h"
#include "core/format/units.h"
#include "core/records/import_record.h"
#include "core/text/list_ops.h"
#include "core/text/text_ops.h"

namespace vessilo::reference {

namespace {

namespace ph = placeholder;

// CARB lines divide by this for data2: 30 carbs give 30 / 12 = 2.5.
constexpr double kCarbsPerBreadUnit = 12.0;
// A BG reading of "HIGH" is stored as 600 and "LOW" as 20, so both still make a glucose record.
constexpr double kHighReading = 600.0;
constexpr double kLowReading = 20.0;

// Keeps only the low 32 bits of the value, so 2^32 + 5 becomes 5.
int Low32(int64_t value) {
    return static_cast<int>(static_cast<int32_t>(value));
}

int ReadInt(std::string_view text) {
    return Low32(ReadInteger(text));
}

std::string Date(DateValue t) {
    return FormatDate(kRecordDateTemplate, t);
}
std::string TimeWithSeconds(DateValue t) {
    return FormatDate(kRecordTimeSecondsTemplate, t);
}

// Hours and minutes of an "hh:mm" text as minutes. Like every number read from a line, each
// part keeps its low 32 bits, so the product cannot overflow.
int64_t DurationMinutes(std::string_view text) {
    return int64_t{ReadInt(Field(text, 1, ":"))} * 60 + ReadInt(Field(text, 2, ":"));
}

// Strips separator characters only at the ends: "^1^2^" becomes "1^2". An empty text, or one made
// only of separators, gives "".
std::string TrimSeparators(std::string_view text, char separator) {
    size_t first = text.find_first_not_of(separator);
    if (first == std::string_view::npos) return "";
    size_t last = text.find_last_not_of(separator);
    return std::string(text.substr(first, last - first + 1));
}

// Texts of the controller's pump alarms and advisories; the hazards also get an alarm
// companion record in the basal-rate data.
struct PumpAlarmText {
    std::string_view name;
    std::string_view text;
    bool companion;
};
// Looked up by the upper-cased field 12 of PUMP ADVS and PUMP HAZ lines, and the first equal name
// wins. A name that is not listed leaves the comment empty. ALRMADV_PUMP_OCCL shares its text with
// the hazard entry but gets no companion record.
constexpr PumpAlarmText kPumpAlarmTexts[] = {
    {"ALRMHAZ_PUMP_ALARM", "Nodu alarm", true},
    {"ALRMHAZ_PUMP_AUTO_OFF",
     "Fifteen minutes until the pump stops delivering insulin due to inactivity", true},
    {"ALRMHAZ_PUMP_EXPIRED", "Nodu expired", true},
    {"ALRMHAZ_PUMP_FAIL", "System error", true},
    {"ALRMHAZ_PUMP_OCCL", "Pump site occluded", true},
    {"ALRMHAZ_PUMP_VOL", "Empty reservoir", true},
    {"ALRMADV_PUMP_EXP1", "Nodu expiration advisory", false},
    {"ALRMADV_PUMP_EXP2", "Nodu expiration alert", false},
    {"ALRMADV_PUMP_OCCL", "Pump site occluded", false},
    {"ALRMADV_PUMP_SUSPEND", "Suspend done", false},
    {"ALRMADV_PUMP_VOL", "Low reservoir", false},
};

// Glucose tag 1 words (upper-cased, Windows-1252) that name an event or a control test.
struct GlucoseTag {
    std::string_view word;
    int event;  // 0: control measurement
};
// Compared with the upper-cased field 24 only when field 23 is TAG1. A word that is not listed
// goes into the comment, an event of 0 sets the control flag, and any other entry sets the
// record's event.
constexpr GlucoseTag kGlucoseTags[] = {
    {"CONTROL", 0},
    {"KONTROLLE", 0},
    {"PRE-MEAL", event::kBeforeMeal},
    {"VOR DEM ESSEN", event::kBeforeMeal},
    {"POST-MEAL", event::kAfterMeal},
    {"NACH DEM ESSEN", event::kAfterMeal},
    {"PRE-BEDTIME", event::kBedtime},
    {"VOR DEM SCHLAFENGEHEN", event::kBedtime},
    {"FASTING", event::kFasting},
    {"N\xDC"
     "CHTERN",
     event::kFasting},
    {"SICK DAY", event::kIllness},
};

}  // namespace

// The record being filled for one history or alarm line.
struct HistoryMapping::Working {
    // Stays 0 when the line type makes no record; MapHistory then builds nothing.
    int datatype = 0;
    std::string data1, data2, data3, unit, comment, desc, parseInfo, flags;
    int event = 0;
    std::string companion;   // complete record text without its number, or ""
    std::string correction;  // likewise
};

// The date in field 3 is split on '/' and its third part is passed first, then its first and
// second. The time in field 4 is split on ':' into three parts.
DateValue HistoryLineTime(const FieldSplit& fields) {
    const std::string date = Upper(fields.Field(3));
    const std::string time = Upper(fields.Field(4));
    return MakeDate(ReadInt(Field(date, 3, "/")), ReadInt(Field(date, 1, "/")),
                    ReadInt(Field(date, 2, "/")), ReadInt(Field(time, 1, ":")),
                    ReadInt(Field(time, 2, ":")), ReadInt(Field(time, 3, ":")));
}

// An empty template falls back to kRecordTemplate, and every record is cleared against this one
// layout.
HistoryMapping::HistoryMapping(const std::vector<std::string_view>& lines,
                               std::string_view recordTemplate)
    : lines_(lines),
      recordTemplate_(recordTemplate.empty() ? std::string(kRecordTemplate)
                                             : std::string(recordTemplate)) {}

// The number is taken when the record is appended, so numbers follow append order and a companion
// or correction is numbered right after its main record.
void HistoryMapping::AppendNumbered(std::string text) {
    ++counter_;
    FillPlaceholder(text, ph::kNo, FormatText(kRecordNumberTemplate, counter_));
    records_.push_back(ClearPlaceholders(text, recordTemplate_));
}

// Lines are 1-based, and an index outside them returns an empty Step. consumed is 2 only when a
// RESUME line also took in the TIME ADJ and SUSPEND lines after it. produced tells whether any
// record was appended.
HistoryMapping::Step HistoryMapping::MapLine(int i) {
    Step step;
    if (i < 1 || i > static_cast<int>(lines_.size())) return step;
    fields_.Reset(lines_[static_cast<size_t>(i - 1)], '\t');
    const std::string kind = Upper(fields_.Field(1));
    if (kind == "HISTORY" || kind == "PUMP ALARM") {
        const size_t before = records_.size();
        step.consumed = MapHistory(i) ? 2 : 0;
        step.produced = records_.size() > before;
        return step;
    }
    const size_t before = records_.size();
    MapConfiguration(kind);
    step.produced = records_.size() > before;
    return step;
}

void HistoryMapping::MapConfiguration(const std::string& kind) {
    // Factory data makes no record; a later FACTORY DATA line replaces the stored text.
    if (kind == "FACTORY DATA") {
        factoryData_ = std::string(fields_.Field(2));
        hasFactoryData_ = true;
        return;
    }
    std::string record = NewRecord();
    if (kind == "USER SETTING") {
        FillPlaceholder(record, ph::kDatatype, "2000");
        FillPlaceholder(record, ph::kDesc, fields_.Field(2));
        FillPlaceholder(record, ph::kData1, fields_.Field(3));
    } else if (kind == "BASAL PROFILE") {
        // Entries in hundredths of a unit per hour.
        std::string entries;
        // Fields 5 to 52 give 48 entries, each divided by 100 before formatting and followed by
        // '^'. The trailing '^' is trimmed afterwards.
        for (int k = 5; k <= 52; ++k) {
            entries += FormatText("%1.2d", ReadDecimal(fields_.Field(k)) / 100.0);
            entries += '^';
        }
        FillPlaceholder(record, ph::kDatatype, "2500");
        FillPlaceholder(record, ph::kDesc, fields_.Field(2));
        FillPlaceholder(record, ph::kData2, fields_.Field(3));
        FillPlaceholder(record, ph::kData3, fields_.Field(4));
        FillPlaceholder(record, ph::kData1, TrimSeparators(entries, '^'));
    } else if (kind == "PROFILE") {
        std::string entries;
        // PROFILE copies fields 4 to 51, 48 entries, as they are, without scaling.
        for (int k = 4; k <= 51; ++k) {
            entries += fields_.Field(k);
            entries += '^';
        }
        FillPlaceholder(record, ph::kDatatype, "3000");
        FillPlaceholder(record, ph::kDesc, fields_.Field(2));
        FillPlaceholder(record, ph::kData2, fields_.Field(3));
        FillPlaceholder(record, ph::kData1, TrimSeparators(entries, '^'));
    } else {
        return;  // summaries, failure lines, empty lines
    }
    AppendNumbered(std::move(record));
}

int HistoryMapping::NextBasalLine(int i) {
    // The table is built only on the first call; slot n stays 0, so a line with no BASAL line at
    // or after it in the list gets 0.
    if (nextBasal_.empty()) {
        // One backward pass: for every line the first BASAL line at or after it.
        const int n = static_cast<int>(lines_.size());
        nextBasal_.assign(static_cast<size_t>(n) + 1, 0);
        FieldSplit split;
        for (int k = n; k >= 1; --k) {
            split.Reset(lines_[static_cast<size_t>(k - 1)], '\t');
            nextBasal_[static_cast<size_t>(k - 1)] =
                Upper(split.Field(6)) == "BASAL" ? k : nextBasal_[static_cast<size_t>(k)];
        }
    }
    if (i < 1 || i > static_cast<int>(lines_.size())) return 0;
    return nextBasal_[static_cast<size_t>(i - 1)];
}

bool HistoryMapping::MapHistory(int i) {
    Working w;
    const DateValue t = HistoryLineTime(fields_);
    // download_ is filled only once, from the first history or alarm line mapped, and stays
    // unnumbered until FinishDownloadRecord.
    if (download_.empty()) {
        // The newest history or alarm line dates the download.
        download_ = NewRecord();
        FillPlaceholder(download_, ph::kDate, Date(t));
        FillPlaceholder(download_, ph::kTime, TimeWithSeconds(t));
        FillPlaceholder(download_, ph::kData1, "0");
        FillPlaceholder(download_, ph::kDatatype, "15");
        FillPlaceholder(download_, ph::kUnit, unit::kInsulinUnits);
        FillPlaceholder(download_, ph::kComment, "DOWNLOAD");
        FillPlaceholder(download_, ph::kEvent, "");
    }

    Step step;
    FillByType(Upper(fields_.Field(6)), i, t, w, step);
    // BG with a reading of 0, CARB with no carbs and BOLUS with no volume leave datatype at 0, and
    // so do unknown types; none of them makes a record.
    if (w.datatype <= 0) return false;

    // Main record.
    std::string record = NewRecord();
    FillPlaceholder(record, ph::kDate, Date(t));
    FillPlaceholder(
        record, ph::kTime,
        TimeHasSeconds(w.datatype) ? TimeWithSeconds(t) : FormatDate(kRecordTimeTemplate, t));
    FillPlaceholder(record, ph::kData1, w.data1);
    FillPlaceholder(record, ph::kData3, w.data3);
    // Flags containing TEMP: a data2 of 50 becomes 150, filled into TEMP and DATA2, and DESC is
    // filled from data3 here, before the general DESC fill below.
    if (Find(w.flags, "TEMP", 1) > 0) {
        // Temporary rates: 100 + percent, and the duration in place of the description.
        const std::string value = IntegerText(int64_t{ReadInt(w.data2)} + 100);
        FillPlaceholder(record, ph::kTemp, value);
        FillPlaceholder(record, ph::kDesc, w.data3);
        FillPlaceholder(record, ph::kData2, value);
    } else {
        FillPlaceholder(record, ph::kData2, w.data2);
    }
    FillPlaceholder(record, ph::kDatatype, IntegerText(w.datatype));
    // An event below 1 leaves the EVENT field empty.
    FillPlaceholder(record, ph::kEvent, w.event < 1 ? std::string() : IntegerText(w.event));
    FillPlaceholder(record, ph::kComment, w.comment);
    // The main record is numbered before its companion and its correction, which follow it in that
    // order.
    ++counter_;
    FillPlaceholder(record, ph::kNo, FormatText(kRecordNumberTemplate, counter_));
    FillPlaceholder(record, ph::kFlags, w.flags);
    FillPlaceholder(record, ph::kParseInfo, w.parseInfo);
    FillPlaceholder(record, ph::kDesc, w.desc);
    FillPlaceholder(record, ph::kUnit, w.unit);
    FillPlaceholder(record, ph::kUser, "");
    FillPlaceholder(record, ph::kEvents, "");
    FillPlaceholder(record, ph::kTemp, "");
    records_.push_back(ClearPlaceholders(record, recordTemplate_));

    if (!w.companion.empty()) AppendNumbered(std::move(w.companion));
    if (!w.correction.empty()) AppendNumbered(std::move(w.correction));
    return step.consumed > 0;
}

void HistoryMapping::FillByType(const std::string& type, int i, DateValue t, Working& w,
                                Step& step) {
    auto field = [this](int k) { return fields_.Field(k); };
    // The field is normalised before it is read, so every amount read through decimal goes through
    // the same normalisation.
    auto decimal = [&field](int k) { return ReadDecimal(NormaliseDecimalText(field(k))); };
    auto alarmCompanion = [this, t](std::string_view comment) {
        std::string record = NewRecord();
        FillPlaceholder(record, ph::kDate, Date(t));
        FillPlaceholder(record, ph::kTime, TimeWithSeconds(t));
        FillPlaceholder(record, ph::kData1, "0");
        FillPlaceholder(record, ph::kDatatype, "15");
        FillPlaceholder(record, ph::kUnit, unit::kInsulinUnits);
        FillPlaceholder(record, ph::kComment, comment);
        FillPlaceholder(record, ph::kEvent, IntegerText(event::kAlarmCompanion));
        return record;
    };

    if (type == "BG") {
        const std::string reading = Upper(field(12));
        double value = 0.0;
        if (reading == "HIGH") {
            value = kHighReading;
        } else if (reading == "LOW") {
            value = kLowReading;
        } else {
            // Prefixing "0" makes an empty field read as 0, which makes no glucose record, while
            // "0123" still reads as 123.
            value = ReadDecimal("0" + std::string(field(12)));
        }
        if (value > 0) {
            w.datatype = datatype::kGlucose;
            w.data1 = FormatText("%3d", value);
            w.unit = unit::kHistoryGlucose;
            categories_ = AddToList(categories_, "GLUCOSE", "^");
        }
        // Field 20 set to "N" adds the skip flag and appends field 14 to the comment.
        if (Upper(field(20)) == "N") {  // left out of the statistics
            AddFlag(w.flags, flag::kSkip);
            w.comment = AddToList(w.comment, field(14), "^");
        }
        if (Upper(field(23)) == "TAG1") {
            const std::string tag = Upper(field(24));
            const GlucoseTag* match = nullptr;
            for (const GlucoseTag& known : kGlucoseTags) {
                if (tag == known.word) {
                    match = &known;
                    break;
                }
            }
            if (match == nullptr) {
                w.comment = AddToList(w.comment, field(24), "^");
            } else if (match->event == 0) {
                AddFlag(w.flags, flag::kCtrl);
            } else {
                w.event = match->event;
            }
        }
    } else if (type == "CARB") {
        const double carbs = decimal(12);
        if (carbs > 0) {
            w.datatype = datatype::kIntake;
            w.data1 = FormatText("%3.1d", carbs);
            w.data2 = FormatText("%3.1d", carbs / kCarbsPerBreadUnit);
            w.unit = unit::kCarbs;
            w.parseInfo = "data1=CARBS#data2=BU";
            categories_ = AddToList(categories_, "INTAKES", "^");
        }
    } else if (type == "SUSPEND" || type == "DEACTIVATE" || type == "ACTIVATE") {
        w.datatype = datatype::kBasalRate;
        w.data1 = "0";
        w.unit = unit::kInsulinUnits;
        w.comment = type;
        AddFlag(w.flags, type);
        w.event = type == "SUSPEND"      ? event::kSuspension
                  : type == "DEACTIVATE" ? event::kDeactivation
                                         : event::kActivation;
    } else if (type == "RESUME") {
        const int n = static_cast<int>(lines_.size());
        // These are the two lines after the RESUME line (0-based indexes i and i + 1), or empty
        // text past the end of the list.
        const std::string_view lineA = i + 1 <= n ? lines_[static_cast<size_t>(i)] : "";
        const std::string_view lineB = i + 2 <= n ? lines_[static_cast<size_t>(i + 1)] : "";
        FieldSplit a(lineA, '\t');
        FieldSplit b(lineB, '\t');
        if (Upper(a.Field(6)) == "TIME ADJ" && Upper(b.Field(6)) == "SUSPEND") {
            // The clock was changed while delivery was suspended: record the change and a
            // correction basal record sized by it.
            const DateValue t1 = HistoryLineTime(a);
            const std::string date = Upper(a.Field(3));
            const std::string newTime = Upper(a.Field(12));
            // t2 takes the TIME ADJ line's date with the new time from its field 12, so the gap to
            // t1 is the size of the clock change. For example, 10:00:00 changed to 09:30:00 gives
            // a DESC of 30.00 minutes.
            const DateValue t2 =
                MakeDate(ReadInt(Field(date, 3, "/")), ReadInt(Field(date, 1, "/")),
                         ReadInt(Field(date, 2, "/")), ReadInt(Field(newTime, 1, ":")),
                         ReadInt(Field(newTime, 2, ":")), ReadInt(Field(newTime, 3, ":")));
            const std::string adjType = Upper(a.Field(6));

            w.companion = NewRecord();
            FillPlaceholder(w.companion, ph::kDate, Date(t1));
            FillPlaceholder(w.companion, ph::kTime, TimeWithSeconds(t1));
            FillPlaceholder(w.companion, ph::kData1, "146");
            FillPlaceholder(w.companion, ph::kDatatype, "999");
            FillPlaceholder(w.companion, ph::kComment, adjType + ":->" + newTime);
            FillPlaceholder(w.companion, ph::kEvent, "");
            FillPlaceholder(w.companion, ph::kFlags, adjType);

            double rate = 0.0;
            // The rate comes from the first BASAL line at or after the RESUME line in the list,
            // and is 0 when there is none.
            if (const int basalLine = NextBasalLine(i); basalLine > 0) {
                FieldSplit basal(lines_[static_cast<size_t>(basalLine - 1)], '\t');
                rate = ReadDecimal(NormaliseDecimalText(basal.Field(12)));
            }
            const double minutes =
                std::fabs(static_cast<double>(static_cast<int64_t>(t1) - t2)) / 60.0;
            w.correction = NewRecord();
            FillPlaceholder(w.correction, ph::kDate, Date(t1));
            FillPlaceholder(w.correction, ph::kTime, TimeWithSeconds(t1));
            FillPlaceholder(w.correction, ph::kData1, FormatText("%3.2d", rate));
            FillPlaceholder(w.correction, ph::kDatatype, "15");
            FillPlaceholder(w.correction, ph::kDesc, DecimalText(minutes, 2));
            FillPlaceholder(w.correction, ph::kComment, "CORRECTION");
            FillPlaceholder(w.correction, ph::kEvent, "");
            FillPlaceholder(w.correction, ph::kFlags, flag::kCorrection);
            // Reports the TIME ADJ and SUSPEND lines as taken in with this RESUME.
            step.consumed = 2;
        }
        w.datatype = datatype::kPumpEvent;
        w.data1 = "138";
        w.data2 = "4";
        w.comment = "RESUME";
        AddFlag(w.flags, flag::kResume);
    } else if (type == "OCCLUSION") {
        w.datatype = datatype::kPumpEvent;
        w.data1 = "1000";
        w.data2 = "4";
        w.comment = "OCCLUSION";
        AddFlag(w.flags, flag::kOcclusion);
    } else if (type == "TIME ADJ" || type == "DATE CHNG") {
        w.datatype = datatype::kPumpEvent;
        w.data1 = "146";
        w.data2 = "4";
        w.comment = type + ":->" + Upper(field(12));
        AddFlag(w.flags, type);
        w.event = event::kTimeDateChange;
    } else if (type == "BOLUS") {
        const double volume = decimal(12);
        if (volume > 0) {
            const std::string imm = NormaliseDecimalText(field(14));
            const std::string ext = NormaliseDecimalText(field(16));
            w.datatype = datatype::kPumpBolus;
            w.data1 = FormatText("%3.2d", volume);
            w.unit = unit::kInsulinUnits;
            double immValue = 0.0;
            // No extended part makes a standard bolus. Only an extended part makes an extended
            // bolus with its duration, so "0:45" gives 45. Both parts make a multiwave bolus,
            // whose immediate amount goes into data2 when it is above 0.
            if (ext.empty()) AddFlag(w.flags, flag::kStandardBolus);
            if (imm.empty() && !ext.empty()) {
                w.data3 = IntegerText(DurationMinutes(ext));
                AddFlag(w.flags, flag::kExtendedBolus);
            }
            if (!imm.empty() && !ext.empty()) {
                immValue = ReadDecimal(imm);
                w.data3 = IntegerText(DurationMinutes(ext));
                AddFlag(w.flags, flag::kMultiwaveBolus);
            }
            if (immValue > 0) w.data2 = FormatText("%3.1d", immValue);
            categories_ = AddToList(categories_, "PUMP BOLUS", "^");
        }
    } else if (type == "TERM BASAL") {
        w.datatype = datatype::kTempBasalEnd;
        w.data1 = FormatText("%3.2d", decimal(12));
        // The companion is a datatype-15 record with an empty DESC, so in the duration pass it
        // ends the duration of the marked record before it but gets no duration itself.
        w.companion = NewRecord();
        FillPlaceholder(w.companion, ph::kDate, Date(t));
        FillPlaceholder(w.companion, ph::kTime, TimeWithSeconds(t));
        FillPlaceholder(w.companion, ph::kData1, "0");
        FillPlaceholder(w.companion, ph::kDatatype, "15");
        FillPlaceholder(w.companion, ph::kUnit, unit::kInsulinUnits);
        FillPlaceholder(w.companion, ph::kComment, "TERM BASAL");
        FillPlaceholder(w.companion, ph::kEvent, "");
    } else if (type == "BASAL") {
        const std::string rateText = NormaliseDecimalText(field(12));
        const std::string percentText = NormaliseDecimalText(field(16));
        const std::string durationText = NormaliseDecimalText(field(18));
        // The "hh:mm" duration in seconds: "1:30" gives 3600 + 1800 = 5400.
        const int64_t seconds = int64_t{ReadInt(Field(durationText, 1, ":"))} * 3600 +
                                int64_t{ReadInt(Field(durationText, 2, ":"))} * 60;
        w.datatype = datatype::kBasalRate;
        w.unit = unit::kInsulinUnits;
        // An OFF rate is written as 0 with no temp fields, and does not count as the first basal
        // line seen.
        if (Upper(rateText) == "OFF") {
            w.data1 = FormatText("%3.2d", 0.0);
        } else {
            const double rate = ReadDecimal(rateText);
            if (!firstBasalSeen_) {
                // Lines arrive newest first: this is the rate in force at the download.
                w.comment = "DOWNLOAD";
                firstBasalSeen_ = true;
            }
            w.data1 = FormatText("%3.2d", rate);
            const std::string tempType = Upper(field(14));
            if (tempType == "FIXED TEMP") {
                w.data3 = IntegerText(seconds);
                AddFlag(w.flags, flag::kFixedTemp);
            } else if (tempType == "PERCENT TEMP") {
                const double percent = ReadDecimal(percentText);
                if (percent > 0) w.data2 = FormatText("%3d", percent);
                w.data3 = IntegerText(seconds);
                AddFlag(w.flags, flag::kPercentTemp);
            }
        }
        w.desc = "#1#";  // marks the record for the duration pass
        categories_ = AddToList(categories_, "PUMP BASERATE", "^");
    } else if (type == "ALARM" || type == "REMOTE HAZ") {
        const std::string_view description = field(16);
        w.datatype = datatype::kPumpEvent;
        w.data1 = "1000";
        w.data2 = "4";
        w.data3 = FormatText("%3d", ReadInt(field(17)));
        w.comment = std::string(description);
        const std::string name = Upper(description);
        // Of the ALARM and REMOTE HAZ descriptions, only these three get an alarm companion
        // record.
        if (name == "ALRMHAZ_ZEV_AUTO_OFF" || name == "ALRMHAZ_REMOTE" ||
            name == "ALRMEXP_WARNING") {
            w.companion = alarmCompanion("ALARM");
        }
    } else if (type == "PUMP ADVS" || type == "PUMP HAZ") {
        const std::string name = Upper(field(12));
        w.datatype = datatype::kPumpEvent;
        w.data1 = "1000";
        w.data2 = "4";
        w.data3 = FormatText("%3d", ReadInt(field(13)));
        for (const PumpAlarmText& known : kPumpAlarmTexts) {
            if (name != known.name) continue;
            w.comment = std::string(known.text);
            if (known.companion) w.companion = alarmCompanion(known.text);
            break;
        }
    }
    // Every other type (INVALID, DOWNLOAD, TERM BOLUS, CGM, ...) makes no record.
}

void HistoryMapping::FinishDownloadRecord() {
    // Does nothing when no history or alarm line was mapped. Otherwise the download record takes
    // the next number at the moment of the call.
    if (download_.empty()) return;
    ++counter_;
    FillPlaceholder(download_, ph::kNo, FormatText(kRecordNumberTemplate, counter_));
    download_ = ClearPlaceholders(download_, recordTemplate_);
}

// Field positions are looked up by placeholder in the layout and counted from 1. Without a DESC
// field, nothing is changed.
void ApplyBasalDurations(std::vector<std::string>& items, std::string_view recordTemplate) {
    const std::string_view layout = recordTemplate.empty() ? kRecordTemplate : recordTemplate;
    const int datePos = FieldPosition(layout, ph::kDate, "|");
    const int timePos = FieldPosition(layout, ph::kTime, "|");
    const int typePos = FieldPosition(layout, ph::kDatatype, "|");
    const int descPos = FieldPosition(layout, ph::kDesc, "|");
    const int commentPos = FieldPosition(layout, ph::kComment, "|");
    if (descPos <= 0) return;

    // Walking backwards, `next` is the nearest later record that ends a rate's duration.
    FieldSplit split;
    bool haveNext = false;
    DateValue nextTime = kInvalidDate;
    for (size_t k = items.size(); k-- > 0;) {
        split.Reset(items[k], '|');
        auto get = [&split](int pos) { return split.Field(pos); };
        const std::string_view typeText = get(typePos);
        // A missing type counts as "0". Only datatype-15 records take part, and any whose comment
        // contains CORRECTION is passed over.
        if ((typeText.empty() ? std::string_view("0") : typeText) != "15" ||
            Find(get(commentPos), "CORRECTION", 1) != 0) {
            continue;
        }
        const std::string_view timeText = get(timePos).empty() ? "0" : get(timePos);
        // Date and time are joined into one compact text before parsing; an empty time counts as
        // "0".
        const DateValue own = ParseCompactDate(std::string(get(datePos)) + std::string(timeText));
        if (!get(descPos).empty()) {
            double minutes = 0.0;
            if (haveNext) {
                // For example, own 08:00 and next 09:30 give 90 minutes. A negative gap becomes 0
                // and is written as "0", and a positive gap is capped at 86400 minutes.
                minutes = (static_cast<double>(nextTime) - static_cast<double>(own)) / 60.0;
                if (minutes < 0) minutes = 0.0;
            }
            std::string desc = "0";
            if (minutes > 0) {
                desc = NormaliseDecimalText(FormatText("%3.2d", std::fmin(minutes, 86400.0)));
            }
            // Rebuild the record with only DESC changed.
            std::string rebuilt;
            rebuilt.reserve(items[k].size() + desc.size());
            const auto& parts = split.Items();
            for (size_t p = 0; p < parts.size(); ++p) {
                if (p > 0) rebuilt += '|';
                if (static_cast<int>(p) + 1 == descPos) {
                    rebuilt += desc;
                } else {
                    rebuilt += parts[p];
                }
            }
            items[k] = std::move(rebuilt);
        }
        // Every record that reaches this point becomes the boundary for earlier ones in the list,
        // whether or not it has a DESC.
        haveNext = true;
        nextTime = own;
    }
}

}  // namespace vessilo::reference
