#pragma once
// One text line of the history parser library as a typed record: its kind, the device's
// date and time as numbers, the record number, the type, and the values of its fields as
// integers of the device's precision (insulin and rates in hundredths of a unit, durations
// in minutes) or as views into the line. A line is split once and nothing is allocated.
//
// Every view points into the line given to ParseLibraryLine, which must outlive the record.
// Malformed fields never fail the parse: a number that is not there reads as "absent"
// (std::nullopt), a missing field as "". The raw fields stay available through Field(n) for
// readers that need the text exactly as the library wrote it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <variant>

namespace vessilo {

enum class LineKind : std::uint8_t {
    kEmpty,           // "" (the end of the sequence)
    kFactoryData,     // "Factory Data"
    kUserSetting,     // "User Setting"
    kProfile,         // "Profile" (bolus-calculator profile)
    kBasalProfile,    // "Basal Profile"
    kHistory,         // "History"
    kPumpAlarm,       // "Pump Alarm"
    kInsulinSummary,  // "Insulin Summary"
    kError,           // "Error" (a damaged record, or a failure of the sequence)
    kStop,            // "Stop" (the library stopped reading)
    kOther,           // any other first field
};

// History record types as the controller stores them: one bit each. Alarm categories use
// the same values. kUnknown stands for a name outside the table.
enum class HistoryType : std::uint32_t {
    kInvalid = 0x00000000,
    kDeactivate = 0x00000001,
    kTimeAdjust = 0x00000002,
    kBolus = 0x00000004,
    kBasal = 0x00000008,
    kSuspend = 0x00000010,
    kDateChange = 0x00000020,
    kSuggestedCalculation = 0x00000040,
    kRemoteHazard = 0x00000080,
    kPumpHazard = 0x00000100,
    kPumpAdvisory = 0x00000200,
    kAlarm = 0x00000400,
    kGlucose = 0x00000800,
    kCarbs = 0x00001000,
    kTermBolus = 0x00002000,
    kTermBasal = 0x00004000,
    kActivate = 0x00008000,
    kResume = 0x00010000,
    kDownload = 0x00020000,
    kCgm = 0x00040000,
    kOcclusion = 0x00080000,
    kUnknown = 0xFFFFFFFF,
};

// The type of a name as the library writes it ("BOLUS", "TIME ADJ", ...), compared
// without regard to ASCII case; kUnknown for any other text.
HistoryType HistoryTypeFromName(std::string_view name);
// The library's name of a type ("BOLUS"); "" for kUnknown.
std::string_view HistoryTypeName(HistoryType type);

struct DeviceDate {
    std::int32_t year = 0, month = 0, day = 0;
};
struct DeviceTime {
    std::int32_t hour = 0, minute = 0, second = 0;
};

// Flag columns of a history line.
namespace history_flag {
inline constexpr std::uint8_t kFirstOfDay = 0x01;   // "N"
inline constexpr std::uint8_t kLastOfDay = 0x02;    // "E"
inline constexpr std::uint8_t kUnconfirmed = 0x04;  // "U"
inline constexpr std::uint8_t kShownOnly = 0x08;    // "C"
inline constexpr std::uint8_t kInProgress = 0x10;   // "P"
}  // namespace history_flag

using OptionalInt = std::optional<std::int32_t>;

// Details of the history types that carry any.
struct TimeAdjustDetails {  // TIME ADJ: the new time of day
    std::int32_t hour = 0, minute = 0;
};
struct DateChangeDetails {  // DATE CHNG: the new date
    DeviceDate date;
};
enum class CorrectionKind : std::uint8_t { kNone, kFormula, kThreshold };
struct BolusCalculation {
    OptionalInt suggested;            // hundredths
    OptionalInt mealCarbs, mealRatio; // absent when no carbohydrates were entered
    OptionalInt mealBolus;            // hundredths
    CorrectionKind correctionKind = CorrectionKind::kNone;
    OptionalInt correctionGlucose, correctionTarget, correctionFactor;  // formula kind
    OptionalInt correctionBolus;      // hundredths; formula and threshold kinds
    OptionalInt correctionThreshold;  // threshold kind
    OptionalInt correctionInsulinOnBoard, mealInsulinOnBoard;  // hundredths
    OptionalInt total;                // hundredths
    OptionalInt correct;
    OptionalInt glucose;              // absent for "---"
    OptionalInt targetGlucose, correctionAbove;
    bool reverseCorrection = false;
    OptionalInt icRatio, carbs;
    OptionalInt programmedCorrection, programmedMeal;  // hundredths; absent when 0
    OptionalInt calculationRecord;
};
struct BolusDetails {
    OptionalInt volume;                     // hundredths
    OptionalInt immediateDuration;          // absent when 0
    OptionalInt extendedDurationMinutes;    // absent when 0
    std::optional<BolusCalculation> calculation;
};
enum class BasalKind : std::uint8_t { kScheduled, kOff, kFixedTemp, kPercentTemp };
struct BasalDetails {
    BasalKind kind = BasalKind::kScheduled;
    OptionalInt rate;             // hundredths of a unit per hour; absent for "off"
    OptionalInt percent;          // percent temp only
    OptionalInt durationMinutes;  // absent for a scheduled rate
};
struct AlarmDetails {  // ALARM and REMOTE HAZ history lines, and "Pump Alarm" lines
    DeviceDate date;   // history lines only
    DeviceTime time;   // history lines only
    std::string_view description;  // alarm name, or "alarmType - n"
    OptionalInt alarmType;
    OptionalInt file, line;  // history lines only
    OptionalInt errorCode;
};
enum class GlucoseReading : std::uint8_t { kValue, kNone, kHigh, kLow };
struct GlucoseDetails {
    GlucoseReading readingKind = GlucoseReading::kValue;
    OptionalInt reading;  // mg/dl, kValue only
    std::string_view bgFlags, inRange;
    OptionalInt errorCode;
    bool statistics = false, averages = false;
    std::string_view tag1, tag2;
};
struct CarbDetails {
    OptionalInt carbs;
    bool preset = false;
};
struct TermBolusDetails {
    OptionalInt timeRemaining, volumeRemaining;
};
struct TermBasalDetails {
    OptionalInt timeRemaining;
};
using HistoryDetails =
    std::variant<std::monostate, TimeAdjustDetails, DateChangeDetails, BolusDetails,
                 BasalDetails, AlarmDetails, GlucoseDetails, CarbDetails, TermBolusDetails,
                 TermBasalDetails>;

struct ProfileValues {  // "Profile" and "Basal Profile"
    std::string_view name;
    OptionalInt value;
    bool active = false;  // basal programs: the program in use
    std::array<OptionalInt, 48> entries{};  // basal programs: hundredths of a unit per hour
};
struct SummaryValues {  // "Insulin Summary"
    DeviceDate date;
    OptionalInt totalBasal;       // hundredths; absent when not shown
    bool basalConfirmed = false;
    OptionalInt percentBasal;
    OptionalInt totalBolus;
    bool bolusConfirmed = false;
    OptionalInt percentBolus;
    OptionalInt totalInsulin;
    std::string_view error;       // "CRC Fail", "Remote Alarm" or ""
    bool inProgress = false;
};
struct FailureValues {  // "Error" and "Stop"
    std::string_view reason;  // "EEPROM", "CRC", "" or the stop reason
    std::string_view log;     // "History" or "Alarm" for a damaged record
    OptionalInt recordNumber;
};

struct LibraryLine {
    static constexpr int kMaxFields = 64;  // the longest line (a basal profile) has 52

