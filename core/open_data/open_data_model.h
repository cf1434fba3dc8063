#pragma once
// What one import read, as typed records for the open-data writers (JSON, CSV) and any other
// view of the data. Values stay as the device gave them: decimals keep their digits, a value
// the device did not give is an empty optional, never a guess. Texts are UTF-8.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace vessilo::open_data {

// A decimal number exactly as the device wrote it: value = units / 10^scale.
struct Decimal {
    int64_t units = 0;
    int scale = 0;  // digits after the point, 0..9
};

// The device's own clock reading; no zone.
struct DeviceTime {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

// Where a record came from: the log ("history", "alarm", "meter", "settings", or "summary"
// for the controller's daily summaries, numbered in the order the library gives them) and
// its number in that log.
struct Origin {
    std::string log;
    int record = 0;
};

struct Smbg {
    int value = 0;  // mg/dL as stored
    bool manual = false;
    enum class Range { Inside, High, Low } range = Range::Inside;
    int threshold = 0;  // the meter's limit when range is High or Low
    std::optional<bool> controlSolution, excludedFromStatistics, deleted, temperatureWarning;
    std::vector<std::string> tags;
};

struct Bolus {
    enum class Kind { Normal, Square, DualSquare } kind = Kind::Normal;
    std::optional<Decimal> normal, extended;  // U
    std::optional<Decimal> total;              // U, where the device records only the sum
    std::optional<int64_t> durationMs;         // of the extended part
};

struct Wizard {
    std::optional<Decimal> recommendedCarb, recommendedCorrection, recommendedNet;  // U
    std::optional<int> carbInput;                                                   // g
    std::optional<int> bgInput;                                                     // mg/dL
    std::optional<Decimal> insulinOnBoard, mealInsulinOnBoard;                      // U
    std::optional<int> insulinCarbRatio;    // g/U
    std::optional<int> insulinSensitivity;  // mg/dL per U
    std::optional<int> bgTarget, bgCorrectAbove;  // mg/dL
    std::optional<bool> reverseCorrection;
    std::optional<Origin> bolus;  // the bolus it led to
    int calculationRecord = -1;   // the calculator's own record number, -1 unknown
};

struct Basal {
    enum class Delivery { Scheduled, Temp, Suspend } delivery = Delivery::Scheduled;
    std::optional<Decimal> rate;        // U/h
    std::optional<Decimal> percent;     // fraction, 0.5 for 50 %
    std::optional<int64_t> expectedDurationMs;
    std::optional<int64_t> durationMs;  // how long it was in force
    std::optional<std::string> scheduleName;
};

struct Food {
    int carbohydrateGrams = 0;
    std::optional<bool> preset;
};

struct DeviceEvent {
    enum class Kind {
        Alarm,
        Status,
        ReservoirChange,
        TimeChange,
        BolusTermination,  // raw remaining values of a stopped bolus
        BasalTermination,  // raw remaining time of a stopped temporary rate
        Other,             // a record type the export has no meaning for; kept, not dropped
    } kind = Kind::Other;
    // Alarm
    std::string alarmType;  // "low_insulin", "no_insulin", "occlusion", ..., "other"
    std::string alarmName;  // the device's own name ("" when the record carries none)
    std::optional<int> alarmNumber;
    std::string alarmText;  // explanation the host import uses, "" when none
    std::string category;   // the device's category of the alarm
    // Status
    std::string status;  // "suspended" or "resumed"
    std::string reason;  // "deactivated" for a pump unit taken off
    // TimeChange
    std::optional<DeviceTime> from, to;
    // Terminations
    std::optional<int64_t> timeRemaining, volumeRemaining;
    // Other
    std::string recordType;
};

struct DailyTotal {
    DeviceTime date;  // the day; time of day 0
    std::optional<Decimal> basal, bolus, total;  // U
    std::optional<bool> basalConfirmed, bolusConfirmed;
    bool inProgress = false;
    std::string error;  // "" when the device reports none
};

using Payload = std::variant<Smbg, Bolus, Wizard, Basal, Food, DeviceEvent, DailyTotal>;

struct Datum {
    DeviceTime deviceTime;
    Origin origin;
    Payload payload;
    // Filled from the user's zone; empty without one.
    std::optional<int64_t> utcMilliseconds;
    std::optional<int> timezoneOffsetMinutes;
};

struct ScheduleEntry {
    int64_t startMs = 0;  // after midnight
    Decimal value;
};

struct TargetEntry {
    int64_t startMs = 0;
    std::optional<int> target, high;  // mg/dL
};

struct PumpSettings {
    DeviceTime deviceTime;  // of the newest record
    std::optional<std::string> activeSchedule;
    std::map<std::string, std::vector<ScheduleEntry>> basalSchedules;  // U/h
    std::vector<ScheduleEntry> carbRatio;           // g/U
    std::vector<ScheduleEntry> insulinSensitivity;  // mg/dL per U
    std::vector<TargetEntry> bgTarget;
    std::vector<std::pair<std::string, std::string>> deviceSettings;  // device's order
    std::optional<int64_t> utcMilliseconds;
    std::optional<int> timezoneOffsetMinutes;
};

struct Problem {
    std::string log;                // "history", "alarm", "meter", "import"
    std::optional<int> record;      // number in that log, when known
    std::string reason;             // what was wrong
    std::optional<DeviceTime> near; // device time of a neighbouring record, when known
};

struct Source {
    std::string kind;  // "insulin-pump-controller" or "blood-glucose-meter"
    int deviceNumber = 0;
    std::string model;
    std::optional<std::string> serialNumber;
    std::string deviceId;
    std::optional<std::string> file, port;
    std::optional<std::string> factoryData;
};

struct TimeZoneChoice {
    enum class Kind { None, Named, FixedOffset } kind = Kind::None;
    std::string name;
    int offsetMinutes = 0;
};

struct Document {
    int64_t exportedAtUtcMs = 0;
    Source source;
    TimeZoneChoice timezone;
    std::vector<Datum> data;  // oldest first, see SortData
    std::optional<PumpSettings> pumpSettings;
    std::vector<Problem> problems;
};

// The type name of a payload in the open model ("smbg", "bolus", ..., "dailyTotal").
const char* TypeName(const Payload& payload);

// The names both exports give a bolus kind ("normal", "square", "dual/square") and a basal
// delivery ("scheduled", "temp", "suspend").
const char* BolusKindName(Bolus::Kind kind);
const char* DeliveryName(Basal::Delivery delivery);

// Oldest first by device time, then by log ("settings", "history", "alarm", "meter"), then
// by record number; stable, so equal keys keep the order they were made in.
void SortData(std::vector<Datum>& data);
// The same order as indices into `data`, for callers that keep something beside each record.
std::vector<size_t> SortOrder(const std::vector<Datum>& data);
// The same with each record's device time in seconds (CivilSeconds), worked out for the
// order anyway, for callers that need both.
struct OrderedRecord {
    size_t index;
    int64_t seconds;
};
std::vector<OrderedRecord> SortOrderWithTimes(const std::vector<Datum>& data);

// Seconds since 1970-01-01 00:00:00 of a device time read as if it were UTC.
int64_t CivilSeconds(const DeviceTime& time);
DeviceTime FromCivilSeconds(int64_t seconds);
bool IsCalendarTime(const DeviceTime& time);

// CivilSeconds for times that come in runs on the same day: the day's number is worked out
// once a run.
class CivilClock {
  public:
    int64_t Seconds(const DeviceTime& t) {
        if (!known_ || t.day != day_.day || t.month != day_.month || t.year != day_.year) {
            day_ = DeviceTime{t.year, t.month, t.day, 0, 0, 0};
            dayStart_ = CivilSeconds(day_);
            known_ = true;
        }
        return dayStart_ + t.hour * 3600 + t.minute * 60 + t.second;
    }

  private:
    DeviceTime day_;
    int64_t dayStart_ = 0;
    bool known_ = false;
};

}  // namespace vessilo::open_data
