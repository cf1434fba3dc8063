/*
 * Turns decoded meter readings into records on the standard template and fills the meter's
 * placeholders in a result header. IsRecordable filters out empty slots and impossible dates
 * before ReadingRecord is called. ReadingRecord clamps glucose outside 10..600 to 9 or 601 and
 * marks it LO or HI. Dates are written from the reading's raw parts.
 */
#include "core/importers/gm550/gm550_records.h"

#include "core/catalogue/device_table.h"
#include "core/format/format_text.h"
#include "core/records/import_record.h"
#include "core/text/list_ops.h"
#include "core/text/text_ops.h"

namespace vessilo {
namespace gm550 {

namespace {
constexpr int kLowestGlucose = 10;    // below: stored as 9 with LO
constexpr int kHighestGlucose = 600;  // above: stored as 601 with HI

// Gregorian rule: 2024 and 2000 are leap years, 2100 is not.
bool IsLeapYear(int year) {
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int DaysInMonth(int year, int month) {
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Expects month 1..12, which IsRecordable checks before calling.
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}
}  // namespace

std::string MeterName(int device) {
    // FindDevice is dereferenced only after IsMeterDevice accepts the number.
    return IsMeterDevice(device) ? std::string(FindDevice(device)->name) : std::string();
}

bool IsRecordable(const Reading& r) {
    if (r.glucose == 0) return false;
    // The month must be checked before the day, since DaysInMonth indexes its table by month. Hour
    // and minute need no lower bound because they are decoded from masked unsigned bytes. For
    // example, 29 Feb 2023 is rejected and 29 Feb 2024 is kept.
    if (r.month < 1 || r.month > 12 || r.hour > 23 || r.minute > 59) return false;
    return r.day >= 1 && r.day <= DaysInMonth(r.year, r.month);
}

RecordValues ReadingRecord(const Reading& r, int number) {
    std::string flags, comment;
    if (r.deleted) AddFlag(flags, flag::kDel);
    if (r.control) AddFlag(flags, flag::kCtrl);
    if (r.temperature) AddFlag(flags, flag::kTemperature);
    int glucose = r.glucose;
    // For example, 5 becomes 9 with LO in both flags and comment, and 700 becomes 601 with HI.
    if (glucose < kLowestGlucose) {
        glucose = kLowestGlucose - 1;
        AddFlag(flags, flag::kLo);
        AddFlag(comment, flag::kLo);
    } else if (glucose > kHighestGlucose) {
        glucose = kHighestGlucose + 1;
        AddFlag(flags, flag::kHi);
        AddFlag(comment, flag::kHi);
    }
    // PLASMA is added last, after any DEL, CTRL, temperature, LO or HI flag.
    AddFlag(flags, flag::kPlasma);

    // Formatted from the parts, not through a date value, so that meter clocks past 2038
    // keep their dates; the layout is that of the record date and time templates.
    RecordValues record(StandardRecordTemplate());
    record.Set(placeholder::kNo, RecordNumberText(number))
        .Set(placeholder::kDate, FormatText("%2i%2i%4i", r.day, r.month, r.year))
        .Set(placeholder::kTime, FormatText("%2i%2i", r.hour, r.minute))
        .Set(placeholder::kData1, FormatText("%3i", glucose))
        .Set(placeholder::kDatatype, IntegerText(datatype::kGlucose))
        .Set(placeholder::kEvent, "")
        .Set(placeholder::kData2, "")
        .Set(placeholder::kData3, "")
        .Set(placeholder::kComment, comment)
        .Set(placeholder::kFlags, flags)
        .Set(placeholder::kUnit, unit::kMeterGlucose);
    return record;
}

std::string MeterHeader(std::string_view headerTemplate, int device, std::string_view meterId,
                        int records, std::string_view portName) {
    std::string header(headerTemplate);
    FillPlaceholder(header, "[METERNAME]", MeterName(device));
    FillPlaceholder(header, "[METERTYPE]", IntegerText(device));
    FillPlaceholder(header, "[METERID]", meterId);
    FillPlaceholder(header, "[RECORDS]", IntegerText(records));
    FillPlaceholder(header, "[COM]", portName);
    // Both clock placeholders always get n/a.
    FillPlaceholder(header, "[METER_DATETIME]", "n/a");
    FillPlaceholder(header, "[METER_TIMEDIFFTOPC]", "n/a");
    return header;
}

}  // namespace gm550
}  // namespace vessilo
