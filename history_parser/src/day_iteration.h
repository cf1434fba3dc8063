#pragma once
// The walk over the history day by day, newest day first. Days follow the controller's
// marks: N on the first record of a day, E on its last. Within a day, history and alarm
// records are merged newest first by the running clock they share.

#include <string>

#include "history_parser/src/alarm_history.h"
#include "history_parser/src/insulin_history.h"
#include "history_parser/src/log_scan.h"

namespace vessilo::history {

class DayIteration {
  public:
    void Setup(const InsulinHistory* history, const AlarmHistory* alarms);

    // Writes the next record line of the current day into line (emptied first); "" when the
    // day is done. False when the walk failed: line then holds the failure text (or "").
    bool NextDayLine(std::string& line);
    // Writes the current day's summary line into line (emptied first); "" when the day has
    // none.
    void DailySummary(std::string& line);
    // Moves to the previous day. False when there is none; keepError then tells whether a
    // read failure ended the walk (the caller reports it).
    bool StepToPreviousDay(bool& keepError);

    // After the last day: the next alarm older than the last one handed out (and, in a file
    // with records that failed their CRC, the next history record no day took), as a line;
    // "" when none is left. Records that fell into no day are not dropped.
    void NextRemainingLine(std::string& line);

    bool EngineError() const { return engineError_; }
    void ClearEngineError() { engineError_ = false; }

  private:
    enum class MoveResult { kChanged, kUnchanged, kNoRecords, kReadFailure };
    // What a request for the day's next line does next. kAnswered ends the request (with a
    // line, or with none when the day is over); kFailed ends the walk.
    enum class DayStep {
        kHoldNextHistory,
        kHandOutAlarms,
        kAfterAlarms,
        kHandOutHistory,
        kAnswered,
        kFailed
    };

    MoveResult Move(int direction);
    bool FindN(RecordNumber from, int step);
    bool FindE(RecordNumber from, int step);
    void FindAlarmStart();
    bool StartDay(std::string& line);
    DayStep HoldNextHistory();
    DayStep HandOutAlarms(std::string& line);
    DayStep HandOutHistory(std::string& line);
    bool ClockAboveDay(int64_t& segmentEnd);
    void ResetDayFlags();
    void TakeHistory();
    void TakeAlarm();
    RecordNumber AlarmDueBefore(int64_t elapsed);
    int64_t NewestClockOf(RecordNumber n);
    HistoryRecord HistoryAt(RecordNumber r) const { return HistoryRecord(history_->Slot(r)); }

    const InsulinHistory* history_ = nullptr;
    const AlarmHistory* alarms_ = nullptr;

    // The newest readable history record never changes: found once.
    ScanResult newest_;
    // Some record failed its CRC. Only then do the walk's mends for damage apply: files
    // without failed records give exactly the lines they always gave.
    bool damaged_ = false;
    // Records newer than the newest readable one (all failed their CRC) were handed out.
    bool topHandedOut_ = false;
    // The nearest alarm at or below the next one due that has a clock to merge by.
    RecordNumber clockAlarm_ = 0;
    bool clockAlarmValid_ = false;
    // The clock bound of the last history record met that failed its CRC.
    bool crcBoundKnown_ = false;
    RecordNumber crcBoundOf_ = 0;
    int64_t crcBound_ = 0;

    DayDate date_;
    RecordNumber start_ = -1;
    RecordNumber end_ = -1;
    RecordNumber alarmStart_ = -1;
    // An alarm scan from the newest alarm that found none at or below this clock value.
    bool noAlarmBelowKnown_ = false;
    int64_t noAlarmBelow_ = 0;

    RecordNumber lastHistoryOut_ = 0;
    RecordNumber lastAlarmOut_ = 0;
    DayDate dayDate_;
    int64_t endElapsed_ = -1;
    int64_t dayStartElapsed_ = 0;
    RecordNumber historyCursor_ = -1;
    RecordNumber alarmCursor_ = -1;
    RecordNumber historyRecord_ = -1;  // pending (or CRC-failed) history record
    RecordNumber currentAlarm_ = -1;
    bool historyPending_ = false;
    bool historyCrc_ = false;
    bool alarmCrc_ = false;
    bool moreHistory_ = true;
    bool moreAlarms_ = true;
    bool firstCall_ = true;
    bool gapDay_ = false;
    bool engineError_ = false;
    bool summaryCrc_ = false;
    // The first navigation that failed; it ends the walk at the next day step.
    MoveResult navigationFailure_ = MoveResult::kChanged;
};

}  // namespace vessilo::history
