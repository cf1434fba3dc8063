#pragma once
// Writes controller history files (HXF) from a readable description:
//
//   hxf::HxfFile file;
//   file.Day(2026, 3, 2);
//   file.Basal("08:00:00", 100);          // 1.00 U/h
//   file.Bolus("12:30:00", 350);          // 3.50 U
//   file.Alarm("13:00:00", 17);           // AlrmHAZ_PUMP_OCCL
//   std::vector<uint8_t> bytes = file.Build();
//
// Records are described oldest first, day by day; the builder numbers them, stamps the
// running clock from the date and time, marks the first (N) and last (E) record of each
// day, and writes them newest first as the controller does. Every part can be overridden,
// and the message list can be altered before it is written, to build faulty files.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace hxf {

using Bytes = std::vector<uint8_t>;

struct Revision {
    int16_t major = 0;
    int16_t minor = 0;
    int16_t patch = 0;
};

struct DateTime {
    int year = 2026;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// Seconds on the controller's running clock for a date and time (counted from 2000).
int32_t ClockOf(const DateTime& when);

// History record types and flags.
enum : uint32_t {
    kInvalid = 0x0,
    kDeactivate = 0x1,
    kTimeAdj = 0x2,
    kBolus = 0x4,
    kBasal = 0x8,
    kSuspend = 0x10,
    kDateChange = 0x20,
    kSuggCalc = 0x40,
    kRemoteHaz = 0x80,
    kPumpHaz = 0x100,
    kPumpAdvs = 0x200,
    kAlarm = 0x400,
    kBg = 0x800,
    kCarb = 0x1000,
    kTermBolus = 0x2000,
    kTermBasal = 0x4000,
    kActivate = 0x8000,
    kResume = 0x10000,
    kDownload = 0x20000,
    kCgm = 0x40000,
    kOcclusion = 0x80000,
    kHidden = 0x80000000u,
};
enum : uint16_t {
    kFlagC = 0x1,
    kFlagN = 0x2,
    kFlagP = 0x4,
    kFlagE = 0x8,
    kFlagU = 0x10,
    kFlagReverse = 0x100
};

// Details of a suggested calculation (insulin in hundredths of a unit).
struct Calculation {
    int32_t programmedCorrection = 0;
    int32_t programmedMeal = 0;
    int32_t correctionBolus = 0;
    int32_t mealBolus = 0;
    int32_t correctionIob = 0;
    int32_t mealIob = 0;
    int16_t factor = 50;
    int16_t glucose = -1;
    int16_t target = 100;
    int16_t correctAbove = 150;
    int16_t carbs = -1;
    int16_t ratio = 10;
};

// Record details: the bytes that follow the common 20-byte part.
Bytes BolusDetails(int32_t volume, int16_t extendedMinutes = 0, int16_t calcDistance = 0,
                   int16_t immediateDuration = 0);
Bytes BasalDetails(int32_t rate, uint16_t durationMinutes = 0, int16_t percent = 0);
Bytes CalculationDetails(const Calculation& calculation);
Bytes AlarmDetails(const DateTime& when, int16_t alarmType, int16_t file = 0, int16_t line = 0,
                   uint16_t errorCode = 0);
Bytes GlucoseDetails(int16_t reading, const std::string& tag1 = "", const std::string& tag2 = "",
                     uint8_t readingFlags = 0, int32_t errorCode = 0);
Bytes CarbDetails(int16_t grams, bool preset = false);
Bytes TimeAdjustDetails(int hour, int minute, int second = 0);
Bytes DateChangeDetails(int year, int month, int day);
Bytes TermBolusDetails(int32_t volumeRemaining, int16_t timeRemaining);
Bytes TermBasalDetails(int16_t timeRemaining);

struct HistoryRecordSpec {
    DateTime when;
    std::optional<int32_t> elapsed;  // default: the clock of `when`
    uint32_t type = kInvalid;
    uint16_t flags = 0;  // N and E are added by the day marks
    Bytes details;
    uint16_t status = 0;               // 3 EEPROM error, 4 CRC error
    std::optional<uint32_t> number;    // default: numbered in order
    std::optional<int> payloadLength;  // cut (or pad) the record payload
    int day = -1;                      // day group for the marks
};

struct AlarmSpec {
    DateTime when;  // the record stamp and, unless alarmWhen is set, the alarm's date
    std::optional<DateTime> alarmWhen;
    std::optional<int32_t> elapsed;
    int16_t alarmType = 0;
    uint16_t errorCode = 0;
    uint16_t status = 0;
    std::optional<uint32_t> number;
    std::optional<int> payloadLength;
};

struct ProfileSpec {
    uint8_t logId = 11;
    int32_t value = 0;
    int32_t entries[48] = {};
    std::optional<int> payloadLength;  // 205 when right
};

// One message of the file before framing.
struct Message {
    Bytes payload;
    bool badChecksum = false;
    std::optional<uint16_t> lengthField;  // written instead of the true body length
    bool noChecksum = false;              // body written as it is (1 or 2 bytes)
};

// What the logs-information message announces for one log.
struct LogRange {
    uint32_t oldest = 0xFFFFFFFFu;
    uint32_t newest = 0xFFFFFFFFu;
};

struct DayMarks {
    bool first = true;  // N on the day's oldest record
    bool last = true;   // E on the day's newest record
};

class HxfFile {
  public:
    HxfFile();

