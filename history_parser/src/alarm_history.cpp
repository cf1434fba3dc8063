#include "history_parser/src/alarm_history.h"

#include <algorithm>
#include <cstring>

#include "history_parser/src/alarm_types.h"
#include "history_parser/src/history_record.h"
#include "history_parser/src/log_ids.h"
#include "history_parser/src/text_format.h"

namespace zevhist {

CAlarmHistory::CAlarmHistory() : BaseLog(kLogAlarm, kAlarmCapacity, kAlarmRecordSize) {}

void CAlarmHistory::Decode(int slot, const ByteView& payload) {
    uint8_t* record = MutableSlot(slot);
    std::memset(record, 0, kAlarmRecordSize);
    const int copy = std::min(payload.Length(), kAlarmRecordSize);
    if (copy > 0) std::memcpy(record, payload.Data(), static_cast<size_t>(copy));
}

void CAlarmHistory::AppendRecord(std::string& line, RecordNumber number) const {
    const uint8_t* bytes = nullptr;
    const int status = Read(number, &bytes);
    if (status == kRecordOutOfRange) return;
    if (status != kRecordValid) {
        AppendStatusLine(line, status, "Alarm", number);
        return;
    }
    const AlarmRecord alarm(bytes);
    const int type = alarm.AlarmType();
    line += "Pump Alarm\t";
    AppendInt(line, Wrap32(number));
    line += '\t';
    AppendInt(line, alarm.AlarmMonth());
    line += '/';
    AppendInt(line, alarm.AlarmDay());
    line += '/';
    AppendInt(line, alarm.AlarmYear());
    line += '\t';
    AppendTwoDigits(line, alarm.AlarmHour());
    line += ':';
    AppendTwoDigits(line, alarm.AlarmMinute());
    line += ':';
    AppendTwoDigits(line, alarm.AlarmSecond());
    line += '\t';
    AppendInt(line, alarm.Elapsed());
    line += '\t';
    line += HistoryTypeName(AlarmCategory(type));
    line += "\t\t\t\t\tDescription\t";
    AppendAlarmDescription(line, type);
    line += '\t';
    AppendInt(line, type);
    line += "\tError Code\t";
    AppendInt(line, alarm.ErrorCode());
    line += '\n';
}

}  // namespace zevhist
