/*
 * Keeps the alarm log as fixed 24-byte slots and turns each stored record back into one
 * tab-separated text line. The shared store calls Decode for each arriving record. AppendRecord
 * later gets the slot through Read, whose status decides whether the record is printed, reported
 * as an error line, or skipped.
 */
#include "history_parser/src/alarm_history.h"

#include <algorithm>
#include <cstring>

#include "history_parser/src/alarm_types.h"
#include "history_parser/src/history_record.h"
#include "history_parser/src/line_writer.h"
#include "history_parser/src/log_ids.h"

namespace vessilo::history {

AlarmHistory::AlarmHistory() : BaseLog(kLogAlarm, kAlarmCapacity, kAlarmRecordSize) {}

void AlarmHistory::Decode(int slot, const ByteView& payload) {
    uint8_t* record = MutableSlot(slot);
    // Copies at most one record's worth, clamped at 0 from below. A longer payload is cut short,
    // and a 20-byte payload copies 20 bytes and leaves the memset below to clear the last 4.
    const int copy = std::max(0, std::min(payload.Length(), kAlarmRecordSize));
    if (copy > 0) std::memcpy(record, payload.Data(), static_cast<size_t>(copy));
    std::memset(record + copy, 0, static_cast<size_t>(kAlarmRecordSize - copy));
}

void AlarmHistory::AppendRecord(std::string& out, RecordNumber number) const {
    const uint8_t* bytes = nullptr;
    const int status = Read(number, &bytes);
    // A number outside the stored range gives no text at all.
    if (status == kRecordOutOfRange) return;
    if (status != kRecordValid) {
        AppendStatusLine(out, status, "Alarm", number);
        return;
    }
    const AlarmRecord alarm(bytes);
    const int type = alarm.AlarmType();
    LineWriter line(out);
    line.Text("Pump Alarm\t");
    line.RecordStamp(Wrap32(number), alarm.AlarmMonth(), alarm.AlarmDay(), alarm.AlarmYear(),
                     alarm.AlarmHour(), alarm.AlarmMinute(), alarm.AlarmSecond(), alarm.Elapsed());
    line.Text(HistoryTypeText(AlarmCategory(type)));
    line.Text("\t\t\t\t\tDescription\t");
    AppendAlarmDescription(line, type);
    line.Char('\t');
    line.Int(type);
    line.Text("\tError Code\t");
    line.Int(alarm.ErrorCode());
    line.Char('\n');
    line.Finish();
}

}  // namespace vessilo::history
