#include "core/host_import/host_import_text.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "core/catalogue/text_catalogue.h"
#include "core/format/decimal_of_text.h"
#include "core/format/format_text.h"
#include "core/format/units.h"
#include "core/records/import_record.h"
#include "core/records/import_records.h"
#include "core/records/transfer_block.h"
#include "core/text/list_ops.h"
#include "core/text/text_ops.h"
#include "core/text/text_walker.h"

namespace vessilo {

namespace {

constexpr std::string_view kCrLf = "\r\n";
constexpr int kProgressEvery = 10;
constexpr int kTimeDifferenceNotice = 2550;

enum Section {
    kGlucoseSection,
    kInsulinSection,
    kIntakesSection,
    kExerciseSection,
    kLabSection,
    kPressureSection,
    kWeightSection,
    kPumpSection,
    kEventsSection,
    kPumpConfigurationSection,
    kSectionCount
};

struct SectionLayout {
    std::string_view name;
    std::string_view header;  // column header line, written as it stands
    bool hasDates;
};

// The host reads the column header lines exactly as they are, typing errors included. The
// record lines under them are written by the section writers further down.
constexpr std::array<SectionLayout, kSectionCount> kSections = {{
    {"[GLUCOSE]", "0=DDMMYYYY|HHMM|BG|EVENT|EVENT_DESC|COMMENT|CONTROL|SKIP|FLAGS", true},
    {"[INSULIN]", "0=DDMMYYYY|HHMM|I1|I2|RAPID|TYPE|EVENT|EVENT_DESC|COMMENT|SKIP", true},
    {"[INTAKES]",
     "0=DDMMYYYY|HHMM|BU|CARBO|FAT|PROTEIN|WATER|CHOL|FIBRES|KCAL|DESC|EVENT|EVENT_DESC|"
     "COMMENT|SKIP",
     true},
    {"[EXERCISE]", "0=DDMMYYYY|HHMM|MMM|DESC|EVENT|DESC_EVENT|COMMENT|SKIP", true},
    {"[LAB]",
     "0=DDMMYYYY|HHMM|HBA|HBAC|ALBU|CHOL|LDL|HDL|TRI|CREAT|KET|GLUC_NUE|GLUC_PP|QUICK|INR|"
     "COMMENT|SKIP",
     true},
    {"[PRESSURE]", "0=DDMMYYYY|HHMM|SYS|DIA|PULSE|MAP|EVENT|EVENT_DESC|COMMENT|SKIP", true},
    {"[WEIGHT]", "0=DDMMYYYY|KG|BODYFAT|COMMENT|SKIP", true},
    {"[IP]", "0=DDMMYYYY|HHMM|TYPE|RATE|PROFILE|ADD|DESC|EVENT|SEVENT|COMMENT|SKIP", true},
    {"[EVENTS]", "0=DDMMYYYY|HHMM|EVENT|TYPEOFEVENT|DEVICESEERIALID|IMPORTID|COMMENT|SKIP", true},
    {"[PUMP CONFIGURATION]", "NO=DATATYPE|DESC|DATA1|DATA2|DATA3", false},
}};

constexpr std::string_view kSettingKeys[] = {"METERNAME",
                                             "METERID",
                                             "SWVERSION",
                                             "EEVERSION",
                                             "RECORDS",
                                             "USERS",
                                             "NBG",
                                             "NBP",
                                             "NIG",
                                             "NBU",
                                             "NSP",
                                             "NWEIGHT",
                                             "CORRUPTED",
                                             "COM",
                                             "METER_DATETIME",
                                             "METER_TIMEDIFFTOPC",
                                             "METERBGUNIT"};

int SectionOf(int datatypeCode) {
    switch (datatypeCode) {
        case datatype::kGlucose:
        case datatype::kSensorGlucose:
            return kGlucoseSection;
        case datatype::kInsulin:
            return kInsulinSection;
        case datatype::kIntake:
            return kIntakesSection;
        case datatype::kExercise:
            return kExerciseSection;
        case datatype::kKetones:
            return kLabSection;
        case datatype::kBloodPressure:
            return kPressureSection;
        case datatype::kBodyWeight:
            return kWeightSection;
        case datatype::kPumpBolus:
        case datatype::kBasalRate:
            return kPumpSection;
        case datatype::kPumpEvent:
            return kEventsSection;
        case datatype::kPumpSetting:
        case datatype::kBasalProfile:
        case datatype::kProfile:
            return kPumpConfigurationSection;
        default:
            return -1;
    }
}

// The record fields the writer reads, by name.
enum RecordField {
    kGluc,
    kData1,
    kData2,
    kData3,
    kDate,
    kTime,
    kComment,
    kEvent,
    kFlags,
    kUser,
    kDatatype,
    kParseInfo,
    kDesc,
    kRecordFieldCount
};
constexpr std::array<std::string_view, kRecordFieldCount> kRecordFieldNames = {
    "GLUC",  "DATA1", "DATA2", "DATA3",    "DATE",      "TIME", "COMMENT",
    "EVENT", "FLAGS", "USER",  "DATATYPE", "PARSEINFO", "DESC"};

// The rest of `text` after the first `count` of its items, of which SplitLeadingItems found
// `found` into `items`.
std::string_view ItemsAfter(std::string_view text, const std::string_view* items, int count,
                            int found) {
    if (count == 0) return text;
    if (found < count) return {};
    const std::string_view last = items[count - 1];
    const std::size_t end = static_cast<std::size_t>(last.data() - text.data()) + last.size();
    return end < text.size() ? text.substr(end + 1) : std::string_view();
}

// A record's fields by name: the record's split fields through the positions its data part's
// field-name line gives (position 0, a name the line lacks, is always "").
struct RecordView {
    const std::string_view* fields;
    const int* positions;
    std::string_view operator[](RecordField f) const { return fields[positions[f]]; }
};

// ReadInteger cut to 32 bits, as the host's integer fields are read; plain digits (nearly
// every field) without the general reader.
int V(std::string_view text) {
    if (text.size() <= 9) {
        int value = 0;
        bool digits = true;
        for (const char c : text) {
            if (c < '0' || c > '9') {
                digits = false;
                break;
            }
            value = value * 10 + (c - '0');
        }
        if (digits) return value;
    }
    return static_cast<int32_t>(ReadInteger(text));
}
double D(std::string_view text) {
    return ReadDecimal(text);
}

// D(text) >= 0: only a leading minus (after blanks) can make the decimal reading negative.
bool NotNegative(std::string_view text) {
    for (const char c : text) {
        if (c == ' ' || (c >= '\t' && c <= '\r')) continue;
        return c != '-' || D(text) >= 0;
    }
    return true;
}

// The text without leading and trailing separators, as a view into it.
std::string_view TrimSeparators(std::string_view text, char separator) {
    const size_t first = text.find_first_not_of(separator);
    if (first == std::string_view::npos) return {};
    const size_t last = text.find_last_not_of(separator);
    return text.substr(first, last - first + 1);
}

std::string_view EventOrEmpty(std::string_view eventText) {
    return eventText == "0" ? std::string_view() : eventText;
}

std::string_view SkipWhenDeleted(std::string_view flags) {
    return !flags.empty() && HasFlag(flags, flag::kDel) ? "1" : "";
}

// Rounds to the nearest integer, a half to the even neighbour.
int64_t RoundHalfEven(double value) {
    const double rounded = std::nearbyint(value);  // default rounding mode: to nearest even
    if (!(std::fabs(rounded) < 9.2e18)) return 0;
    return static_cast<int64_t>(rounded);
}

// A section's record lines, written in place: `lines` grows ahead of `used`.
struct SectionText {
    std::string lines;
    std::size_t used = 0;
    int count = 0;
    DateValue earliest = 0;
    DateValue latest = 0;
    DecimalCounter number{0};  // `count` as decimal digits

