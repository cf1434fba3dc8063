#include "core/importers/history/history_mapping.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "core/format/decimal_of_text.h"
#include "core/format/format_text.h"
#include "core/format/units.h"
#include "core/records/import_record.h"
#include "core/text/list_ops.h"
#include "core/text/outside_text.h"
#include "core/text/text_ops.h"

namespace vessilo {

namespace {

constexpr double kCarbsPerBreadUnit = 12.0;
constexpr double kHighReading = 600.0;
constexpr double kLowReading = 20.0;

int Low32(int64_t value) {
    return static_cast<int>(static_cast<int32_t>(value));
}

int ReadInt(std::string_view text) {
    return Low32(ReadInteger(text));
}

// The moment of a record from its DATE and TIME texts, as the duration pass reads it.
DateValue RecordMoment(std::string_view date, std::string_view time) {
    char text[16];
    if (time.empty()) time = "0";
    if (date.size() + time.size() > sizeof text) return kInvalidDate;  // no compact date
    std::copy(date.begin(), date.end(), text);
    std::copy(time.begin(), time.end(), text + date.size());
    return ParseCompactDate(std::string_view(text, date.size() + time.size()));
}

// Hours and minutes of an "hh:mm" text as minutes. Like every number read from a line, each
// part keeps its low 32 bits, so the product cannot overflow.
int64_t DurationMinutes(std::string_view text) {
    return int64_t{ReadInt(Field(text, 1, ":"))} * 60 + ReadInt(Field(text, 2, ":"));
}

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
    int datatype = 0;
    std::string data1, data2, data3, unit, comment, desc, parseInfo, flags;
    int event = 0;
    // Complete records but their numbers, when made.
    DraftRecord companion, correction;
    bool hasCompanion = false, hasCorrection = false;

    // Ready for the next line; the texts keep their buffers.
    void Reset() {
        datatype = 0;
        for (std::string* text :
             {&data1, &data2, &data3, &unit, &comment, &desc, &parseInfo, &flags}) {
            text->clear();
        }
        event = 0;
        hasCompanion = hasCorrection = false;
    }
};

namespace {

// Upper(text) == upperWord for an ASCII word: Windows-1252 upper-casing never turns another
// byte into an ASCII letter.
bool Is(std::string_view text, std::string_view upperWord) {
    if (text.size() != upperWord.size()) return false;
    for (size_t k = 0; k < text.size(); ++k) {
        char c = text[k];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c != upperWord[k]) return false;
    }
    return true;
}

DateValue LineTime(const DeviceDate& date, const DeviceTime& time) {
    return MakeDate(date.year, date.month, date.day, time.hour, time.minute, time.second);
}

}  // namespace

DateValue HistoryLineTime(const FieldSplit& fields) {
    return LineTime(ParseDeviceDate(fields.Field(3)), ParseDeviceTime(fields.Field(4)));
}

HistoryMapping::HistoryMapping(const std::vector<std::string_view>& lines)
    : lines_(lines), work_(std::make_unique<Working>()) {
    // About one record of some 32 characters per line: room made once instead of the
    // growing buffers copying themselves over and over for a long history (the estimate is
    // capped, as a damaged file can give a million lines that make no record).
    const std::size_t expected = std::min<std::size_t>(lines.size(), std::size_t{1} << 16);
    records_.Reserve(expected, expected * 32);
}

HistoryMapping::~HistoryMapping() = default;

std::vector<std::string> HistoryMapping::Records() const {
    std::vector<std::string> records;
    records.reserve(RecordCount());
    for (std::size_t k = 0; k < RecordCount(); ++k) records.push_back(Record(k));
    return records;
}

ImportRecords HistoryMapping::TakeRecords() {
    ImportRecords records = std::move(records_);
    records_ = ImportRecords();
    records.Reverse();
    if (downloadFinished_) download_.StoreIn(records);
    records.AddBlankLine();
    return records;
}

