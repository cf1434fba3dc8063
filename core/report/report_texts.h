#pragma once
// The report's fixed texts in the wizard's languages, UTF-8.

#include <string>

namespace vessilo::report {

enum class Text {
    Title,
    Device,
    SerialNumber,
    Period,
    ImportedAt,
    TimeZone,
    DeviceClock,
    UtcOffset,
    Summary,
    GlucoseReadings,
    MeanGlucose,
    BelowRange,
    InRange,
    AboveRange,
    TargetRange,
    TargetFromDevice,
    TargetStandard,
    Below70,
    Below54,
    NotCounted,
    NoReadings,
    AverageDailyInsulin,
    Basal,
    Bolus,
    Total,
    FromSummaries,
    Computed,
    DaysCounted,
    NoInsulin,
    Days,
    OlderDays,
    NoDataDay,
    TimeOfDay,
    ScheduledBasal,
    TemporaryBasal,
    Suspended,
    Resumed,
    Alarm,
    Event,
    Readings,
    Boluses,
    Carbohydrates,
    Time,
    Details,
    EventsOfDay,
    DailyTotals,
    Date,
    BasalShare,
    Confirmed,
    InProgress,
    Error,
    Settings,
    BasalSchedules,
    ActiveSchedule,
    Start,
    Rate,
    CarbRatio,
    Sensitivity,
    GlucoseTarget,
    CorrectAbove,
    DeviceSettings,
    Name,
    Value,
    Problems,
    NoProblems,
    Log,
    Record,
    Reason,
    ReservoirChange,
    TimeChange,
    BolusStopped,
    TempBasalStopped,
    OtherRecord,
    Yes,
    No,
    Unreadable,
    NoSettings,
    File,
    Port,
    NotCountedShort,
    Count,  // number of texts; not a text
};

// The text in the language (catalogue language number); English for any other number.
const char* Tr(Text text, int language);

// Day of the week, 0 Monday .. 6 Sunday.
const char* WeekdayName(int weekday, int language);

// The language's decimal separator ("," or ".").
char DecimalSeparator(int language);

// The page's lang attribute ("en", "de", ...).
const char* LanguageTag(int language);

}  // namespace vessilo::report
