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

std::string Tag(const ByteView& view, int offset) {
    std::string tag;
    for (int i = 0; i < 24; ++i) {
        char c = static_cast<char>(view.U8(offset + i));
        if (c == '\0') break;
        tag += c;
    }
    return tag;
}

std::string FlagColumns(uint16_t flags) {
    std::string text;
    if (flags & kFlagN) text += "N";
    if (flags & kFlagE) {
        if (!text.empty()) text += " ";
        text += "E";
    }
    text += "\t";
    if (flags & kFlagU) text += "U";
    text += "\t";
    if (flags & kFlagC) text += "C";
    text += "\t";
    if (flags & kFlagP) text += "P";
    text += "\t";
    return text;
}

std::string BasalDetails(const ByteView& v) {
    const int32_t rate = v.S32LE(20);
    const uint16_t duration = v.U16LE(24);
    const int percent = v.S16LE(26);
    if (duration == 0)
        return Format("Rate\t%01d.%02d\tType\t\tPercent\t\tDuration\t", rate / 100, rate % 100);
    const std::string time = DurationText(static_cast<int16_t>(duration));
    if (rate == 0)
        return Format("Rate\toff\tType\tFixed temp\tPercent\t\tDuration\t%s", time.c_str());
    if (percent != 0) {
        return Format("Rate\t%01d.%02d\tType\tPercent temp\tPercent\t%d%%\tDuration\t%s",
                      rate / 100, rate % 100, percent, time.c_str());
    }
    return Format("Rate\t%01d.%02d\tType\tFixed temp\tPercent\t\tDuration\t%s", rate / 100,
                  rate % 100, time.c_str());
}

std::string AlarmDetails(const ByteView& v) {
    const int alarmType = v.S16LE(28);
    return Format(
        "Alarm Date\t%d/%d/%d\tAlarm Time\t%02d:%02d:%02d\tDescription\t%s\t%d\tFile\t%d\tLine\t%d"
        "\tError Code\t%hu",
        v.U8(21), v.U8(20), v.S16LE(22), v.U8(26), v.U8(25), v.U8(24),
        AlarmDescription(alarmType).c_str(), alarmType, v.S16LE(30), v.S16LE(32), v.U16LE(34));
}

