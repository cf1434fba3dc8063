#pragma once
// What one import read, as typed records for the open-data writers (JSON, CSV) and any other
// view of the data. Values stay as the device gave them: decimals keep their digits, a value
// the device did not give is an empty optional, never a guess. Texts are UTF-8.
//
// A full history is some ten thousand records, built, put in order and read several times:
// a record is kept small and cheap to move. Texts from a fixed set are StaticText (a view
// of a literal), texts the device repeats are SharedText (one copy shared by every record
// that holds it). Both are values: a record can be built by hand, copied and kept apart
// from the import that made it.

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace vessilo::open_data {

// A text with static storage (a literal or an entry of a static table): a copy is a pointer
// and a length, and it can never dangle. It is made only from literals and static tables
// (FromStatic); there is no conversion from std::string, so a text made at run time cannot
// go in by mistake. For the texts the model takes from a fixed set.
class StaticText {
  public:
    constexpr StaticText() = default;
    template <std::size_t N>
    constexpr StaticText(const char (&literal)[N])
        : text_(literal), size_(std::char_traits<char>::length(literal)) {}
    // A writable array is a buffer, not a literal: it may not outlive the record.
    template <std::size_t N>
    StaticText(char (&)[N]) = delete;
    // `text` must have static storage duration (an entry of a static table of literals).
    static constexpr StaticText FromStatic(const char* text) {
        StaticText result;
        result.text_ = text;
        result.size_ = std::char_traits<char>::length(text);
        return result;
    }

    constexpr std::string_view view() const { return {text_, size_}; }
    constexpr operator std::string_view() const { return view(); }
    constexpr const char* c_str() const { return text_; }
    constexpr std::size_t size() const { return size_; }
    constexpr bool empty() const { return size_ == 0; }
    std::string str() const { return std::string(view()); }

    // Literals compare through the `const char*` forms (a literal would convert to either
    // of the others).
    friend bool operator==(const StaticText& a, const StaticText& b) {
        return a.view() == b.view();
    }
    friend bool operator==(const StaticText& a, std::string_view b) { return a.view() == b; }
    friend bool operator==(std::string_view a, const StaticText& b) { return a == b.view(); }
    friend bool operator==(const StaticText& a, const char* b) { return a.view() == b; }
    friend bool operator==(const char* a, const StaticText& b) { return a == b.view(); }
    template <typename T>
    friend bool operator!=(const StaticText& a, const T& b) { return !(a == b); }
    template <typename T, typename = std::enable_if_t<!std::is_same_v<T, StaticText>>>
    friend bool operator!=(const T& a, const StaticText& b) { return !(a == b); }

  private:
    const char* text_ = "";
    std::size_t size_ = 0;
};

// A text the device gave, held once and shared by every copy: a full history repeats a
// handful of alarm and record names thousands of times, and a copy of a record then costs
// no allocation. Immutable; empty holds nothing. Made from any string (a copy of it).
class SharedText {
  public:
    SharedText() = default;
    explicit SharedText(std::string text) { Set(std::move(text)); }
    explicit SharedText(std::string_view text) { Set(std::string(text)); }
    explicit SharedText(const char* text) { Set(std::string(text)); }
    SharedText& operator=(std::string text) { return *this = SharedText(std::move(text)); }
    SharedText& operator=(std::string_view text) { return *this = SharedText(text); }
    SharedText& operator=(const char* text) { return *this = SharedText(text); }

    std::string_view view() const { return text_ ? std::string_view(*text_) : std::string_view(); }
    operator std::string_view() const { return view(); }
    std::size_t size() const { return text_ ? text_->size() : 0; }
    bool empty() const { return !text_; }
    std::string str() const { return text_ ? *text_ : std::string(); }

    friend bool operator==(const SharedText& a, const SharedText& b) {
        return a.view() == b.view();
    }
    friend bool operator==(const SharedText& a, std::string_view b) { return a.view() == b; }
    friend bool operator==(std::string_view a, const SharedText& b) { return a == b.view(); }
    template <typename T>
    friend bool operator!=(const SharedText& a, const T& b) { return !(a == b); }
    template <typename T, typename = std::enable_if_t<!std::is_same_v<T, SharedText>>>
    friend bool operator!=(const T& a, const SharedText& b) { return !(a == b); }

  private:
    void Set(std::string text) {
        if (!text.empty()) text_ = std::make_shared<const std::string>(std::move(text));
    }
    std::shared_ptr<const std::string> text_;
};

// For test messages.
std::ostream& operator<<(std::ostream& out, const StaticText& text);
std::ostream& operator<<(std::ostream& out, const SharedText& text);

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
// its number in that log. The log names are literals.
struct Origin {
    StaticText log;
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

// (Members aligned to eight bytes first, then the smaller ones: little padding.)
struct Wizard {
    std::optional<Decimal> recommendedCarb, recommendedCorrection, recommendedNet;  // U
    std::optional<Decimal> insulinOnBoard, mealInsulinOnBoard;                      // U
    std::optional<Origin> bolus;                  // the bolus it led to
    std::optional<int> carbInput;                 // g
    std::optional<int> bgInput;                   // mg/dL
    std::optional<int> insulinCarbRatio;          // g/U
    std::optional<int> insulinSensitivity;        // mg/dL per U
    std::optional<int> bgTarget, bgCorrectAbove;  // mg/dL
    int calculationRecord = -1;  // the calculator's own record number, -1 unknown
    std::optional<bool> reverseCorrection;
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
    // (Members aligned to four bytes first, then those aligned to eight: little padding.)
    // Alarm
    std::optional<int> alarmNumber;
    // Terminations: the device's raw values
    std::optional<int> timeRemaining, volumeRemaining;
    // TimeChange
    std::optional<DeviceTime> from, to;
    // TimeChange: how far the device clock moved, in seconds, measured against the
    // controller's running clock; empty where the records around it show no move.
    std::optional<int64_t> shiftSeconds;
    // TimeChange, with a zone: whether the zone's daylight-saving rule moves the clock by
    // the same shift there.
    std::optional<bool> zoneShift;
    // Alarm
    StaticText alarmType;   // "low_insulin", "no_insulin", "occlusion", ..., "other"
    SharedText alarmName;   // the device's own name ("" when the record carries none)
    SharedText alarmText;   // explanation the host import uses, "" when none
    SharedText category;    // the device's category of the alarm
    // Status
    StaticText status;  // "suspended" or "resumed"
    StaticText reason;  // "deactivated" for a pump unit taken off
    // Other
    SharedText recordType;
};

struct DailyTotal {
    DeviceTime date;  // the day; time of day 0
    std::optional<Decimal> basal, bolus, total;  // U
    std::optional<bool> basalConfirmed, bolusConfirmed;
    bool inProgress = false;
    std::string error;  // "" when the device reports none
};

using Payload = std::variant<Smbg, Bolus, Wizard, Basal, Food, DeviceEvent, DailyTotal>;

// A visitor made of lambdas, one for each kind of payload. Writers list every kind (those
// they leave out with an empty lambda) and no catch-all, so that a new kind fails to
// compile until each writer says what it does with it.
template <class... Handlers>
struct PayloadVisitor : Handlers... {
    using Handlers::operator()...;
};
template <class... Handlers>
PayloadVisitor(Handlers...) -> PayloadVisitor<Handlers...>;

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
    DeviceTime deviceTime;  // of the newest record; all zero (no calendar time) when none is dated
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

// Whether a problem is a record that could not be read (damaged, a stop of the library, a
// lost meter reading), as against a record read with a problem in its data.
bool RecordNotRead(const Problem& problem);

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

// A move of the device clock against the controller's running clock: the last record in the
// old clock, the first in the new, and whether a time-change or date-change record gives it.
struct ClockMove {
    DeviceTime before, after;
    int64_t shiftSeconds = 0;
    bool recorded = false;
};

struct Document {
    int64_t exportedAtUtcMs = 0;
    Source source;
    TimeZoneChoice timezone;
    std::vector<Datum> data;  // oldest first, see SortData
    std::optional<PumpSettings> pumpSettings;
    std::vector<Problem> problems;
    std::vector<ClockMove> clockMoves;  // oldest first; not kept by the store
};

// A clock shift in seconds as "+1:00:00" or "-0:30:00".
std::string ShiftText(int64_t seconds);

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