    // --- header messages ---
    Revision hxfRevision{0, 1, 5};
    Revision zevRevision{3, 2, 7};
    std::string manufacturer = "Ardmont";
    std::string product = "Vessilo";
    std::optional<Bytes> formatHeader;       // replaces message 1 entirely
    std::optional<Bytes> controllerMessage;  // replaces message 2
    std::optional<std::string> factoryData = std::string("SN 4711-0815, built 2025-11-03");
    std::vector<std::string> basalNames{"Weekday", "Weekend", "Sport", "", "", "", ""};
    int16_t activeBasal = 0;
    uint16_t basalNameLength = 16;
    std::optional<Bytes> basalNamesMessage;  // replaces the names message
    Bytes settings;  // the settings image (114 bytes, filled with sensible values)
    std::vector<ProfileSpec> profiles;  // eleven
    void SetSetting(int offset, int size, uint32_t value);

    // --- logs ---
    std::vector<HistoryRecordSpec> history;  // oldest first
    std::vector<AlarmSpec> alarms;           // oldest first
    uint32_t firstHistoryNumber = 0;
    uint32_t firstAlarmNumber = 0;
    std::optional<LogRange> historyRange;  // default: what the records span
    std::optional<LogRange> alarmRange;
    int logEntries = 27;
    std::vector<Message> extraRecordMessages;  // written after the log records

    // --- describing days ---
    // Starts a day: later records take this date and belong to its marks.
    HxfFile& Day(int year, int month, int day, DayMarks marks = DayMarks());
    // Records at a time of the current day ("hh:mm" or "hh:mm:ss").
    HistoryRecordSpec& Record(const std::string& time, uint32_t type, Bytes details = {},
                              uint16_t flags = 0);
    HistoryRecordSpec& Bolus(const std::string& time, int32_t volume, int16_t extendedMinutes = 0,
                             int16_t immediateDuration = 0, uint16_t flags = 0);
    // A suggested calculation followed by its bolus of the given volume.
    HistoryRecordSpec& CalculatedBolus(const std::string& time, const Calculation& calculation,
                                       int32_t volume, uint16_t flags = 0);
    HistoryRecordSpec& Basal(const std::string& time, int32_t rate, uint16_t durationMinutes = 0,
                             int16_t percent = 0, uint16_t flags = 0);
    HistoryRecordSpec& Glucose(const std::string& time, int16_t reading,
                               const std::string& tag1 = "", const std::string& tag2 = "",
                               uint8_t readingFlags = 0);
    HistoryRecordSpec& Carbs(const std::string& time, int16_t grams, bool preset = false);
    AlarmSpec& Alarm(const std::string& time, int16_t alarmType, uint16_t errorCode = 0);

    // Number given to history record i / alarm i (oldest first).
    uint32_t HistoryNumber(size_t index) const;
    uint32_t AlarmNumber(size_t index) const;

    // The messages in file order, ready for faults, then the framed bytes.
    std::vector<Message> Messages() const;
    Bytes Build() const;

  private:
    DateTime At(const std::string& time) const;
    DateTime current_;
    int currentDay_ = -1;
    std::vector<DayMarks> dayMarks_;
};

// Frames messages: big-endian length, payload, big-endian 16-bit sum of the payload.
Bytes Serialize(const std::vector<Message>& messages);

// The log record framing around a payload: log id, record number, status.
Bytes LogRecordMessage(uint8_t logId, uint32_t number, uint16_t status, const Bytes& payload);

// Writes `bytes` as the file `path`; false (errno set) when it cannot be written whole.
bool WriteFile(const std::string& path, const Bytes& bytes);

}  // namespace hxf