std::string_view HistoryMapping::DateText(DateValue t) {
    const int64_t value = t;
    const int64_t day = value >= 0 ? value / 86400 : -((-value + 86399) / 86400);
    if (day != dateDay_) {
        WriteDateDigits(t, dateDigits_);
        dateDay_ = day;
    }
    return std::string_view(dateDigits_, sizeof dateDigits_);
}

std::string_view HistoryMapping::TimeText(DateValue t, bool withSeconds) {
    return std::string_view(timeDigits_,
                            static_cast<std::size_t>(WriteTimeDigits(t, withSeconds, timeDigits_)));
}

// A basal rate's DESC, "#1#" until then, becomes its duration; corrections keep theirs.
void HistoryMapping::FillDuration(DraftRecord& record) {
    if (record.Value(field::kDatatype) != "15" ||
        record.Value(field::kComment).find("CORRECTION") != std::string_view::npos) {
        return;
    }
    const DateValue own = RecordMoment(record.Value(field::kDate), record.Value(field::kTime));
    if (!record.Value(field::kDesc).empty()) {
        record.Own(field::kDesc, BasalDurationText(durations_, own));
    }
    durations_.EndAt(own);
}

void HistoryMapping::AppendNumbered(DraftRecord& record) {
    if (++counter_ > 0) recordNumber_.Increment();
    record.Own(field::kNo, recordNumber_.Text());  // RecordNumberText
    FillDuration(record);
    record.StoreIn(records_);
}

void HistoryMapping::SetMoment(DraftRecord& record, DateValue t, bool withSeconds) {
    record.Own(field::kDate, DateText(t));
    record.Own(field::kTime, TimeText(t, withSeconds));
}

HistoryMapping::Step HistoryMapping::MapLine(int i) {
    if (i < 1 || i > static_cast<int>(lines_.size())) {
        lastDamaged_ = false;
        return Step();
    }
    ParseLibraryLine(lines_[static_cast<size_t>(i - 1)], ownLine_);
    return MapLine(i, ownLine_);
}

HistoryMapping::Step HistoryMapping::MapLine(int i, const LibraryLine& line) {
    Step step;
    lastDamaged_ = false;
    if (i < 1 || i > static_cast<int>(lines_.size())) return step;
    line_ = &line;
    current_ = i;
    consumed_ = 0;
    const size_t before = records_.Count();
    VisitLibraryLine(line, *this);
    step.produced = records_.Count() > before;
    step.consumed = consumed_;
    return step;
}

void HistoryMapping::Failure(const LibraryLine& line) {
    if (line.failure.recordNumber &&
        (Is(line.failure.log, "HISTORY") || Is(line.failure.log, "ALARM"))) {
        ++damaged_;
        lastDamaged_ = true;
    }
}

void HistoryMapping::FactoryData(const LibraryLine&) {
    factoryData_ = OutsideText(Text(2));
    hasFactoryData_ = true;
}

void HistoryMapping::UserSetting(const LibraryLine&) {
    DraftRecord& record = main_;
    record.Clear();
    record.Set(field::kDatatype, "2000");
    record.Own(field::kDesc, OutsideText(Text(2)));
    record.Own(field::kData1, OutsideText(Text(3)));
    AppendNumbered(record);
}

void HistoryMapping::BasalProfile(const LibraryLine&) {
    // Entries in hundredths of a unit per hour.
    std::string entries;
    for (int k = 5; k <= 52; ++k) {
        entries += ZeroPaddedDecimal(ReadDecimal(Text(k)) / 100.0, 1, 2);
        entries += '^';
    }
    DraftRecord& record = ProfileRecord("2500", entries);
    record.Own(field::kData3, OutsideText(Text(4)));
    AppendNumbered(record);
}

void HistoryMapping::Profile(const LibraryLine&) {
    std::string entries;
    for (int k = 4; k <= 51; ++k) {
        AppendOutsideText(entries, Text(k));
        entries += '^';
    }
    AppendNumbered(ProfileRecord("3000", entries));
}

