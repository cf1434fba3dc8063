// The daily insulin summary: basal delivered between rate changes, boluses, and the share
// of each.

#include <cstdio>

#include "history_parser/src/alarm_types.h"
#include "history_parser/src/day_iteration.h"
#include "history_parser/src/line_writer.h"

namespace vessilo::history {
namespace {

constexpr int kAlarmExpWarningType = kAlarmExpWarning;
// Totals beyond this (hundredths of a unit) cannot come from a real pump; clamping keeps the
// arithmetic below from overflowing on a corrupt file.
constexpr int64_t kTotalLimit = int64_t{1} << 50;

int64_t Clamp(__int128 value) {
    if (value > kTotalLimit) return kTotalLimit;
    if (value < -kTotalLimit) return -kTotalLimit;
    return static_cast<int64_t>(value);
}

struct Totals {
    __int128 basalSum = 0;  // rate x seconds
    int64_t bolusTotal = 0;
    bool basalUnconfirmed = false;
    bool bolusUnconfirmed = false;
    bool basalInProgress = false;
    bool bolusInProgress = false;
    bool remoteAlarm = false;
    bool hasData = false;
};

void WriteSummaryLine(std::string& out, const DayDate& date, const Totals& t, int64_t basalTotal,
                      bool crc) {
    const bool error = crc || t.remoteAlarm;
    const int64_t total = basalTotal + t.bolusTotal;
    int64_t percentBasal = 0;
    if (total != 0) percentBasal = basalTotal == 0 ? 0 : (basalTotal * 200 + total) / (total * 2);
    const int64_t percentBolus = 100 - percentBasal;

    LineWriter line(out);
    line.Text("Insulin Summary\t");
    line.Date(date.month, date.day, date.year);
    if (error || total == 0 || basalTotal == 0) {
        line.Text("\tTotal Basal\t\tBasal Confirmed\t\tPercent Basal\t\t");
    } else {
        line.Text("\tTotal Basal\t");
        line.Insulin(basalTotal);
        line.Text(t.basalUnconfirmed ? "\tBasal Confirmed\tN" : "\tBasal Confirmed\tY");
        line.Text("\tPercent Basal\t");
        line.Int(percentBasal);
        line.Text("%\t");
    }
    if (error || total == 0 || t.bolusTotal == 0) {
        line.Text("Total Bolus\t\tBolus Confirmed\t\tPercent Bolus\t\t");
    } else {
        line.Text("Total Bolus\t");
        line.Insulin(t.bolusTotal);
        line.Text(t.bolusUnconfirmed ? "\tBolus Confirmed\tN" : "\tBolus Confirmed\tY");
        line.Text("\tPercent Bolus\t");
        line.Int(percentBolus);
        line.Text("%\t");
    }
    line.Text("Total Insulin\t");
    if (!error) line.Insulin(total);
    line.Text("\tError\t");
    if (crc) {
        line.Text("CRC Fail");
    } else if (t.remoteAlarm) {
        line.Text("Remote Alarm");
    }
    line.Text("\tIn Progress\t");
    if (t.basalInProgress || t.bolusInProgress) line.Text("Yes");
    line.Char('\n');
    line.Finish();
}

// Adds one history record of a day, met newest first, to its totals. A basal runs until the
// segment end: the next newer record that stopped or changed delivery.
void AddToTotals(Totals& t, const HistoryRecord& record, RecordNumber r, int64_t& segmentEnd) {
    const int64_t elapsed = record.Elapsed();
    const uint16_t flags = record.Flags();
    const ByteView& v = record.View();
    switch (record.Type()) {
        case kTypeDeactivate:
            if (flags & kFlagU) t.basalUnconfirmed = true;
            segmentEnd = elapsed;
            break;
        case kTypeSuspend:
            segmentEnd = elapsed;
            break;
        case kTypeRemoteHaz:
            t.remoteAlarm = true;
            segmentEnd = elapsed;
            break;
        case kTypeAlarm:
            if (v.S16LE(28) == kAlarmExpWarningType) segmentEnd = elapsed;
            break;
        case kTypeDownload:
            if (segmentEnd == 0) segmentEnd = elapsed;
            break;
        case kTypeBolus: {
            if (flags & kFlagP) {
                t.bolusInProgress = true;
            } else if (flags & kFlagU) {
                t.bolusUnconfirmed = true;
            }
            const int32_t volume = v.S32LE(20);
            if (volume != 0) {
                t.bolusTotal = Clamp(static_cast<__int128>(t.bolusTotal) + volume);
                t.hasData = true;
            }
            break;
        }
        case kTypeBasal: {
            if (flags & kFlagP) {
                t.basalInProgress = true;
            } else if (flags & kFlagU) {
                t.basalUnconfirmed = true;
            }
            int64_t duration = segmentEnd - elapsed;
            if (duration < 0) {
                std::fprintf(stderr, "**** Basal duration < 0, rec: %d\n", Wrap32(r));
                duration = 0;
            }
            t.basalSum += static_cast<__int128>(v.S32LE(20)) * duration;
            segmentEnd = elapsed;
            t.hasData = true;
            break;
        }
        default:
            break;
    }
}

}  // namespace

// The clock of the record just above the day, where the day's newest delivery ends (0 when
// there is none). False when it cannot be read.
bool DayIteration::ClockAboveDay(int64_t& segmentEnd) {
    const uint8_t* after = nullptr;
    const int status = history_->Read(start_ + 1, &after);
    if (status == kRecordValid) {
        segmentEnd = HistoryRecord(after).Elapsed();
    } else if (status == kRecordCrc) {
        summaryCrc_ = true;
    } else if (status != kRecordOutOfRange) {
        engineError_ = true;
        return false;
    }
    return true;
}

void DayIteration::DailySummary(std::string& line) {
    line.clear();
    Move(0);
    if (start_ == -1) return;
    const DayDate summaryDate = date_;

    int64_t segmentEnd = 0;
    if (!ClockAboveDay(segmentEnd)) return;

    // The working alarm: the newest one of the day or earlier.
    RecordNumber a = alarmStart_;
    const uint8_t* alarm = nullptr;
    if (a != -1) {
        const int status = alarms_->Read(a, &alarm);
        if (status == kRecordOutOfRange) {
            a = -1;
        } else if (status != kRecordValid) {
            engineError_ = true;
            return;
        }
    }
    // Moves to the next older alarm, passing over those that failed their CRC. Such an alarm
    // may have been a pump hazard that ended a basal older than it: a basal met after it
    // marks the summary as a CRC failure rather than showing a basal never delivered.
    bool crcAlarmPassed = false;
    auto olderAlarm = [&]() -> bool {
        for (;;) {
            --a;
            if (a < alarms_->Lowest()) {
                a = -1;
                return true;
            }
            const int status = alarms_->Read(a, &alarm);
            if (status == kRecordValid) return true;
            if (status == kRecordOutOfRange) {
                a = -1;
                return true;
            }
            if (status != kRecordCrc) return false;
            crcAlarmPassed = true;
        }
    };

    Totals t;
    for (RecordNumber r = start_; r >= end_; --r) {
        const uint8_t* bytes = nullptr;
        const int status = history_->Read(r, &bytes);
        if (status == kRecordOutOfRange) break;
        if (status == kRecordCrc) {
            summaryCrc_ = true;
            continue;
        }
        if (status != kRecordValid) {
            engineError_ = true;
            return;
        }
        const HistoryRecord record(bytes);
        const int64_t elapsed = record.Elapsed();
        while (a != -1 && elapsed < AlarmRecord(alarm).Elapsed()) {
            const AlarmRecord current(alarm);
            if (AlarmCategory(current.AlarmType()) == kTypePumpHaz) {
                if (current.AlarmType() == kAlarmPumpComm) {
                    t.basalUnconfirmed = true;
                } else {
                    segmentEnd = current.Elapsed();
                }
            }
            if (!olderAlarm()) {
                engineError_ = true;
                return;
            }
        }
        if (crcAlarmPassed && record.Type() == kTypeBasal) summaryCrc_ = true;
        AddToTotals(t, record, r, segmentEnd);
    }

    // To the nearest 0.05 unit below half-way up: (x + 2) / 5 * 5 of whole hundredths.
    const int64_t basalHundredths = Clamp(t.basalSum / 3600);
    const int64_t basalTotal = (basalHundredths + 2) / 5 * 5;
    if (!t.hasData || gapDay_) return;
    WriteSummaryLine(line, summaryDate, t, basalTotal, summaryCrc_);
}

}  // namespace vessilo::history