    std::string_view NextNumber() {
        ++count;
        number.Increment();
        return number.Text();
    }
};

// Writes one record line at the end of a section's text: the record number, "=", the columns
// with "|" between them, CR LF. Empty columns at the end of a line are left out.
class LineWriter {
  public:
    LineWriter(SectionText& section, std::string_view number) : section_(section) {
        Reserve(number.size());
        lineStart_ = at_;
        at_ = CopyText(number, at_);
    }
    [[gnu::always_inline]] LineWriter& operator<<(std::string_view column) {
        Reserve(column.size() + 1);
        *at_++ = separator_;
        separator_ = '|';
        at_ = CopyText(column, at_);
        return *this;
    }
    LineWriter& Empty(int columns) {
        for (int k = 0; k < columns; ++k) *this << std::string_view();
        return *this;
    }
    // A column whose value is `letter` (unless 0) followed by `value`.
    LineWriter& Prefixed(char letter, std::string_view value) {
        Reserve(value.size() + 2);
        *at_++ = separator_;
        separator_ = '|';
        if (letter != 0 && !value.empty()) *at_++ = letter;
        at_ = CopyText(value, at_);
        return *this;
    }
    void Finish() {
        while (at_ > lineStart_ && at_[-1] == '|') --at_;
        Reserve(kCrLf.size());
        at_ = CopyText(kCrLf, at_);
        section_.used = static_cast<std::size_t>(at_ - &section_.lines[0]);
    }