    LineKind kind = LineKind::kEmpty;
    std::string_view text;  // the line without its line feed or CR

    // History and pump-alarm lines.
    OptionalInt recordNumber;
    DeviceDate date;
    DeviceTime time;
    std::optional<std::int64_t> elapsed;
    std::string_view typeName;  // as written (history type, or the alarm's category)
    HistoryType type = HistoryType::kUnknown;
    std::uint8_t flags = 0;     // history_flag bits
    HistoryDetails details;     // history lines by type; AlarmDetails for pump alarms

    // Configuration lines: factory data (value), user settings (name, value).
    std::string_view name, value;
    ProfileValues profile;
    SummaryValues summary;
    FailureValues failure;

    // The n-th TAB-separated field (1-based) as written; "" beyond the last one or beyond
    // kMaxFields.
    std::string_view Field(int n) const {
        return n >= 1 && n <= fieldCount ? fields[static_cast<std::size_t>(n - 1)]
                                         : std::string_view();
    }
    int FieldCount() const { return fieldCount; }

    // Items beyond fieldCount are left from earlier lines; read them through Field().
    std::array<std::string_view, kMaxFields> fields{};
    int fieldCount = 0;
};

// Parses one line (a trailing line feed or CR is ignored). Every member of `out` is reset,
// so one record can serve a whole pass.
void ParseLibraryLine(std::string_view line, LibraryLine& out);
LibraryLine ParseLibraryLine(std::string_view line);

// Number readers of the line formats, exposed for the writers that need the same rules.
// A whole field of optional "-" and decimal digits, kept to its low 32 bits.
OptionalInt ParseDeviceInteger(std::string_view text);
// Insulin or rate text "1.50", "-0.50", "2" in hundredths.
OptionalInt ParseHundredths(std::string_view text);
// "hh:mm" (either part may carry a sign) in minutes.
OptionalInt ParseDurationMinutes(std::string_view text);
// "m/d/yyyy" and "hh:mm:ss"; parts that are not numbers read as 0.
DeviceDate ParseDeviceDate(std::string_view text);
DeviceTime ParseDeviceTime(std::string_view text);

}  // namespace vessilo
