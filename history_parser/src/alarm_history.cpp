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

std::string CAlarmHistory::FormatRecord(RecordNumber number) const {
    const uint8_t* bytes = nullptr;
    const int status = Read(number, &bytes);
    const int32_t n = Wrap32(number);
    if (status == kRecordOutOfRange) return std::string();
    if (status == kRecordEeprom) return Format("Error\tEEPROM\tAlarm\t%d\n", n);
    if (status == kRecordCrc) return Format("Error\tCRC\tAlarm\t%d\n", n);
    if (status != kRecordValid) return Format("Error\t\tAlarm\t%d\n", n);
    const AlarmRecord alarm(bytes);
    const int type = alarm.AlarmType();
    std::string line =
        Format("Pump Alarm\t%d\t%d/%d/%d\t%02d:%02d:%02d\t%ld\t%s\t\t\t\t\t", n, alarm.AlarmMonth(),
               alarm.AlarmDay(), alarm.AlarmYear(), alarm.AlarmHour(), alarm.AlarmMinute(),
               alarm.AlarmSecond(), static_cast<long>(alarm.Elapsed()),
               HistoryTypeName(AlarmCategory(type)));
    line += Format("Description\t%s\t%d\tError Code\t%hu\n", AlarmDescription(type).c_str(), type,
                   alarm.ErrorCode());
    return line;
}

}  // namespace zevhist