  private:
    [[gnu::always_inline]] void Reserve(std::size_t size) {
        if (static_cast<std::size_t>(end_ - at_) < size) Grow(size);
    }
    void Grow(std::size_t size) {
        std::string& lines = section_.lines;
        const std::size_t used = at_ ? static_cast<std::size_t>(at_ - &lines[0]) : section_.used;
        const std::size_t lineStart =
            lineStart_ ? static_cast<std::size_t>(lineStart_ - &lines[0]) : 0;
        if (lines.size() - used < size) {
            lines.resize(std::max(2 * lines.size(), used + size + 4096));
        }
        at_ = &lines[0] + used;
        lineStart_ = lineStart_ ? &lines[0] + lineStart : nullptr;
        end_ = &lines[0] + lines.size();
    }

    SectionText& section_;
    char* lineStart_ = nullptr;
    char* at_ = nullptr;
    char* end_ = nullptr;
    char separator_ = '=';
};

// The pump type column: the first bolus kind named in FLAGS decides (a standard bolus before
// the others).
std::string_view BolusType(std::string_view flags) {
    if (HasFlag(flags, flag::kStandardBolus)) return "2";
    if (HasFlag(flags, flag::kScrollBolus)) return "3";
    if (HasFlag(flags, flag::kExtendedBolus) || HasFlag(flags, flag::kMultiwaveBolus)) return "4";
    return {};
}

bool HasDelayedBolus(std::string_view flags) {
    return HasFlag(flags, flag::kScrollBolus) || HasFlag(flags, flag::kExtendedBolus) ||
           HasFlag(flags, flag::kMultiwaveBolus);
}

// A field when its integer value is positive, else "".
std::string_view Positive(std::string_view text) {
    return V(text) > 0 ? text : std::string_view();
}

// The columns of one record line per section, in the host's order; each writer names its
// section's columns. DATE and TIME lead in every section but the weights (DATE alone) and
// the pump configuration.

// DATE|TIME|BG|EVENT|EVENT_DESC|COMMENT|CONTROL|SKIP|FLAGS
void WriteGlucose(LineWriter& line, const RecordView& r) {
    const std::string_view flags = r[kFlags];
    char letter = 0;  // the last kind named wins
    std::string_view control, skip;
    if (!flags.empty()) {
        if (HasFlag(flags, flag::kPlasma)) letter = 'P';
        if (HasFlag(flags, flag::kCapillar)) letter = 'K';
        if (HasFlag(flags, flag::kWholeBlood)) letter = 'F';
        if (HasFlag(flags, flag::kCgm)) letter = 'C';
        if (HasFlag(flags, flag::kSkip) || HasFlag(flags, flag::kNoCalc)) {
            control = "3", skip = "1";
        } else if (HasFlag(flags, flag::kDel)) {
            control = "2", skip = "1";
        } else if (HasFlag(flags, flag::kCtrl)) {
            control = "1", skip = "1";
        }
    }
    const std::string_view bg = V(r[kData1]) > 0 ? r[kData1] : Positive(r[kGluc]);
    line << r[kDate] << r[kTime];
    line.Prefixed(letter, bg);
    line << (r[kEvent] == "0" ? std::string_view() : TrimSeparators(r[kEvent], '^')) << ""
         << TrimSeparators(r[kComment], '^') << control << skip << "";
}

// DATE|TIME|I1|I2|RAPID|TYPE|EVENT|EVENT_DESC|COMMENT|SKIP|FLAGS
void WriteInsulin(LineWriter& line, const RecordView& r) {
    line << r[kDate] << r[kTime] << Positive(r[kData1]) << Positive(r[kData2])
         << Positive(r[kData3]) << Positive(r[kDesc]) << EventOrEmpty(r[kEvent]) << ""
         << r[kComment] << SkipWhenDeleted(r[kFlags]) << "";
}

// DATE|TIME|BU|CARBS|FAT|PROTEIN|WATER|CHOL|FIBRES|KCAL|DESC|EVENT|EVENT_DESC|COMMENT|SKIP
void WriteIntake(LineWriter& line, const RecordView& r) {
    const NutrientViews n = MapNutrientViews(r[kParseInfo], r[kData1], r[kData2], r[kData3]);
    line << r[kDate] << r[kTime] << n.bu << n.carbs << n.fat << n.protein << n.water << n.chol
         << n.fibres << n.kcal << r[kDesc] << r[kEvent] << "" << r[kComment]
         << SkipWhenDeleted(r[kFlags]);
}

// DATE|TIME|DURATION|DESC|EVENT|DESC_EVENT|COMMENT|SKIP
void WriteExercise(LineWriter& line, const RecordView& r) {
    line << r[kDate] << r[kTime] << r[kData1] << r[kDesc] << EventOrEmpty(r[kEvent]) << ""
         << r[kComment] << SkipWhenDeleted(r[kFlags]);
}

// DATE|TIME|HBA|HBAC|ALBU|CHOL|LDL|HDL|TRI|CREAT|KET|GLUC_NUE|GLUC_PP|QUICK|INR|COMMENT|SKIP
void WriteKetones(LineWriter& line, const RecordView& r) {
    // Ketones in mg/dl, written in mmol/l.
    const std::string ket = ZeroPaddedDecimal(MmolFromMgdl(RoundHalfEven(D(r[kData1]))), 3, 1);
    line << r[kDate] << r[kTime];
    line.Empty(8) << ket;
    line.Empty(4) << r[kComment] << "";
}

// DATE|TIME|SYS|DIA|PULSE|MAP||EVENT|DESC_EVENT|COMMENT|SKIP (an unnamed column after MAP)
void WritePressure(LineWriter& line, const RecordView& r) {
    line << r[kDate] << r[kTime] << r[kData1] << Positive(r[kData2]) << Positive(r[kData3]) << ""
         << "" << EventOrEmpty(r[kEvent]) << "" << r[kComment] << "";
}

// DATE|WEIGHT|BODYFAT|COMMENT|SKIP
void WriteWeight(LineWriter& line, const RecordView& r) {
    // Grams, written in kilograms.
    const std::string weight = ZeroPaddedDecimal(D(r[kData1]) / 1000.0, 3, 1);
    line << r[kDate] << weight << Positive(r[kData2]) << r[kComment] << "";
}

// DATE|TIME|TYPE|RATE|PROFILE|TEMP|DESC|EVENT|SEVENT|COMMENT|SKIP|FLAGS
void WritePump(LineWriter& line, const RecordView& r, int datatypeCode) {
    const std::string_view flags = r[kFlags];
    std::string_view type, temp;
    if (datatypeCode != datatype::kPumpBolus) {
        type = "1", temp = r[kData2];
    } else if (!flags.empty()) {
        type = BolusType(flags);
        if (HasDelayedBolus(flags)) temp = r[kData3];
    }
    line << r[kDate] << r[kTime] << type << r[kData1] << "" << temp << r[kDesc]
         << EventOrEmpty(r[kEvent]) << "" << r[kComment] << SkipWhenDeleted(flags) << "";
}

// DATE|TIME|EVENT|TYPEOFEVENT|DEVICESERIALID|IMPORTID|COMMENT|SKIP
void WritePumpEvent(LineWriter& line, const RecordView& r, std::string_view meterId) {
    line << r[kDate] << r[kTime] << r[kData1] << r[kData2] << meterId << "" << r[kComment] << "";
}

// DATATYPE|DESC|DATA1|DATA2|DATA3
void WritePumpConfiguration(LineWriter& line, const RecordView& r) {
    line << r[kDatatype] << Upper(r[kDesc]) << r[kData1] << r[kData2] << r[kData3];
}

void WriteLine(LineWriter& line, int section, int datatypeCode, const RecordView& r,
               std::string_view meterId) {
    switch (section) {
        case kGlucoseSection:
            return WriteGlucose(line, r);
        case kInsulinSection:
            return WriteInsulin(line, r);
        case kIntakesSection:
            return WriteIntake(line, r);
        case kExerciseSection:
            return WriteExercise(line, r);
        case kLabSection:
            return WriteKetones(line, r);
        case kPressureSection:
            return WritePressure(line, r);
        case kWeightSection:
            return WriteWeight(line, r);
        case kPumpSection:
            return WritePump(line, r, datatypeCode);
        case kEventsSection:
            return WritePumpEvent(line, r, meterId);
        default:
            return WritePumpConfiguration(line, r);
    }
}

bool Included(int section, const RecordView& r) {
    switch (section) {
        case kGlucoseSection:
            return V(r[kGluc]) > 0 || V(r[kData1]) > 0;
        case kIntakesSection:
        case kPumpConfigurationSection:
            return !r[kData1].empty();
        case kPumpSection:
            return NotNegative(r[kData1]);
        default:
            return V(r[kData1]) > 0;
    }
}

// The day of a record's DATE; records come in runs of one day, so the last answer is kept.
class RecordDays {
  public:
    DateValue Of(std::string_view date) {
        if (date != lastDate_ || !known_) {
            lastDate_ = date;
            lastDay_ = RecordDateValue(date, "0000");
            known_ = true;
        }
        return lastDay_;
    }