// A profile's configuration record: its name (field 2), its value (field 3) and its entries,
// each followed by "^" in `entries`.
DraftRecord& HistoryMapping::ProfileRecord(std::string_view datatype, std::string_view entries) {
    DraftRecord& record = main_;
    record.Clear();
    record.Set(field::kDatatype, datatype);
    record.Own(field::kDesc, OutsideText(Text(2)));
    record.Own(field::kData2, OutsideText(Text(3)));
    record.Own(field::kData1, TrimSeparators(entries, '^'));
    return record;
}

int HistoryMapping::NextBasalLine(int i) {
    if (nextBasal_.empty()) {
        // One backward pass: for every line the first BASAL line at or after it.
        const int n = static_cast<int>(lines_.size());
        nextBasal_.assign(static_cast<size_t>(n) + 1, 0);
        FieldSplit split;
        for (int k = n; k >= 1; --k) {
            split.Reset(lines_[static_cast<size_t>(k - 1)], '\t');
            nextBasal_[static_cast<size_t>(k - 1)] =
                Is(split.Field(6), "BASAL") ? k : nextBasal_[static_cast<size_t>(k)];
        }
    }
    if (i < 1 || i > static_cast<int>(lines_.size())) return 0;
    return nextBasal_[static_cast<size_t>(i - 1)];
}

void HistoryMapping::MapHistory(Filler fill) {
    ++delivered_;
    Working& w = *work_;
    w.Reset();
    const DateValue t = LineTime(line_->date, line_->time);
    if (!haveDownload_) {
        // The newest history or alarm line dates the download.
        haveDownload_ = true;
        DeliveryOffRecord(download_, t, "DOWNLOAD", "");
        // The download record comes last: it ends the newest rate's duration.
        durations_.EndAt(
            RecordMoment(download_.Value(field::kDate), download_.Value(field::kTime)));
    }

    if (fill != nullptr) (this->*fill)(t, w);
    if (w.datatype <= 0) return;

    // Main record: views of the working texts, which stay untouched until it is stored.
    DraftRecord& record = main_;
    record.Clear();
    SetMoment(record, t, TimeHasSeconds(w.datatype));
    record.Set(field::kData1, w.data1);
    record.Set(field::kData3, w.data3);
    if (Find(w.flags, "TEMP", 1) > 0) {
        // Temporary rates: 100 + percent, and the duration in place of the description.
        const std::string value = IntegerText(int64_t{ReadInt(w.data2)} + 100);
        record.Own(field::kTemp, value);
        record.Own(field::kData2, value);
        record.Set(field::kDesc, w.data3);
    } else {
        record.Set(field::kData2, w.data2);
        record.Set(field::kDesc, w.desc);
    }
    record.Own(field::kDatatype, ZeroPaddedInteger(w.datatype, 0).View());
    if (w.event >= 1) record.Own(field::kEvent, ZeroPaddedInteger(w.event, 0).View());
    record.Set(field::kComment, w.comment);
    record.Set(field::kFlags, w.flags);
    record.Set(field::kParseInfo, w.parseInfo);
    record.Set(field::kUnit, w.unit);
    AppendNumbered(record);

    if (w.hasCompanion) AppendNumbered(w.companion);
    if (w.hasCorrection) AppendNumbered(w.correction);
}

void HistoryMapping::DeliveryOffRecord(DraftRecord& record, DateValue t, std::string_view comment,
                                       std::string_view eventText) {
    record.Clear();
    SetMoment(record, t, true);
    record.Set(field::kData1, "0");
    record.Set(field::kDatatype, "15");
    record.Set(field::kUnit, unit::kInsulinUnits);
    record.Own(field::kComment, comment);
    record.Set(field::kEvent, eventText);
}

void HistoryMapping::AlarmCompanion(Working& w, DateValue t, std::string_view comment) {
    static const std::string kEvent = IntegerText(event::kAlarmCompanion);
    DeliveryOffRecord(w.companion, t, comment, kEvent);
    w.hasCompanion = true;
}

