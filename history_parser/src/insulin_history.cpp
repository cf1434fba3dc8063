/*
 * Stores raw history payloads in fixed-size slots and turns each stored record into one
 * tab-separated text line. Decode copies as many bytes as the type's layout allows and zero-fills
 * the rest of the slot. AppendRecord reads a record, skips suggested-calculation and hidden
 * records, writes the common stamp and flag columns, then a tail chosen by type. A bolus finds its
 * suggested-calculation record by a stored backward distance, and ComputeSuggestedBolus recombines
 * that record's fields into the suggested total. That total appears both as the suggestion and as
 * the line's Total.
 */
#include "history_parser/src/insulin_history.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "history_parser/src/alarm_types.h"
#include "history_parser/src/line_writer.h"
#include "history_parser/src/log_ids.h"

namespace vessilo::history {
namespace {

// Suggested-calculation record fields.
struct Calculation {
    // Fields are read at fixed offsets 28 to 62 of the record; the 32-bit amounts are hundredths
    // of a unit, as printed by Insulin, and -1 in glucose or carbs means no value was entered.
    explicit Calculation(const HistoryRecord& r)
        : programmedCorrection(r.View().S32LE(28)),
          programmedMeal(r.View().S32LE(32)),
          correctionBolus(r.View().S32LE(36)),
          mealBolus(r.View().S32LE(40)),
          correctionIob(r.View().S32LE(44)),
          mealIob(r.View().S32LE(48)),
          factor(r.View().S16LE(52)),
          glucose(r.View().S16LE(54)),
          target(r.View().S16LE(56)),
          correctAbove(r.View().S16LE(58)),
          carbs(r.View().S16LE(60)),
          ratio(r.View().S16LE(62)),
          reverse((r.Flags() & kFlagReverseCorrection) != 0) {}
    int32_t programmedCorrection, programmedMeal, correctionBolus, mealBolus, correctionIob,
        mealIob;
    int factor, glucose, target, correctAbove, carbs, ratio;
    bool reverse;
};

// A tag: its characters up to the first NUL, at most 24.
void AppendTag(LineWriter& out, const ByteView& view, int offset) {
    // An offset at or past the end writes nothing, so the column stays empty.
    if (offset >= view.Length()) return;
    const char* tag = reinterpret_cast<const char*>(view.Data() + offset);
    // The tag is cut at 24 bytes or at the record's end, whichever comes first, so an unterminated
    // tag never reads beyond the view.
    const size_t room = std::min(24, view.Length() - offset);
    const void* nul = std::memchr(tag, '\0', room);
    // DeviceText turns any TAB, CR or LF inside the tag into a blank, so the tag cannot shift the
    // later columns.
    out.DeviceText(std::string_view(
        tag, nul ? static_cast<size_t>(static_cast<const char*>(nul) - tag) : room));
}

// Eight bytes are compared, "Control" plus its terminating NUL, so a tag that only begins with
// "Control" does not match.
bool TagIsControl(const ByteView& view, int offset) {
    static const char kControl[] = "Control";
    for (int i = 0; i < 8; ++i) {
        if (view.U8(offset + i) != static_cast<uint8_t>(kControl[i])) return false;
    }
    return true;
}

// Four TABs are written whatever the flags, so the columns after them stay in place; N and E share
// the first column, with a blank between them when both are set.
void AppendFlagColumns(LineWriter& out, uint16_t flags) {
    if (flags & kFlagN) out.Char('N');
    if (flags & kFlagE) {
        if (flags & kFlagN) out.Char(' ');
        out.Char('E');
    }
    out.Char('\t');
    if (flags & kFlagU) out.Char('U');
    out.Char('\t');
    if (flags & kFlagC) out.Char('C');
    out.Char('\t');
    if (flags & kFlagP) out.Char('P');
    out.Char('\t');
}

// "%01d.%02d" of the rate's truncated quotient and remainder (no case for negatives).
void AppendRate(LineWriter& out, int32_t rate) {
    // 125 gives "1.25" and 5 gives "0.05", because TwoDigits pads the remainder.
    out.Int(rate / 100);
    out.Char('.');
    out.TwoDigits(rate % 100);
}

// Rate is in hundredths at offset 20, duration in minutes at 24 and percent at 26.
void AppendBasalDetails(LineWriter& out, const ByteView& v) {
    const int32_t rate = v.S32LE(20);
    const uint16_t duration = v.U16LE(24);
    const int percent = v.S16LE(26);
    // With no duration, only the rate is shown and the type, percent and duration columns are left
    // empty.
    if (duration == 0) {
        out.Text("Rate\t");
        AppendRate(out, rate);
        out.Text("\tType\t\tPercent\t\tDuration\t");
        return;
    }
    // A zero rate with a duration is shown as "off" and as a fixed temporary rate.
    if (rate == 0) {
        out.Text("Rate\toff\tType\tFixed temp\tPercent\t\tDuration\t");
    } else {
        out.Text("Rate\t");
        AppendRate(out, rate);
        // A nonzero percent marks a percent temporary rate, and the percent column is filled.
        if (percent != 0) {
            out.Text("\tType\tPercent temp\tPercent\t");
            out.Int(percent);
            out.Text("%\tDuration\t");
        } else {
            out.Text("\tType\tFixed temp\tPercent\t\tDuration\t");
        }
    }
    // The duration is shown as hours and minutes, so 90 gives "01:30".
    out.Duration(static_cast<int16_t>(duration));
}

// Date bytes are day at 20, month at 21 and year at 22; clock bytes are second at 24, minute at 25
// and hour at 26. The alarm type's description is followed by its number.
void AppendAlarmDetails(LineWriter& out, const ByteView& v) {
    const int alarmType = v.S16LE(28);
    out.Text("Alarm Date\t");
    out.Date(v.U8(21), v.U8(20), v.S16LE(22));
    out.Text("\tAlarm Time\t");
    out.Clock(v.U8(26), v.U8(25), v.U8(24));
    out.Text("\tDescription\t");
    AppendAlarmDescription(out, alarmType);
    out.Char('\t');
    out.Int(alarmType);
    out.Text("\tFile\t");
    out.Int(v.S16LE(30));
    out.Text("\tLine\t");
    out.Int(v.S16LE(32));
    out.Text("\tError Code\t");
    out.Int(v.U16LE(34));
}

void AppendGlucoseDetails(LineWriter& out, const ByteView& v) {
    const int reading = v.S16LE(24);
    const uint8_t flags = v.U8(74);
    out.Text("Reading\t");
    // Negative readings are markers: -1 is no reading, -2 is HIGH and -3 is LOW.
    if (reading == -1) {
        out.Text("---");
    } else if (reading == -2) {
        out.Text("HIGH");
    } else if (reading == -3) {
        out.Text("LOW");
    } else {
        out.Int(reading);
    }
    out.Text("\tBG Flags\t");
    // Only the first matching source bit is shown, checked in the order 0x40, 0x01, 0x02; the
    // range bits 0x04 and 0x08 work the same way.
    if (flags & 0x40) {
        out.Text("Other");
    } else if (flags & 0x01) {
        out.Text("Manual");
    } else if (flags & 0x02) {
        out.Text("Temp Error");
    }
    out.Text("\tIn Range\t");
    if (flags & 0x04) {
        out.Text("Below Range");
    } else if (flags & 0x08) {
        out.Text("Above Range");
    }
    // A record is left out of statistics when it has no reading, has flag 0x02 or 0x40 set, or
    // either tag is the control tag. Averages also leave out records with flag 0x10 or 0x20.
    const bool excluded = reading == -1 || (flags & 0x02) || (flags & 0x40) ||
                          TagIsControl(v, 26) || TagIsControl(v, 50);
    const bool noAverage = excluded || (flags & 0x10) || (flags & 0x20);
    out.Text("\tError Code\t");
    // The error code is the low 16 bits of the word at 20, read as a signed value.
    out.Int(static_cast<int16_t>(v.U32LE(20) & 0xFFFF));
    out.Text(excluded ? "\tStatistics\tN" : "\tStatistics\tY");
    out.Text(noAverage ? "\tAverages\tN" : "\tAverages\tY");
    out.Text("\tTag1\t");
    AppendTag(out, v, 26);
    out.Text("\tTag2\t");
    AppendTag(out, v, 50);
}

// The settings a bolus calculation used, after its total: correction factor, glucose, target,
// ratio and what was programmed.
void AppendCalculationSettings(LineWriter& out, const Calculation& c) {
    out.Text("\tCorrect\t");
    out.Int(c.factor);
    // With no glucose entered, the BG column shows "---".
    if (c.glucose == -1) {
        out.Text("\tBG\t---\t");
    } else {
        out.Text("\tBG\t");
        out.Int(c.glucose);
        out.Char('\t');
    }
    out.Text("Target BG\t");
    out.Int(c.target);
    out.Text("\tCorrection Above\t");
    out.Int(c.correctAbove);
    if (c.reverse) {
        out.Text("\tReverse Correction\tOn\t");
    } else {
        out.Text("\tReverse Correction\tOff\t");
    }
    // With no carbs entered, the ratio and carbs columns stay empty.
    if (c.carbs == -1) {
        out.Text("IC Ratio\t\tCarbs\t");
    } else {
        out.Text("IC Ratio\t");
        out.Int(c.ratio);
        out.Text("\tCarbs\t");
        out.Int(c.carbs);
    }
    out.Text("\tProgrammed Correction\t");
    // A zero programmed amount leaves its column empty rather than printing "0.00".
    if (c.programmedCorrection) out.Insulin(c.programmedCorrection);
    out.Text("\tProgrammed Meal\t");
    if (c.programmedMeal) out.Insulin(c.programmedMeal);
}

}  // namespace

SuggestedBolus ComputeSuggestedBolus(const HistoryRecord& record) {
    const Calculation c(record);
    SuggestedBolus result;
    // The amounts are widened to 64 bits so their sums and differences cannot overflow 32-bit
    // arithmetic.
    const int64_t meal = c.mealBolus, corr = c.correctionBolus, ciob = c.correctionIob,
                  miob = c.mealIob;
    // With no glucose there is no correction: the suggestion is the meal bolus alone, and insulin
    // on board is not subtracted.
    if (c.glucose == -1) {
        result.kind = CorrectionKind::kNone;
        result.hundredths = meal;
    } else {
        // The formula form is shown above the correct-above level, or for a reverse correction
        // below target when carbs were entered; otherwise the threshold form is shown.
        const bool formula =
            c.glucose > c.correctAbove || (c.carbs != -1 && c.reverse && c.glucose < c.target);
        result.kind = formula ? CorrectionKind::kFormula : CorrectionKind::kThreshold;
        if (c.glucose > c.correctAbove) {
            // Example: meal 300, correction 200, correction IOB 50 and meal IOB 80 give 300 - 50 +
            // max(120, 0) = 370, which is 3.70.
            result.hundredths = meal - ciob + std::max<int64_t>(corr - miob, 0);
        } else if (c.glucose >= c.target || (c.carbs != -1 && !c.reverse)) {
            result.hundredths = meal - ciob;
        } else {
            // Below target, with reverse correction on or no carbs entered, the correction bolus
            // is added as stored.
            result.hundredths = corr + meal - ciob;
        }
    }
    // The suggestion never goes below zero: meal 0 with correction IOB 50 gives 0.
    if (result.hundredths < 0) result.hundredths = 0;
    return result;
}

// The base class gets the log's id, its capacity in records and the fixed slot size.
InsulinHistory::InsulinHistory() : BaseLog(kLogHist, kHistoryCapacity, kHistoryRecordSize) {}

void InsulinHistory::Decode(int slot, const ByteView& payload) {
    uint8_t* record = MutableSlot(slot);
    // The type word sits at offset 12 of the payload and chooses how many bytes are kept.
    const uint32_t type = payload.U32LE(12);
    const HistoryLayout layout = HistoryLayoutOf(type);
    // The copy is bounded by both the payload's length and the layout's size, and is never
    // negative.
    const int copy = std::max(0, std::min(payload.Length(), layout.size));
    if (copy > 0) std::memcpy(record, payload.Data(), static_cast<size_t>(copy));
    // The rest of the slot is zeroed, so fields past a short payload read as zero instead of as
    // data left from an earlier record.
    std::memset(record + copy, 0, static_cast<size_t>(kHistoryRecordSize - copy));
    // An undecoded record is still stored; it is only reported, with its slot, type and the
    // elapsed word at offset 8.
    if (!layout.decoded) {
        std::fprintf(
            stderr, "Unknown history record type at index %d: 0x%08lX (elapsed: 0x%08lX)\n", slot,
            static_cast<unsigned long>(type), static_cast<unsigned long>(payload.U32LE(8)));
    }
}

RecordNumber InsulinHistory::FindCalculation(RecordNumber bolus,
                                             const HistoryRecord& record) const {
    // The field at 26 holds how many records back the bolus's calculation lies.
    const int distance = record.View().S16LE(26);
    if (distance == 0) return -1;
    // Example: bolus 1000 with distance 3 looks at record 997.
    const RecordNumber s = bolus - distance;
    // A record older than the first one kept can no longer be read.
    if (s < First()) return -1;
    const uint8_t* bytes = nullptr;
    if (Read(s, &bytes) != kRecordValid) return -1;
    // Only a suggested-calculation record counts, so a distance that lands on another type gives
    // -1.
    if (HistoryRecord(bytes).Type() != kTypeSuggCalc) return -1;
    return s;
}

void InsulinHistory::AppendCalculationDetails(LineWriter& out, RecordNumber number) const {
    // The slot is read without a status check, because FindCalculation has already checked this
    // record.
    const HistoryRecord record(Slot(number));
    const Calculation c(record);
    const SuggestedBolus suggested = ComputeSuggestedBolus(record);
    out.Text("Suggested Bolus\t");
    out.Insulin(suggested.hundredths);
    // With no carbs entered, the meal column stays empty; otherwise it shows carbs divided by
    // ratio and the meal bolus.
    if (c.carbs == -1) {
        out.Text("\tMeal\t\t");
    } else {
        out.Text("\tMeal\t(");
        out.Int(c.carbs);
        out.Text(" / ");
        out.Int(c.ratio);
        out.Text(") = ");
        out.Insulin(c.mealBolus);
        out.Char('\t');
    }
    // The kind chosen in ComputeSuggestedBolus decides how the correction column is written:
    // empty, as the glucose formula, or as the stored amount with its threshold.
    switch (suggested.kind) {
        case CorrectionKind::kNone:
            out.Text("Correction\t\t");
            break;
        case CorrectionKind::kFormula:
            out.Text("Correction\t(");
            out.Int(c.glucose);
            out.Text(" - ");
            out.Int(c.target);
            out.Text(") / ");
            out.Int(c.factor);
            out.Text(" = ");
            out.Insulin(c.correctionBolus);
            out.Char('\t');
            break;
        case CorrectionKind::kThreshold:
            out.Text("Correction\t");
            out.Insulin(c.correctionBolus);
            out.Text(" (BG <= ");
            out.Int(c.correctAbove);
            out.Text(")\t");
            break;
    }
    // Insulin on board is shown only when glucose was entered, which matches its use in the sum.
    if (c.glucose == -1) {
        out.Text("Correction Insulin on Board\t\tMeal Insulin on Board\t\t");
    } else {
        out.Text("Correction Insulin on Board\t");
        out.Insulin(c.correctionIob);
        out.Text("\tMeal Insulin on Board\t");
        out.Insulin(c.mealIob);
        out.Char('\t');
    }
    out.Text("Total\t");
    out.Insulin(suggested.hundredths);
    AppendCalculationSettings(out, c);
    out.Text("\tSuggested Calculation Record\t");
    // The calculation's own record number is written last, wrapped to 32 bits like the record
    // stamp.
    out.Int(Wrap32(number));
}

// A bolus's volume and durations, then the calculation that suggested it, where there is one.
void InsulinHistory::AppendBolusDetails(LineWriter& line, RecordNumber number,
                                        const HistoryRecord& record) const {
    // Volume is in hundredths at offset 20, extended duration in minutes at 24 and immediate
    // duration at 28.
    const ByteView& v = record.View();
    const int immediate = v.S16LE(28);
    const int16_t extended = v.S16LE(24);
    line.Text("Volume\t");
    line.Insulin(v.S32LE(20));
    line.Text("\tImmediate Duration\t");
    // Zero or negative durations leave their columns empty.
    if (immediate > 0) line.Int(immediate);
    line.Text("\tExtended Duration\t");
    if (extended > 0) line.Duration(extended);
    line.Char('\t');
    const RecordNumber calculation = FindCalculation(number, record);
    // Without a calculation, the line ends after the duration columns.
    if (calculation != -1) AppendCalculationDetails(line, calculation);
}

void InsulinHistory::AppendRecord(std::string& out, RecordNumber number) const {
    const uint8_t* bytes = nullptr;
    const int status = Read(number, &bytes);
    // A record out of range adds nothing to the output.
    if (status == kRecordOutOfRange) return;
    if (status != kRecordValid) {
        // Any other failed read gives a status line in place of the record.
        AppendStatusLine(out, status, "History", number);
        return;
    }

    const HistoryRecord record(bytes);
    const uint32_t type = record.Type();
    // A suggested-calculation record is shown only inside its bolus's line, and hidden records are
    // never shown.
    if (type == kTypeSuggCalc || (type & kHiddenBit)) return;
    const ByteView& v = record.View();
    LineWriter line(out);
    line.Text("History\t");
    line.RecordStamp(Wrap32(number), record.Month(), record.Day(), record.Year(), record.Hour(),
                     record.Minute(), record.Second(), record.Elapsed());
    line.Text(HistoryTypeText(type));
    line.Char('\t');
    AppendFlagColumns(line, record.Flags());
    // The types in the first group have nothing after the flag columns.
    switch (type) {
        case kTypeDeactivate:
        case kTypeSuspend:
        case kTypeActivate:
        case kTypeResume:
        case kTypeDownload:
        case kTypeOcclusion:
            break;
        case kTypeTimeAdj:
            line.Text("To\t");
            // The new time is hour at 22 and minute at 21.
            line.TwoDigits(v.U8(22));
            line.Char(':');
            line.TwoDigits(v.U8(21));
            break;
        case kTypeDateChange:
            line.Text("To\t");
            line.Date(v.U8(21), v.U8(20), v.S16LE(22));
            break;
        case kTypeBolus:
            AppendBolusDetails(line, number, record);
            break;
        case kTypeBasal:
            AppendBasalDetails(line, v);
            break;
        case kTypeRemoteHaz:
        case kTypeAlarm:
            AppendAlarmDetails(line, v);
            break;
        case kTypeBg:
            AppendGlucoseDetails(line, v);
            break;
        case kTypeCarb:
            line.Text("Carbs\t");
            line.Int(v.S16LE(20));
            line.Text(v.U8(22) ? "\tIsPreset\tY" : "\tIsPreset\tN");
            break;
        case kTypeTermBolus:
            line.Text("Time Remaining\t");
            line.Int(v.S16LE(24));
            line.Text("\tVolume Remaining\t");
            line.Int(v.S32LE(20));
            break;
        case kTypeTermBasal:
            line.Text("Time Remaining\t");
            line.Int(v.S16LE(20));
            break;
        // A type without a case is reported, but its line is still ended and appended.
        default:
            std::fprintf(stderr, "No record-specific history field output: %s\n",
                         HistoryTypeName(type));
            break;
    }
    line.Char('\n');
    // Finish moves the buffered text into out, so nothing reaches out until this call.
    line.Finish();
}

}  // namespace vessilo::history