std::string GlucoseDetails(const ByteView& v) {
    const int reading = v.S16LE(24);
    const uint8_t flags = v.U8(74);
    const std::string tag1 = Tag(v, 26);
    const std::string tag2 = Tag(v, 50);
    std::string readingText;
    if (reading == -1) {
        readingText = "---";
    } else if (reading == -2) {
        readingText = "HIGH";
    } else if (reading == -3) {
        readingText = "LOW";
    } else {
        readingText = Format("%d", reading);
    }
    const char* bgFlags = (flags & 0x40)   ? "Other"
                          : (flags & 0x01) ? "Manual"
                          : (flags & 0x02) ? "Temp Error"
                                           : "";
    const char* inRange = (flags & 0x04) ? "Below Range" : (flags & 0x08) ? "Above Range" : "";
    const bool excluded =
        reading == -1 || (flags & 0x02) || (flags & 0x40) || tag1 == "Control" || tag2 == "Control";
    const bool noAverage = excluded || (flags & 0x10) || (flags & 0x20);
    return Format(
        "Reading\t%s\tBG Flags\t%s\tIn Range\t%s\tError Code\t%d\tStatistics\t%s\tAverages\t%s"
        "\tTag1\t%s\tTag2\t%s",
        readingText.c_str(), bgFlags, inRange, static_cast<int16_t>(v.U32LE(20) & 0xFFFF),
        excluded ? "N" : "Y", noAverage ? "N" : "Y", tag1.c_str(), tag2.c_str());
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

std::string CInsulinHistory::CalculationDetails(RecordNumber number) const {
    const HistoryRecord record(Slot(number));
    const Calculation c(record);
    const SuggestedBolus suggested = ComputeSuggestedBolus(record);
    const std::string total = InsulinText(suggested.hundredths);
    std::string text = Format("Suggested Bolus\t%s\t", total.c_str());
    if (c.carbs == -1) {
        text += "Meal\t\t";
    } else {
        text +=
            Format("Meal\t(%d / %d) = %s\t", c.carbs, c.ratio, InsulinText(c.mealBolus).c_str());
    }
    switch (suggested.kind) {
        case CorrectionKind::kNone:
            text += "Correction\t\t";
            break;
        case CorrectionKind::kFormula:
            text += Format("Correction\t(%d - %d) / %d = %s\t", c.glucose, c.target, c.factor,
                           InsulinText(c.correctionBolus).c_str());
            break;
        case CorrectionKind::kThreshold:
            text += Format("Correction\t%s (BG <= %d)\t", InsulinText(c.correctionBolus).c_str(),
                           c.correctAbove);
            break;
    }
    if (c.glucose == -1) {
        text += "Correction Insulin on Board\t\tMeal Insulin on Board\t\t";
    } else {
        text += Format("Correction Insulin on Board\t%s\t", InsulinText(c.correctionIob).c_str());
        text += Format("Meal Insulin on Board\t%s\t", InsulinText(c.mealIob).c_str());
    }
    text += Format("Total\t%s\t", total.c_str());
    text += Format("Correct\t%d\t", c.factor);
    text += c.glucose == -1 ? std::string("BG\t---\t") : Format("BG\t%d\t", c.glucose);
    text += Format("Target BG\t%d\t", c.target);
    text += Format("Correction Above\t%d\t", c.correctAbove);
    text += Format("Reverse Correction\t%s\t", c.reverse ? "On" : "Off");
    text += c.carbs == -1 ? std::string("IC Ratio\t\tCarbs\t")
                          : Format("IC Ratio\t%d\tCarbs\t%d", c.ratio, c.carbs);
    const std::string programmedCorrection =
        c.programmedCorrection ? InsulinText(c.programmedCorrection) : std::string();
    const std::string programmedMeal =
        c.programmedMeal ? InsulinText(c.programmedMeal) : std::string();
    text +=
        Format("\tProgrammed Correction\t%s\tProgrammed Meal\t%s\tSuggested Calculation Record\t%d",
               programmedCorrection.c_str(), programmedMeal.c_str(), Wrap32(number));
    return text;
}

std::string CInsulinHistory::FormatRecord(RecordNumber number) const {
    const uint8_t* bytes = nullptr;
    const int status = Read(number, &bytes);
    const int32_t n = Wrap32(number);
    if (status == kRecordOutOfRange) return std::string();
    if (status == kRecordEeprom) return Format("Error\tEEPROM\tHistory\t%d\n", n);
    if (status == kRecordCrc) return Format("Error\tCRC\tHistory\t%d\n", n);
    if (status != kRecordValid) return Format("Error\t\tHistory\t%d\n", n);

    const HistoryRecord record(bytes);
    const uint32_t type = record.Type();
    if (type == kTypeSuggCalc || (type & kHiddenBit)) return std::string();
    const ByteView& v = record.View();
    std::string line =
        Format("History\t%d\t%d/%d/%d\t%02d:%02d:%02d\t%ld\t%s\t", n, record.Month(), record.Day(),
               record.Year(), record.Hour(), record.Minute(), record.Second(),
               static_cast<long>(record.Elapsed()), HistoryTypeName(type));
    line += FlagColumns(record.Flags());
    switch (type) {
        case kTypeDeactivate:
        case kTypeSuspend:
        case kTypeActivate:
        case kTypeResume:
        case kTypeDownload:
        case kTypeOcclusion:
            break;
        case kTypeTimeAdj:
            line += Format("To\t%02d:%02d", v.U8(22), v.U8(21));
            break;
        case kTypeDateChange:
            line += Format("To\t%d/%d/%d", v.U8(21), v.U8(20), v.S16LE(22));
            break;
        case kTypeBolus: {
            const int immediate = v.S16LE(28);
            const int16_t extended = v.S16LE(24);
            line += Format("Volume\t%s\t", InsulinText(v.S32LE(20)).c_str());
            line += Format("Immediate Duration\t%s\t",
                           immediate > 0 ? Format("%d", immediate).c_str() : "");
            line += Format("Extended Duration\t%s\t",
                           extended > 0 ? DurationText(extended).c_str() : "");
            const RecordNumber calculation = FindCalculation(number, record);
            if (calculation != -1) line += CalculationDetails(calculation);
            break;
        }
        case kTypeBasal:
            line += BasalDetails(v);
            break;
        case kTypeRemoteHaz:
        case kTypeAlarm:
            line += AlarmDetails(v);
            break;
        case kTypeBg:
            line += GlucoseDetails(v);
            break;
        case kTypeCarb:
            line += Format("Carbs\t%d\tIsPreset\t%s", v.S16LE(20), v.U8(22) ? "Y" : "N");
            break;
        case kTypeTermBolus:
            line += Format("Time Remaining\t%d\tVolume Remaining\t%d", v.S16LE(24), v.S32LE(20));
            break;
        case kTypeTermBasal:
            line += Format("Time Remaining\t%d", v.S16LE(20));
            break;
        default:
            std::fprintf(stderr, "No record-specific history field output: %s\n",
                         HistoryTypeName(type));
            break;
    }
    line += "\n";
    return line;
}

}  // namespace zevhist