void HistoryMapping::MapGlucose(DateValue, Working& w) {
    const std::string_view reading = Text(12);
    bool positive = false;
    if (PlainDecimal plain; ReadPlainDecimal(reading, plain) && plain.places == 0) {
        positive = plain.Positive();
        if (positive) AppendZeroPadded(w.data1, plain, 3, 0);
    } else {
        // A "0" in front reads any sign as none: a negative reading is no reading.
        const double value = Is(reading, "HIGH")  ? kHighReading
                             : Is(reading, "LOW") ? kLowReading
                                                  : ReadDecimal("0" + std::string(reading));
        positive = value > 0;
        if (positive) w.data1 = ZeroPaddedDecimal(value, 3, 0);
    }
    if (positive) {
        w.datatype = datatype::kGlucose;
        w.unit = unit::kHistoryGlucose;
        NoteCategory(kGlucoseData);
    }
    if (Is(Text(20), "N")) {  // left out of the statistics
        AddFlag(w.flags, flag::kSkip);
        AddToListInPlace(w.comment, OutsideText(Text(14)));
    }
    if (Is(Text(23), "TAG1")) {
        const std::string tag = Upper(Text(24));
        const GlucoseTag* match = nullptr;
        for (const GlucoseTag& known : kGlucoseTags) {
            if (tag == known.word) {
                match = &known;
                break;
            }
        }
        if (match == nullptr) {
            AddToListInPlace(w.comment, OutsideText(Text(24)));
        } else if (match->event == 0) {
            AddFlag(w.flags, flag::kCtrl);
        } else {
            w.event = match->event;
        }
    }
}

void HistoryMapping::MapCarbs(DateValue, Working& w) {
    const double carbs = DecimalOf(Text(12));
    if (carbs > 0) {
        w.datatype = datatype::kIntake;
        AppendDecimalOf(w.data1, Text(12), 3, 1);
        w.data2 = ZeroPaddedDecimal(carbs / kCarbsPerBreadUnit, 3, 1);
        w.unit = unit::kCarbs;
        w.parseInfo = "data1=CARBS#data2=BU";
        NoteCategory(kIntakeData);
    }
}

void HistoryMapping::MapPumpState(DateValue, Working& w) {
    const std::string_view type = HistoryTypeName(line_->type);
    w.datatype = datatype::kBasalRate;
    w.data1 = "0";
    w.unit = unit::kInsulinUnits;
    w.comment = std::string(type);
    AddFlag(w.flags, type);
    w.event = line_->type == HistoryType::kSuspend      ? event::kSuspension
              : line_->type == HistoryType::kDeactivate ? event::kDeactivation
                                                        : event::kActivation;
}

void HistoryMapping::MapResume(DateValue, Working& w) {
    const int i = current_;
    const int n = static_cast<int>(lines_.size());
    const std::string_view lineA = i + 1 <= n ? lines_[static_cast<size_t>(i)] : "";
    const std::string_view lineB = i + 2 <= n ? lines_[static_cast<size_t>(i + 1)] : "";
    FieldSplit a(lineA, '\t');
    FieldSplit b(lineB, '\t');
    if (Is(a.Field(6), "TIME ADJ") && Is(b.Field(6), "SUSPEND")) {
        // The clock was changed while delivery was suspended: record the change and a
        // correction basal record sized by it.
        const DateValue t1 = HistoryLineTime(a);
        const DeviceDate date = ParseDeviceDate(a.Field(3));
        const std::string newTime = Upper(a.Field(12));
        const DeviceTime changed = ParseDeviceTime(newTime);
        const DateValue t2 = LineTime(date, changed);
        const std::string_view adjType = HistoryTypeName(HistoryType::kTimeAdjust);

        DraftRecord& change = w.companion;
        change.Clear();
        SetMoment(change, t1, true);
        change.Set(field::kData1, "146");
        change.Set(field::kDatatype, "999");
        change.Own(field::kComment, std::string(adjType) + ":->" + OutsideText(newTime));
        change.Set(field::kFlags, adjType);
        w.hasCompanion = true;

        double rate = 0.0;
        if (const int basalLine = NextBasalLine(i); basalLine > 0) {
            FieldSplit basal(lines_[static_cast<size_t>(basalLine - 1)], '\t');
            rate = DecimalOf(basal.Field(12));
        }
        const double minutes = std::fabs(static_cast<double>(static_cast<int64_t>(t1) - t2)) / 60.0;
        DraftRecord& correction = w.correction;
        correction.Clear();
        SetMoment(correction, t1, true);
        correction.Own(field::kData1, ZeroPaddedDecimal(rate, 3, 2));
        correction.Set(field::kDatatype, "15");
        correction.Own(field::kDesc, DecimalText(minutes, 2));
        correction.Set(field::kComment, "CORRECTION");
        correction.Set(field::kFlags, flag::kCorrection);
        w.hasCorrection = true;
        consumed_ = 2;
    }
    w.datatype = datatype::kPumpEvent;
    w.data1 = "138";
    w.data2 = "4";
    w.comment = "RESUME";
    AddFlag(w.flags, flag::kResume);
}