  private:
    std::string_view lastDate_;  // into the block
    DateValue lastDay_ = 0;
    bool known_ = false;
};

}  // namespace

namespace {

// Progress every kProgressEvery lines of the transfer, each step told once.
class ProgressSteps {
  public:
    explicit ProgressSteps(RunFrame& frame) : frame_(frame) {}
    void UpTo(int lineNumber) {
        for (int i = (reported_ / kProgressEvery + 1) * kProgressEvery; i <= lineNumber;
             i += kProgressEvery) {
            frame_.Progress(i, 0, 0);
        }
        if (lineNumber > reported_) reported_ = lineNumber;
    }

  private:
    RunFrame& frame_;
    int reported_ = 0;
};

// The record lines of every section, gathered record by record, and the range of dates each
// covers.
class SectionsCollector {
  public:
    SectionsCollector(std::string_view usersFilter, std::string_view meterId,
                      DateValue exportMoment)
        : usersFilter_(usersFilter), meterId_(meterId) {
        for (SectionText& s : sections_) s.earliest = exportMoment;
    }

    // One record through its section's writer; `complete` reads the fields past the ones
    // split so far, for the records that need them.
    template <class Complete>
    void Write(const RecordView& r, Complete complete) {
        if (!usersFilter_.empty() && !PassesUserFilter(usersFilter_, r[kUser])) return;
        const int datatypeCode = V(r[kDatatype]);
        const int section = SectionOf(datatypeCode);
        if (section < 0 || !Included(section, r)) return;
        if (section == kIntakesSection) complete();

        SectionText& out = sections_[section];
        LineWriter line(out, out.NextNumber());
        WriteLine(line, section, datatypeCode, r, meterId_);
        line.Finish();
        if (kSections[section].hasDates) {
            const DateValue day = days_.Of(r[kDate]);
            // An impossible date would put 1969 into the range; it stays out of it.
            if (day != kInvalidDate) {
                if (day < out.earliest) out.earliest = day;
                if (day > out.latest) out.latest = day;
            }
        }
    }
    const std::array<SectionText, kSectionCount>& Sections() const { return sections_; }

