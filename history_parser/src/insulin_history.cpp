#include "history_parser/src/insulin_history.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "history_parser/src/alarm_types.h"
#include "history_parser/src/log_ids.h"
#include "history_parser/src/text_format.h"

namespace zevhist {
namespace {

// Suggested-calculation record fields.
struct Calculation {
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
void AppendTag(std::string& out, const ByteView& view, int offset) {
    for (int i = 0; i < 24; ++i) {
        const char c = static_cast<char>(view.U8(offset + i));
        if (c == '\0') break;
        out += c;
    }
}

bool TagIsControl(const ByteView& view, int offset) {
    static const char kControl[] = "Control";
    for (int i = 0; i < 8; ++i) {
        if (view.U8(offset + i) != static_cast<uint8_t>(kControl[i])) return false;
    }
    return true;
}

void AppendFlagColumns(std::string& out, uint16_t flags) {
    if (flags & kFlagN) out += 'N';
    if (flags & kFlagE) out += (flags & kFlagN) ? " E" : "E";
    out += '\t';
    if (flags & kFlagU) out += 'U';
    out += '\t';
    if (flags & kFlagC) out += 'C';
    out += '\t';
    if (flags & kFlagP) out += 'P';
    out += '\t';
}

// "hh:mm:ss"
void AppendTime(std::string& out, int hour, int minute, int second) {
    AppendTwoDigits(out, hour);
    out += ':';
    AppendTwoDigits(out, minute);
    out += ':';
    AppendTwoDigits(out, second);
}

// "month/day/year"
void AppendDate(std::string& out, int month, int day, int year) {
    AppendInt(out, month);
    out += '/';
    AppendInt(out, day);
    out += '/';
    AppendInt(out, year);
}

// "%01d.%02d" of the rate's truncated quotient and remainder (no case for negatives).
void AppendRate(std::string& out, int32_t rate) {
    AppendInt(out, rate / 100);
    out += '.';
    AppendTwoDigits(out, rate % 100);
}

void AppendBasalDetails(std::string& out, const ByteView& v) {
    const int32_t rate = v.S32LE(20);
    const uint16_t duration = v.U16LE(24);
    const int percent = v.S16LE(26);
    if (duration == 0) {
        out += "Rate\t";
        AppendRate(out, rate);
        out += "\tType\t\tPercent\t\tDuration\t";
        return;
    }
    if (rate == 0) {
        out += "Rate\toff\tType\tFixed temp\tPercent\t\tDuration\t";
    } else {
        out += "Rate\t";
        AppendRate(out, rate);
        if (percent != 0) {
            out += "\tType\tPercent temp\tPercent\t";
            AppendInt(out, percent);
            out += "%\tDuration\t";
        } else {
            out += "\tType\tFixed temp\tPercent\t\tDuration\t";
        }
    }
    AppendDuration(out, static_cast<int16_t>(duration));
}

void AppendAlarmDetails(std::string& out, const ByteView& v) {
    const int alarmType = v.S16LE(28);
    out += "Alarm Date\t";
    AppendDate(out, v.U8(21), v.U8(20), v.S16LE(22));
    out += "\tAlarm Time\t";
    AppendTime(out, v.U8(26), v.U8(25), v.U8(24));
    out += "\tDescription\t";
    AppendAlarmDescription(out, alarmType);
    out += '\t';
    AppendInt(out, alarmType);
    out += "\tFile\t";
    AppendInt(out, v.S16LE(30));
    out += "\tLine\t";
    AppendInt(out, v.S16LE(32));
    out += "\tError Code\t";
    AppendInt(out, v.U16LE(34));
}

void AppendGlucoseDetails(std::string& out, const ByteView& v) {
    const int reading = v.S16LE(24);
    const uint8_t flags = v.U8(74);
    out += "Reading\t";
    if (reading == -1) {
        out += "---";
    } else if (reading == -2) {
        out += "HIGH";
    } else if (reading == -3) {
        out += "LOW";
    } else {
        AppendInt(out, reading);
    }
    out += "\tBG Flags\t";
    out += (flags & 0x40)   ? "Other"
           : (flags & 0x01) ? "Manual"
           : (flags & 0x02) ? "Temp Error"
                            : "";
    out += "\tIn Range\t";
    out += (flags & 0x04) ? "Below Range" : (flags & 0x08) ? "Above Range" : "";
    const bool excluded = reading == -1 || (flags & 0x02) || (flags & 0x40) ||
                          TagIsControl(v, 26) || TagIsControl(v, 50);
    const bool noAverage = excluded || (flags & 0x10) || (flags & 0x20);
    out += "\tError Code\t";
    AppendInt(out, static_cast<int16_t>(v.U32LE(20) & 0xFFFF));
    out += excluded ? "\tStatistics\tN" : "\tStatistics\tY";
    out += noAverage ? "\tAverages\tN" : "\tAverages\tY";
    out += "\tTag1\t";
    AppendTag(out, v, 26);
    out += "\tTag2\t";
    AppendTag(out, v, 50);
}

}  // namespace

SuggestedBolus ComputeSuggestedBolus(const HistoryRecord& record) {
    const Calculation c(record);
    SuggestedBolus result;
    const int64_t meal = c.mealBolus, corr = c.correctionBolus, ciob = c.correctionIob,
                  miob = c.mealIob;
    if (c.glucose == -1) {
        result.kind = CorrectionKind::kNone;
        result.hundredths = meal;
    } else {
        const bool formula =
            c.glucose > c.correctAbove || (c.carbs != -1 && c.reverse && c.glucose < c.target);
        result.kind = formula ? CorrectionKind::kFormula : CorrectionKind::kThreshold;
        if (c.glucose > c.correctAbove) {
            result.hundredths = meal - ciob + std::max<int64_t>(corr - miob, 0);
        } else if (c.glucose >= c.target || (c.carbs != -1 && !c.reverse)) {
            result.hundredths = meal - ciob;
        } else {
            result.hundredths = corr + meal - ciob;
        }
    }
    if (result.hundredths < 0) result.hundredths = 0;
    return result;
}

CInsulinHistory::CInsulinHistory() : BaseLog(kLogHist, kHistoryCapacity, kHistoryRecordSize) {}

void CInsulinHistory::Decode(int slot, const ByteView& payload) {
    uint8_t* record = MutableSlot(slot);
    std::memset(record, 0, kHistoryRecordSize);
    const uint32_t type = payload.U32LE(12);
    const int copy = std::min(payload.Length(), HistoryLayoutSize(type));
    if (copy > 0) std::memcpy(record, payload.Data(), static_cast<size_t>(copy));
    if (IsUndecodedHistoryType(type)) {
        std::fprintf(
            stderr, "Unknown history record type at index %d: 0x%08lX (elapsed: 0x%08lX)\n", slot,
            static_cast<unsigned long>(type), static_cast<unsigned long>(payload.U32LE(8)));
    }
}

RecordNumber CInsulinHistory::FindCalculation(RecordNumber bolus,
                                              const HistoryRecord& record) const {
    const int distance = record.View().S16LE(26);
    if (distance == 0) return -1;
    const RecordNumber s = bolus - distance;
    if (s < First()) return -1;
    const uint8_t* bytes = nullptr;
    if (Read(s, &bytes) != kRecordValid) return -1;
    if (HistoryRecord(bytes).Type() != kTypeSuggCalc) return -1;
    return s;
}

void CInsulinHistory::AppendCalculationDetails(std::string& out, RecordNumber number) const {
    const HistoryRecord record(Slot(number));
    const Calculation c(record);
    const SuggestedBolus suggested = ComputeSuggestedBolus(record);
    out += "Suggested Bolus\t";
    AppendInsulin(out, suggested.hundredths);
    if (c.carbs == -1) {
        out += "\tMeal\t\t";
    } else {
        out += "\tMeal\t(";
        AppendInt(out, c.carbs);
        out += " / ";
        AppendInt(out, c.ratio);
        out += ") = ";
        AppendInsulin(out, c.mealBolus);
        out += '\t';
    }
    switch (suggested.kind) {
        case CorrectionKind::kNone:
            out += "Correction\t\t";
            break;
        case CorrectionKind::kFormula:
            out += "Correction\t(";
            AppendInt(out, c.glucose);
            out += " - ";
            AppendInt(out, c.target);
            out += ") / ";
            AppendInt(out, c.factor);
            out += " = ";
            AppendInsulin(out, c.correctionBolus);
            out += '\t';
            break;
        case CorrectionKind::kThreshold:
            out += "Correction\t";
            AppendInsulin(out, c.correctionBolus);
            out += " (BG <= ";
            AppendInt(out, c.correctAbove);
            out += ")\t";
            break;
    }
    if (c.glucose == -1) {
        out += "Correction Insulin on Board\t\tMeal Insulin on Board\t\t";
    } else {
        out += "Correction Insulin on Board\t";
        AppendInsulin(out, c.correctionIob);
        out += "\tMeal Insulin on Board\t";
        AppendInsulin(out, c.mealIob);
        out += '\t';
    }
    out += "Total\t";
    AppendInsulin(out, suggested.hundredths);
    out += "\tCorrect\t";
    AppendInt(out, c.factor);
    if (c.glucose == -1) {
        out += "\tBG\t---\t";
    } else {
        out += "\tBG\t";
        AppendInt(out, c.glucose);
        out += '\t';
    }
    out += "Target BG\t";
    AppendInt(out, c.target);
    out += "\tCorrection Above\t";
    AppendInt(out, c.correctAbove);
    out += c.reverse ? "\tReverse Correction\tOn\t" : "\tReverse Correction\tOff\t";
    if (c.carbs == -1) {
        out += "IC Ratio\t\tCarbs\t";
    } else {
        out += "IC Ratio\t";
        AppendInt(out, c.ratio);
        out += "\tCarbs\t";
        AppendInt(out, c.carbs);
    }
    out += "\tProgrammed Correction\t";
    if (c.programmedCorrection) AppendInsulin(out, c.programmedCorrection);
    out += "\tProgrammed Meal\t";
    if (c.programmedMeal) AppendInsulin(out, c.programmedMeal);
    out += "\tSuggested Calculation Record\t";
    AppendInt(out, Wrap32(number));
}

void CInsulinHistory::AppendRecord(std::string& line, RecordNumber number) const {
    const uint8_t* bytes = nullptr;
    const int status = Read(number, &bytes);
    if (status == kRecordOutOfRange) return;
    if (status != kRecordValid) {
        AppendStatusLine(line, status, "History", number);
        return;
    }

    const HistoryRecord record(bytes);
    const uint32_t type = record.Type();
    if (type == kTypeSuggCalc || (type & kHiddenBit)) return;
    const ByteView& v = record.View();
    line += "History\t";
    AppendInt(line, Wrap32(number));
    line += '\t';
    AppendDate(line, record.Month(), record.Day(), record.Year());
    line += '\t';
    AppendTime(line, record.Hour(), record.Minute(), record.Second());
    line += '\t';
    AppendInt(line, record.Elapsed());
    line += '\t';
    line += HistoryTypeName(type);
    line += '\t';
    AppendFlagColumns(line, record.Flags());
    switch (type) {
        case kTypeDeactivate:
        case kTypeSuspend:
        case kTypeActivate:
        case kTypeResume:
        case kTypeDownload:
        case kTypeOcclusion:
            break;
        case kTypeTimeAdj:
            line += "To\t";
            AppendTwoDigits(line, v.U8(22));
            line += ':';
            AppendTwoDigits(line, v.U8(21));
            break;
        case kTypeDateChange:
            line += "To\t";
            AppendDate(line, v.U8(21), v.U8(20), v.S16LE(22));
            break;
        case kTypeBolus: {
            const int immediate = v.S16LE(28);
            const int16_t extended = v.S16LE(24);
            line += "Volume\t";
            AppendInsulin(line, v.S32LE(20));
            line += "\tImmediate Duration\t";
            if (immediate > 0) AppendInt(line, immediate);
            line += "\tExtended Duration\t";
            if (extended > 0) AppendDuration(line, extended);
            line += '\t';
            const RecordNumber calculation = FindCalculation(number, record);
            if (calculation != -1) AppendCalculationDetails(line, calculation);
            break;
        }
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
            line += "Carbs\t";
            AppendInt(line, v.S16LE(20));
            line += v.U8(22) ? "\tIsPreset\tY" : "\tIsPreset\tN";
            break;
        case kTypeTermBolus:
            line += "Time Remaining\t";
            AppendInt(line, v.S16LE(24));
            line += "\tVolume Remaining\t";
            AppendInt(line, v.S32LE(20));
            break;
        case kTypeTermBasal:
            line += "Time Remaining\t";
            AppendInt(line, v.S16LE(20));
            break;
        default:
            std::fprintf(stderr, "No record-specific history field output: %s\n",
                         HistoryTypeName(type));
            break;
    }
    line += '\n';
}

}  // namespace zevhist