void HistoryMapping::MapOcclusion(DateValue, Working& w) {
    w.datatype = datatype::kPumpEvent;
    w.data1 = "1000";
    w.data2 = "4";
    w.comment = "OCCLUSION";
    AddFlag(w.flags, flag::kOcclusion);
}

void HistoryMapping::MapClockChange(DateValue, Working& w) {
    const std::string_view type = HistoryTypeName(line_->type);
    w.datatype = datatype::kPumpEvent;
    w.data1 = "146";
    w.data2 = "4";
    w.comment = std::string(type) + ":->" + OutsideText(Upper(Text(12)));
    AddFlag(w.flags, type);
    w.event = event::kTimeDateChange;
}

void HistoryMapping::MapBolus(DateValue, Working& w) {
    if (!AppendDecimalOf(w.data1, Text(12), 3, 2)) return;
    const std::string_view imm = Text(14);
    const std::string ext = NormaliseDecimalText(Text(16));
    w.datatype = datatype::kPumpBolus;
    w.unit = unit::kInsulinUnits;
    double immValue = 0.0;
    if (ext.empty()) AddFlag(w.flags, flag::kStandardBolus);
    if (imm.empty() && !ext.empty()) {
        w.data3 = IntegerText(DurationMinutes(ext));
        AddFlag(w.flags, flag::kExtendedBolus);
    }
    if (!imm.empty() && !ext.empty()) {
        immValue = DecimalOf(imm);
        w.data3 = IntegerText(DurationMinutes(ext));
        AddFlag(w.flags, flag::kMultiwaveBolus);
    }
    if (immValue > 0) w.data2 = ZeroPaddedDecimal(immValue, 3, 1);
    NoteCategory(kBolusData);
}

void HistoryMapping::MapTermBasal(DateValue t, Working& w) {
    w.datatype = datatype::kTempBasalEnd;
    AppendDecimalOf(w.data1, Text(12), 3, 2);
    DeliveryOffRecord(w.companion, t, "TERM BASAL", "");
    w.hasCompanion = true;
}

void HistoryMapping::MapBasal(DateValue, Working& w) {
    // The programmed duration "hh:mm" in seconds.
    const auto seconds = [this] {
        // The library writes two runs of digits: read as they stand, they give what the
        // general reading gives.
        const std::string_view duration = Text(18);
        const std::size_t colon = duration.find(':');
        PlainDecimal hours, minutes;
        if (colon != std::string_view::npos && ReadPlainDecimal(duration.substr(0, colon), hours) &&
            hours.places == 0 && ReadPlainDecimal(duration.substr(colon + 1), minutes) &&
            minutes.places == 0) {
            return int64_t{hours.whole} * 3600 + int64_t{minutes.whole} * 60;
        }
        const std::string text = NormaliseDecimalText(duration);
        return int64_t{ReadInt(Field(text, 1, ":"))} * 3600 +
               int64_t{ReadInt(Field(text, 2, ":"))} * 60;
    };
    w.datatype = datatype::kBasalRate;
    w.unit = unit::kInsulinUnits;
    if (Is(Text(12), "OFF")) {
        w.data1 = "0.00";
    } else {
        if (!firstBasalSeen_) {
            // Lines arrive newest first: this is the rate in force at the download.
            w.comment = "DOWNLOAD";
            firstBasalSeen_ = true;
        }
        AppendDecimalOf(w.data1, Text(12), 3, 2);
        const std::string_view tempType = Text(14);
        if (Is(tempType, "FIXED TEMP")) {
            w.data3 = IntegerText(seconds());
            AddFlag(w.flags, flag::kFixedTemp);
        } else if (Is(tempType, "PERCENT TEMP")) {
            // "50%": the number in front of the sign, as the general reading takes it.
            const std::string_view percentText = Text(16);
            if (PlainDecimal plain;
                !percentText.empty() && percentText.back() == '%' &&
                ReadPlainDecimal(percentText.substr(0, percentText.size() - 1), plain) &&
                plain.places == 0) {
                if (plain.whole > 0) w.data2 = ZeroPaddedInteger(plain.whole, 3).View();
            } else if (const double percent = DecimalOf(percentText); percent > 0) {
                w.data2 = ZeroPaddedDecimal(percent, 3, 0);
            }
            w.data3 = IntegerText(seconds());
            AddFlag(w.flags, flag::kPercentTemp);
        }
    }
    w.desc = "#1#";  // marks the record for the duration pass
    NoteCategory(kBasalData);
}