  private:
    std::string_view usersFilter_;
    std::string_view meterId_;
    std::array<SectionText, kSectionCount> sections_;
    RecordDays days_;
};

// Where each field of the records stands in the field-name line in force: a record's
// `fields[1 ..]` are its items in that order (fields[0] stays "" for the names the line
// lacks). Fields 1 .. `common` are split for every record; PARSEINFO (read for intakes alone)
// and USER (read with a users filter alone) may stand further right, up to `all`.
struct FieldPlaces {
    std::array<int, kRecordFieldCount> positions{};
    std::vector<std::string_view> fields;
    int common = 0, all = 0;

    void Use(const RecordLayout& layout, bool withUsers) {
        common = all = 0;
        for (int f = 0; f < kRecordFieldCount; ++f) {
            positions[f] = layout.Position(kRecordFieldNames[f]);
            all = std::max(all, positions[f]);
            if (f != kParseInfo && (f != kUser || withUsers))
                common = std::max(common, positions[f]);
        }
        fields.assign(static_cast<std::size_t>(std::max<int>(all, field::kCount)) + 1,
                      std::string_view());
    }
    RecordView View() const { return RecordView{fields.data(), positions.data()}; }
};

// The record lines of the block's text, each split once and only as far as needed.
void CollectBlockRecords(const TransferBlock& transfer, bool withUsers, FieldPlaces& places,
                         SectionsCollector& sections, ProgressSteps& progress) {
    int part = 0;
    transfer.ForEachRecordLine([&](const TransferBlock::RecordLine& record) {
        progress.UpTo(record.lineNumber);
        if (record.part != part) {  // a new data part comes with its own field-name line
            part = record.part;
            places.Use(*record.layout, withUsers);
        }
        std::string_view* const items = places.fields.data() + 1;
        const int found = SplitLeadingItems(record.text, '|', items, places.common);
        sections.Write(places.View(), [&] {
            if (places.all > places.common) {
                SplitLeadingItems(ItemsAfter(record.text, items, places.common, found), '|',
                                  items + places.common, places.all - places.common);
            }
        });
    });
}

// The typed records, in the field order of the field-name line that ends the block; the
// first is line `firstLine` of the transfer.
void CollectTypedRecords(const ImportRecords& records, int firstLine, bool withUsers,
                         FieldPlaces& places, SectionsCollector& sections,
                         ProgressSteps& progress) {
    if (records.Empty()) return;
    places.Use(RecordLayout(kFieldNameLine), withUsers);
    for (std::size_t k = 0; k < records.Count(); ++k) {
        progress.UpTo(firstLine + static_cast<int>(k));
        for (int f = 0; f < field::kCount; ++f) places.fields[1 + f] = records.Field(k, f);
        sections.Write(places.View(), [] {});
    }
}

// The lines that close every section: which device, and when it was imported.
std::string IdentificationText(const TransferBlock& transfer, const std::string& meterId) {
    const std::string meterType = transfer.HeaderValue("METERTYPE");
    const std::string meterName = transfer.HeaderValue("METERNAME");
    const std::string timeOfImport = transfer.HeaderValue("TIMEOFIMPORT");
    std::string identification;
    if (!meterType.empty()) identification += "Import Type=" + meterType + std::string(kCrLf);
    if (!meterId.empty()) identification += "Import ID=" + meterId + std::string(kCrLf);
    if (!meterName.empty()) identification += "Import From=" + meterName + std::string(kCrLf);
    if (!timeOfImport.empty()) {
        identification += "Date of Import=" + Left(timeOfImport, 8) + std::string(kCrLf);
        identification += "Time of Import=" + Right(timeOfImport, 4) + std::string(kCrLf);
    }
    return identification;
}

void AppendSections(std::string& out, const std::array<SectionText, kSectionCount>& sections,
                    const std::string& identification) {
    size_t size = identification.size() * kSectionCount + 1024;
    for (const SectionText& s : sections) size += s.used + 128;
    out.reserve(size);
    for (int section = 0; section < kSectionCount; ++section) {
        const SectionText& s = sections[section];
        if (s.count == 0) continue;
        const SectionLayout& layout = kSections[section];
        if (section >= kIntakesSection) out += kCrLf;
        out += layout.name;
        out += kCrLf;
        out += layout.header;
        out += kCrLf;
        out.append(s.lines, 0, s.used);
        out += "Entries=" + IntegerText(s.count) + std::string(kCrLf);
        if (layout.hasDates) {
            out += "From=" + FormatDate(kRecordDateTemplate, s.earliest) + std::string(kCrLf);
            out += "Until=" + FormatDate(kRecordDateTemplate, s.latest) + std::string(kCrLf);
        }
        out += identification;
    }
}

// The time-difference notice; both importers of this program write "n/a".
void AppendTimeDifferenceNotice(std::string& out, const TransferBlock& transfer) {
    const std::string timeDifference = transfer.HeaderValue("METER_TIMEDIFFTOPC");
    if (Upper(timeDifference) == "N/A") return;
    out += kCrLf;
    out += "[ALARM]";
    out += kCrLf;
    out += "0=" + ReplaceAll(GetText(kTimeDifferenceNotice, timeDifference), "\r", "\\n") +
           "|1000|" + timeDifference;
}

void AppendMeterSettings(std::string& out, const TransferBlock& transfer) {
    std::string settings;
    for (std::string_view key : kSettingKeys) {
        const std::string value = transfer.HeaderValue(key);
        if (value.empty()) continue;
        if (key == "METER_DATETIME" && value.size() != 12) continue;
        settings += std::string(key) + "=" + value + std::string(kCrLf);
    }
    if (settings.empty()) return;
    out += kCrLf;
    out += "[METERSETTINGS]";
    out += kCrLf;
    out += settings;
}

}  // namespace

bool BuildHostImportText(std::string_view block, const ImportRecords& records,
                         std::string_view usersFilter, DateValue exportMoment, std::string& text,
                         RunFrame* frame) {
    if (block.empty()) return false;
    const TransferBlock transfer(block);
    if (!transfer.IsImportFormat()) return false;

    // The typed records are the lines after the block's text.
    const int lineCount = transfer.LineCount() + static_cast<int>(records.Count());
    RunFrame quiet;
    RunFrame& progressFrame = frame ? *frame : quiet;
    progressFrame.Progress(0, lineCount, 0);
    ProgressSteps progress(progressFrame);

    const std::string meterId = transfer.HeaderValue("METERID");
    SectionsCollector sections(usersFilter, meterId, exportMoment);
    FieldPlaces places;
    const bool withUsers = !usersFilter.empty();
    CollectBlockRecords(transfer, withUsers, places, sections, progress);
    CollectTypedRecords(records, transfer.LineCount() + 1, withUsers, places, sections, progress);
    progress.UpTo(lineCount);

    std::string out;
    AppendSections(out, sections.Sections(), IdentificationText(transfer, meterId));
    AppendTimeDifferenceNotice(out, transfer);
    AppendMeterSettings(out, transfer);
    text = std::move(out);
    return true;
}

}  // namespace vessilo
