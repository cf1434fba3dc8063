#include "history_parser/src/day_iteration.h"

#include <limits>

#include "history_parser/src/log_scan.h"
#include "history_parser/src/text_format.h"

namespace vessilo::history {
namespace {

// Every history type except SUGG CALC and the hidden bit.
constexpr uint32_t kRecordTypeMask = 0x7FFFFFBF;
constexpr int64_t kLastSecondOfDay = 23 * 3600 + 59 * 60 + 59;

// The records the walk hands out: not hidden, and not a calculation (nor an invalid type).
bool IsWalkedType(uint32_t type) {
    return !(type & kHiddenBit) && (type & kRecordTypeMask) != 0;
}

bool HasFlag(const uint8_t* record, uint16_t flag) {
    return (HistoryRecord(record).Flags() & flag) != 0;
}

}  // namespace

void DayIteration::Setup(const InsulinHistory* history, const AlarmHistory* alarms) {
    *this = DayIteration();
    history_ = history;
    alarms_ = alarms;
    lastHistoryOut_ = history_->Highest() + 1;
    lastAlarmOut_ = alarms_->Highest() + 1;
    start_ = end_ = alarmStart_ = -1;
    if (history_->Count() > 0) date_ = HistoryAt(history_->Highest()).Date();
    newest_ = ScanSkippingCrc(*history_, history_->Highest(), -1, history_->Lowest(), AnyRecord);
    // The date of a record that failed its CRC cannot be trusted: the first day is that of
    // the newest record that reads (the same record when the newest one reads).
    if (newest_.kind == ScanResult::kFound) date_ = HistoryAt(newest_.record).Date();
    damaged_ = history_->HasCrcFailure() || alarms_->HasCrcFailure();
    ResetDayFlags();
}

void DayIteration::ResetDayFlags() {
    moreHistory_ = moreAlarms_ = true;
    firstCall_ = true;
    historyPending_ = false;
    alarmCrc_ = false;
    dayStartElapsed_ = 0;
    summaryCrc_ = false;
}

bool DayIteration::FindN(RecordNumber from, int step) {
    const ScanResult found =
        ScanSkippingCrc(*history_, from, step, step < 0 ? history_->Lowest() : history_->Highest(),
                        [](const uint8_t* r) { return HasFlag(r, kFlagN); });
    if (found.kind == ScanResult::kFound) {
        end_ = found.record;
    } else if (found.kind == ScanResult::kStatus) {
        end_ = -1;
        return false;
    } else if (step < 0) {
        end_ = history_->Lowest();
    }
    return true;
}

bool DayIteration::FindE(RecordNumber from, int step) {
    const ScanResult found =
        ScanSkippingCrc(*history_, from, step, step < 0 ? history_->Lowest() : history_->Highest(),
                        [](const uint8_t* r) { return HasFlag(r, kFlagE); });
    if (found.kind == ScanResult::kFound) {
        start_ = found.record;
    } else if (found.kind == ScanResult::kStatus) {
        start_ = -1;
        return false;
    } else if (step > 0) {
        start_ = history_->Highest();
    }
    return true;
}

void DayIteration::FindAlarmStart() {
    const HistoryRecord start = HistoryAt(start_);
    const uint32_t type = start.Type();
    int64_t until = start.Elapsed();
    if (!((type & kTypeDateChange) && !(type & kHiddenBit))) {
        until += kLastSecondOfDay - start.SecondOfDay();
    }
    const bool fromNewest = alarmStart_ == -1;
    if (fromNewest && noAlarmBelowKnown_ && until <= noAlarmBelow_) {
        alarmStart_ = -1;  // the same scan already found nothing at or below a later clock
        return;
    }
    const ScanResult found = ScanSkippingCrc(
        *alarms_, fromNewest ? alarms_->Highest() : alarmStart_, -1, alarms_->Lowest(),
        [until](const uint8_t* r) { return AlarmRecord(r).Elapsed() <= until; });
    alarmStart_ = found.kind == ScanResult::kFound ? found.record : -1;
    if (fromNewest && alarmStart_ == -1) {
        noAlarmBelowKnown_ = true;
        noAlarmBelow_ = until;
    }
}

DayIteration::MoveResult DayIteration::Move(int direction) {
    const DayDate rememberedDate = date_;
    const RecordNumber rememberedStart = start_;
    auto fail = [&](MoveResult why) {
        date_ = rememberedDate;
        start_ = end_ = alarmStart_ = -1;
        engineError_ = true;
        if (navigationFailure_ == MoveResult::kChanged) navigationFailure_ = why;
        return why;
    };

    if (newest_.kind == ScanResult::kNone) return fail(MoveResult::kNoRecords);
    if (newest_.kind != ScanResult::kFound) return fail(MoveResult::kReadFailure);

    if (direction < 0) {
        if (end_ != -1) {
            if (!FindE(end_ - 1, -1)) return fail(MoveResult::kReadFailure);
        } else {
            start_ = newest_.record;
        }
        if (!FindN(start_, -1)) return fail(MoveResult::kReadFailure);
    } else if (start_ != -1) {
        if (!FindE(start_, +1)) return fail(MoveResult::kReadFailure);
        if (!FindN(start_, -1)) return fail(MoveResult::kReadFailure);
    } else if (!date_.Later(HistoryAt(newest_.record).Date())) {
        const DayDate wanted = date_;
        const ScanResult sameDay = ScanSkippingCrc(
            *history_, history_->Highest(), -1, history_->Lowest(),
            [wanted](const uint8_t* r) { return HistoryRecord(r).Date() == wanted; });
        start_ = sameDay.kind == ScanResult::kFound ? sameDay.record : newest_.record;
        if (!FindN(start_, -1)) return fail(MoveResult::kReadFailure);
    }

    if (start_ == -1 || end_ == -1) start_ = end_ = -1;
    if (start_ != -1) date_ = HistoryAt(start_).Date();

    if (start_ == -1) {
        alarmStart_ = -1;
    } else if (!(direction == 0 && rememberedStart != -1)) {
        FindAlarmStart();
    }
    return (date_ != rememberedDate || start_ != rememberedStart) ? MoveResult::kChanged
                                                                  : MoveResult::kUnchanged;
}

bool DayIteration::StepToPreviousDay(bool& keepError) {
    keepError = false;
    const RecordNumber oldEnd = end_;
    const RecordNumber oldStart = start_;
    const bool afterGap = gapDay_;
    // A failed navigation, in this step or during the day, ends the walk: going on would
    // start again from the newest day.
    const MoveResult moved =
        navigationFailure_ == MoveResult::kChanged ? Move(-1) : navigationFailure_;
    if (navigationFailure_ == MoveResult::kReadFailure) keepError = true;
    if (moved == MoveResult::kUnchanged && !afterGap && oldStart != -1 && oldEnd != -1 &&
        oldEnd > history_->Lowest() && lastHistoryOut_ >= oldEnd) {
        // No E mark below the last day: the oldest records would be lost, so they make a day
        // of their own, as records between two marked days do.
        start_ = oldEnd - 1;
        end_ = history_->Lowest();
        gapDay_ = true;
        ResetDayFlags();
        return true;
    }
    if (moved != MoveResult::kChanged) return false;
    gapDay_ = false;
    // Records between two marked days belong to neither: they make a day of their own. Never
    // twice over the same records, or a gap of hidden records would repeat for ever.
    if (!afterGap && oldStart != -1 && oldEnd != -1 && start_ + 1 != oldEnd &&
        lastHistoryOut_ >= oldEnd) {
        end_ = start_ + 1;
        start_ = oldEnd - 1;
        gapDay_ = true;
    }
    ResetDayFlags();
    return true;
}

void DayIteration::TakeHistory() {
    const ScanResult found = Scan(*history_, historyCursor_, -1, end_, [](const uint8_t* r) {
        return IsWalkedType(HistoryRecord(r).Type());
    });
    historyCursor_ = found.position;
    if (found.kind == ScanResult::kFound) {
        moreHistory_ = true;
        historyCrc_ = false;
        historyRecord_ = found.record;
    } else if (found.kind == ScanResult::kStatus && found.status == kRecordCrc) {
        moreHistory_ = true;
        historyCrc_ = true;
        historyRecord_ = found.record;
    } else {
        moreHistory_ = false;
    }
}

void DayIteration::TakeAlarm() {
    const RecordNumber at = alarmCursor_;
    alarmCursor_ = at - 1;
    const int status = alarms_->Read(at, nullptr);
    if (status == kRecordValid) {
        moreAlarms_ = true;
        alarmCrc_ = false;
        currentAlarm_ = at;
    } else if (status == kRecordCrc) {
        moreAlarms_ = true;
        alarmCrc_ = true;
        // Its number is kept, so that its error line is handed out where it was met; without
        // it an alarm that failed its CRC with no older alarm after it would be lost.
        currentAlarm_ = at;
    } else {
        moreAlarms_ = false;
    }
}

// The clock of history record n, or for one that failed its CRC the clock of the nearest
// readable record above it (the bound it cannot exceed); remembered for runs of failures.
int64_t DayIteration::NewestClockOf(RecordNumber n) {
    const uint8_t* bytes = nullptr;
    const int status = history_->Read(n, &bytes);
    if (status == kRecordValid) return HistoryRecord(bytes).Elapsed();
    int64_t bound = std::numeric_limits<int64_t>::max();
    if (history_->Read(n + 1, &bytes) == kRecordValid) {
        bound = HistoryRecord(bytes).Elapsed();
    } else if (crcBoundKnown_ && crcBoundOf_ == n + 1) {
        bound = crcBound_;
    }
    crcBoundKnown_ = true;
    crcBoundOf_ = n;
    crcBound_ = bound;
    return bound;
}

// The next alarm not yet handed out when it is newer than the clock value; -1 otherwise.
// An alarm without a clock to merge by (failed CRC, or a type the walk passes over) is due
// when the nearest alarm below it that has one is due. Alarms go out in number order, so the
// search below moves only downwards: linear over the whole walk.
RecordNumber DayIteration::AlarmDueBefore(int64_t elapsed) {
    const RecordNumber next = lastAlarmOut_ - 1;
    if (next < alarms_->Lowest()) return -1;
    if (!clockAlarmValid_ || clockAlarm_ > next) {
        clockAlarm_ = next;
        clockAlarmValid_ = true;
    }
    const uint8_t* bytes = nullptr;
    while (clockAlarm_ >= alarms_->Lowest() &&
           (alarms_->Read(clockAlarm_, &bytes) != kRecordValid ||
            (static_cast<uint32_t>(AlarmRecord(bytes).AlarmType()) & kRecordTypeMask) == 0)) {
        --clockAlarm_;
    }
    if (clockAlarm_ < alarms_->Lowest()) return -1;
    return AlarmRecord(bytes).Elapsed() > elapsed ? next : -1;
}

void DayIteration::NextRemainingLine(std::string& line) {
    line.clear();
    if (damaged_) {
        // Records no day took (a history that failed its CRC throughout, say) come out here,
        // merged with the remaining alarms by the clock where they have one.
        for (RecordNumber h = lastHistoryOut_ - 1; h >= history_->Lowest(); --h) {
            const uint8_t* bytes = nullptr;
            const int status = history_->Read(h, &bytes);
            if (status == kRecordValid && !IsWalkedType(HistoryRecord(bytes).Type())) {
                lastHistoryOut_ = h;  // no line: never looked at again
                continue;
            }
            if (status == kRecordValid && AlarmDueBefore(HistoryRecord(bytes).Elapsed()) != -1)
                break;
            lastHistoryOut_ = h;
            history_->AppendRecord(line, h);
            return;
        }
    }
    while (line.empty() && lastAlarmOut_ - 1 >= alarms_->Lowest()) {
        --lastAlarmOut_;
        alarms_->AppendRecord(line, lastAlarmOut_);
    }
}

// The first request of a day places the walk on it: its records, its first alarm and the
// clock at which the day began. False when the records above the day cannot be read.
bool DayIteration::StartDay(std::string& line) {
    RecordNumber dayStartRecord;
    if (gapDay_) {
        date_ = HistoryAt(start_).Date();
        dayDate_ = date_;
        dayStartRecord = end_ - 1;  // the record just below the gap
    } else {
        Move(0);
        dayDate_ = date_;
        const uint8_t* end = nullptr;
        endElapsed_ =
            history_->Read(end_, &end) == kRecordValid ? HistoryRecord(end).Elapsed() : -1;
        dayStartRecord = end_;
    }
    historyCursor_ = start_;
    firstCall_ = false;
    alarmCursor_ = alarmStart_;
    TakeAlarm();
    if (endElapsed_ != -1) {
        const uint8_t* record = nullptr;
        if (history_->Read(dayStartRecord, &record) == kRecordValid) {
            const HistoryRecord r(record);
            dayStartElapsed_ = r.Elapsed() - r.SecondOfDay();
        }
    }
    if (start_ != -1) {
        const ScanResult above =
            ScanSkippingCrc(*history_, start_ + 1, +1, history_->Highest(), AnyRecord);
        if (above.kind == ScanResult::kStatus) {
            // Reported, not swallowed: the records below would otherwise be lost silently.
            engineError_ = true;
            line = "Stop\tReceived alarm\n";
            return false;
        }
    }
    historyCursor_ = start_;
    // Records newer than the newest readable one all failed their CRC: the first day
    // hands out their error lines first, or they would never come out.
    if (!topHandedOut_ && start_ != -1) {
        topHandedOut_ = true;
        if (start_ == newest_.record) historyCursor_ = history_->Highest();
    }
    return true;
}

// Holds the day's next history record ready to be merged with the alarms, unless one is
// already waiting.
DayIteration::DayStep DayIteration::HoldNextHistory() {
    if (!moreHistory_ && !moreAlarms_) return DayStep::kAnswered;
    if (!moreHistory_) return DayStep::kHandOutAlarms;
    if (!historyPending_) {
        TakeHistory();
        if (moreHistory_ && !historyCrc_) {
            const HistoryRecord r = HistoryAt(historyRecord_);
            if (endElapsed_ == -1) dayStartElapsed_ = r.Elapsed() - r.SecondOfDay();
            if (dayDate_.year < 2009) dayDate_ = r.Date();
        }
        // A record that failed its CRC waits like any other: an alarm handed out
        // before it must not make the next request pass over it.
        historyPending_ = moreHistory_;
    }
    return moreAlarms_ ? DayStep::kHandOutAlarms : DayStep::kAfterAlarms;
}

// Hands out the day's alarms newer than the waiting history record, one line a request.
DayIteration::DayStep DayIteration::HandOutAlarms(std::string& line) {
    bool toHistory = false;
    while (moreAlarms_) {
        bool passOver = false;
        if (!alarmCrc_) {
            const AlarmRecord alarm(alarms_->Slot(currentAlarm_));
            const DayDate alarmDate{alarm.AlarmDay(), alarm.AlarmMonth(), alarm.AlarmYear()};
            if (alarm.Elapsed() < dayStartElapsed_ || alarmDate != dayDate_) {
                // No more alarms for this day; undated days keep them for later.
                if (dayDate_.year < 2009 && moreHistory_) {
                    toHistory = true;
                } else {
                    moreAlarms_ = false;
                }
                break;
            }
            if (moreHistory_ &&
                (historyCrc_ || alarm.Elapsed() < HistoryAt(historyRecord_).Elapsed())) {
                toHistory = true;
                break;
            }
            if ((static_cast<uint32_t>(alarm.AlarmType()) & kRecordTypeMask) == 0) passOver = true;
        }
        if (!passOver) {
            const RecordNumber a = currentAlarm_;
            if (a == -1 || a == lastAlarmOut_ || (damaged_ && lastAlarmOut_ < a)) {
                // Already handed out. Where records failed their CRC, days and their alarm
                // starts can overlap: ending the day here would lose its remaining records.
            } else if (lastAlarmOut_ < a) {
                return DayStep::kAnswered;
            } else if (lastAlarmOut_ - 1 > a) {
                // Alarms skipped between the last one out and this one come first.
                alarms_->AppendRecord(line, lastAlarmOut_ - 1);
                lastAlarmOut_ -= 1;
                return DayStep::kAnswered;
            } else {
                alarms_->AppendRecord(line, a);
                lastAlarmOut_ = a;
            }
        }
        TakeAlarm();
        if (!line.empty()) return DayStep::kAnswered;
    }
    return toHistory ? DayStep::kHandOutHistory : DayStep::kAfterAlarms;
}

// Hands out the waiting history record (or, in a damaged file, an alarm left behind that is
// due before it).
DayIteration::DayStep DayIteration::HandOutHistory(std::string& line) {
    const RecordNumber n = historyRecord_;
    if (damaged_ && n <= lastHistoryOut_) {
        // Alarms newer than this record that the days left behind (damaged marks misplace
        // days and their alarm starts) come out now, at their place. A record that failed
        // its CRC is at most as new as the readable one above.
        const RecordNumber due = AlarmDueBefore(NewestClockOf(n));
        if (due != -1) {
            alarms_->AppendRecord(line, due);
            lastAlarmOut_ = due;
            return DayStep::kAnswered;
        }
    }
    if (n > lastHistoryOut_) {
        line = Format("Stop\tBad record index, last record written: %d, new index: %d\n",
                      Wrap32(lastHistoryOut_), Wrap32(n));
        lastHistoryOut_ = n;
        historyPending_ = false;
        return DayStep::kFailed;
    }
    history_->AppendRecord(line, n);
    lastHistoryOut_ = n;
    historyPending_ = false;
    return line.empty() ? DayStep::kHoldNextHistory : DayStep::kAnswered;
}

bool DayIteration::NextDayLine(std::string& line) {
    line.clear();
    if (firstCall_ && !StartDay(line)) return false;
    DayStep step = DayStep::kHoldNextHistory;
    for (;;) {
        switch (step) {
            case DayStep::kHoldNextHistory:
                step = HoldNextHistory();
                break;
            case DayStep::kHandOutAlarms:
                step = HandOutAlarms(line);
                break;
            case DayStep::kAfterAlarms:
                step = moreHistory_ ? DayStep::kHandOutHistory : DayStep::kHoldNextHistory;
                break;
            case DayStep::kHandOutHistory:
                step = HandOutHistory(line);
                break;
            case DayStep::kAnswered:
                return true;
            case DayStep::kFailed:
                return false;
        }
    }
}

}  // namespace vessilo::history