void HistoryMapping::MapAlarm(DateValue t, Working& w) {
    const std::string_view description = Text(16);
    w.datatype = datatype::kPumpEvent;
    w.data1 = "1000";
    w.data2 = "4";
    AppendZeroPaddedInteger(w.data3, ReadInt(Text(17)), 3);
    w.comment = OutsideText(description);
    if (Is(description, "ALRMHAZ_ZEV_AUTO_OFF") || Is(description, "ALRMHAZ_REMOTE") ||
        Is(description, "ALRMEXP_WARNING")) {
        AlarmCompanion(w, t, "ALARM");
    }
}

void HistoryMapping::MapPumpAlarm(DateValue t, Working& w) {
    const std::string_view name = Text(12);
    w.datatype = datatype::kPumpEvent;
    w.data1 = "1000";
    w.data2 = "4";
    AppendZeroPaddedInteger(w.data3, ReadInt(Text(13)), 3);
    for (const PumpAlarmText& known : kPumpAlarmTexts) {
        if (!Is(name, known.name)) continue;
        w.comment = std::string(known.text);
        if (known.companion) AlarmCompanion(w, t, known.text);
        break;
    }
}

void HistoryMapping::NoteCategory(DataCategory category) {
    static constexpr std::string_view kNames[] = {"GLUCOSE", "INTAKES", "PUMP BOLUS",
                                                  "PUMP BASERATE"};
    const std::string_view name = kNames[category];
    const unsigned bit = 1u << category;
    // Naming a category the list holds changes it only where the list does not end with a
    // separator (the list rule adds one then); everything else is left to that rule.
    if ((categoriesNoted_ & bit) != 0 &&
        (categories_.empty() || categories_.back() == '^' || categories_ == name)) {
        return;
    }
    AddToListInPlace(categories_, name);
    categoriesNoted_ |= bit;
}

void HistoryMapping::FinishDownloadRecord() {
    if (!haveDownload_) return;
    ++counter_;
    download_.Own(field::kNo, RecordNumberText(counter_));
    downloadFinished_ = true;
}

std::string BasalDurationText(const BasalDurationChain& chain, DateValue own) {
    const std::int64_t seconds = chain.SecondsFrom(own);
    if (seconds == 0) return "0";
    // Minutes with two decimals, rounded to the nearest: seconds * 5 / 3 hundredths, whose
    // remainder (a third or two) is never a tie. The chain keeps seconds between 0 and 60
    // days, so the integers give exactly the decimal text of seconds / 60.0.
    const std::int64_t hundredths = (seconds * 5 + 1) / 3;
    std::string text = IntegerText(hundredths / 100);
    const int cents = static_cast<int>(hundredths % 100);
    text += '.';
    text += static_cast<char>('0' + cents / 10);
    text += static_cast<char>('0' + cents % 10);
    return text;
}

}  // namespace vessilo
