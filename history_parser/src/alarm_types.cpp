/*
 * Maps each controller alarm type to a printable name and a history category, using a table of 59
 * real rows plus a closing row. Rows are indexed directly by type, which a compile-time check
 * enforces, so a lookup is one bounds test. AlarmCategory and AppendAlarmDescription both go
 * through FindAlarm and treat types outside 0 to 58 alike: category 0 and a numeric description.
 */
#include "history_parser/src/alarm_types.h"

#include <string_view>

#include "history_parser/src/history_record.h"
#include "history_parser/src/line_writer.h"

namespace vessilo::history {
namespace {

struct AlarmRow {
    int type;
    std::string_view name;  // a literal: NUL-terminated too
    // History category bits, tested bitwise against kNamedCategories; 0 marks a row with no
    // category, and such a row is still shown by name.
    uint32_t category;
};

// Rows 0 to 58, then the closing row that ends every search and never matches.
constexpr AlarmRow kAlarms[] = {
    {0, "AlrmHAZ_EEPROM", kTypeAlarm},
    {1, "AlrmHAZ_RAM", kTypeAlarm},
    {2, "AlrmHAZ_SWTIMER", kTypeAlarm},
    {3, "AlrmHAZ_ROM", kTypeAlarm},
    {4, "AlrmHAZ_STACK", kTypeAlarm},
    {5, "AlrmHAZ_CODE", kTypeAlarm},
    {6, "AlrmHAZ_QUEUE", kTypeAlarm},
    {7, "AlrmHAZ_RTC_FAIL", kTypeAlarm},
    {8, "AlrmHAZ_REMOTE_HW", kTypeAlarm},
    {9, "AlrmHAZ_ID", kTypeAlarm},
    {10, "AlrmHAZ_CNFM_ERROR", kTypeAlarm},
    {11, "AlrmHAZ_PUMP_FAIL", kTypeAlarm},
    {12, "AlrmHAZ_COMM", kTypeAlarm},
    {13, "AlrmHAZ_REMOTE", kTypeRemoteHaz},
    {14, "AlrmHAZ_PUMP_VOL", kTypePumpHaz},
    {15, "AlrmHAZ_PUMP_AUTO_OFF", kTypePumpHaz},
    {16, "AlrmHAZ_PUMP_EXPIRED", kTypePumpHaz},
    {17, "AlrmHAZ_PUMP_OCCL", kTypePumpHaz},
    {18, "AlrmHAZ_PUMP_ACTIVATE", kTypePumpHaz},
    {19, "AlrmHAZ_PUMP_ALARM", kTypePumpHaz},
    {20, "AlrmHAZ_PUMP_COMM", kTypePumpHaz},
    {21, "AlrmADV_KEY", kTypeAlarm},
    {22, "AlrmADV_PUMP_OCCL", kTypeOcclusion},
    {23, "AlrmADV_PUMP_VOL", kTypePumpAdvs},
    {24, "AlrmADV_PUMP_AUTO_OFF", kTypePumpAdvs},
    {25, "AlrmADV_PUMP_SUSPEND", kTypePumpAdvs},
    {26, "AlrmADV_PUMP_EXP1", kTypePumpAdvs},
    {27, "AlrmADV_PUMP_EXP2", kTypePumpAdvs},
    {28, "AlrmADV_PUMP_EXP3", 0},
    {29, "AlrmALRT_BATT_LOW", 0},
    {30, "AlrmNO_PUMP", 0},
    {31, "AlrmBG_REMINDER", 0},
    {32, "AlrmMISS_BOLUS_REMINDER", 0},
    {33, "AlrmCUSTOM_ALERT_0", 0},
    {34, "AlrmCUSTOM_ALERT_1", 0},
    {35, "AlrmCUSTOM_ALERT_2", 0},
    {36, "AlrmCUSTOM_ALERT_3", 0},
    {37, "AlrmEXP_WARNING", kTypeAlarm},
    {38, "AlrmHAZ_FLASH", kTypeAlarm},
    {39, "AlrmHAZ_ZEV_AUTO_OFF", kTypeAlarm},
    {40, "AlrmDX_2DROPS", kTypeCgm},
    {41, "AlrmDX_1DROP", kTypeCgm},
    {42, "AlrmDX_CALIBRATION", kTypeCgm},
    {43, "AlrmDX_FINGER_STICK", kTypeCgm},
    {44, "AlrmDX_LOW_BG", kTypeCgm},
    {45, "AlrmDX_USER_LOW", kTypeCgm},
    {46, "AlrmDX_USER_HIGH", kTypeCgm},
    {47, "AlrmDX_RISE", kTypeCgm},
    {48, "AlrmDX_FALL", kTypeCgm},
    {49, "AlrmDX_EXP_6HR", kTypeCgm},
    {50, "AlrmDX_EXP_2HR", kTypeCgm},
    {51, "AlrmDX_EXP_30MIN", kTypeCgm},
    {52, "AlrmDX_EXP_NOW", kTypeCgm},
    {53, "AlrmDX_OUT_OF_RANGE", kTypeCgm},
    {54, "AlrmDX_SENSOR_FAIL", kTypeCgm},
    {55, "AlrmDX_SENSOR_ERR0", kTypeCgm},
    {56, "AlrmDX_SENSOR_ERR1", kTypeCgm},
    {57, "AlrmDX_RCVR_FAIL", kTypeAlarm},
    {58, "AlrmDX_RCVR_ERROR", kTypeAlarm},
    {59, "Invalid Alarm Type", 0},
};
// This is index 59. FindAlarm refuses types at or beyond it, so the closing row is never returned.
constexpr size_t kClosingRow = sizeof kAlarms / sizeof kAlarms[0] - 1;

// Categories whose alarms are shown by name.
constexpr uint32_t kNamedCategories =
    kTypeAlarm | kTypeRemoteHaz | kTypePumpHaz | kTypePumpAdvs | kTypeOcclusion;

// The rows are in type order, row i for type i: a type indexes its row directly.
const AlarmRow* FindAlarm(int alarmType) {
    if (alarmType < 0 || static_cast<size_t>(alarmType) >= kClosingRow) return nullptr;
    return &kAlarms[alarmType];
}

constexpr bool RowsInTypeOrder() {
    for (size_t i = 0; i < sizeof kAlarms / sizeof kAlarms[0]; ++i) {
        if (kAlarms[i].type != static_cast<int>(i)) return false;
    }
    // Also fixes the row count at 60, so adding or removing any row fails the build until this
    // check is changed.
    return sizeof kAlarms / sizeof kAlarms[0] == 60;
}
static_assert(RowsInTypeOrder(), "FindAlarm indexes the rows by type");

}  // namespace

uint32_t AlarmCategory(int alarmType) {
    const AlarmRow* row = FindAlarm(alarmType);
    // A type without a row, such as 72, gets category 0.
    return row ? row->category : 0;
}

void AppendAlarmDescription(LineWriter& out, int alarmType) {
    const AlarmRow* row = FindAlarm(alarmType);
    // Rows of other categories (CGM) have no name to show.
    if (row && (row->category == 0 || (row->category & kNamedCategories) != 0)) {
        out.Text(row->name);
        return;
    }
    // A type without a row, such as 59 or -3, ends here as "alarmType - 59" or "alarmType - -3".
    // So does a row whose non-zero category lies outside the named set.
    out.Text("alarmType - ");
    out.Int(alarmType);
}

}  // namespace vessilo::history
