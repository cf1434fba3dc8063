#pragma once
// The controller's alarm types: names and the history category each belongs to.

#include <cstdint>

namespace vessilo::history {

class LineWriter;

constexpr int kAlarmPumpComm = 20;    // AlrmHAZ_PUMP_COMM
constexpr int kAlarmExpWarning = 37;  // AlrmEXP_WARNING

// History type value of the type's category; 0 when none or not in the table.
uint32_t AlarmCategory(int alarmType);
// The alarm name, or "alarmType - %d" when the type has none to show (not in the table,
// or CGM).
void AppendAlarmDescription(LineWriter& out, int alarmType);

}  // namespace vessilo::history
