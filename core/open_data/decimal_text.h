#pragma once
// Decimal numbers between device texts and the export, without binary floating point, so
// that 0.35 stays 0.35.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/open_data/open_data_model.h"

namespace vessilo::open_data {

// "1.50", "-0.50", "12", " 7 ": the number with its digits; nullopt for anything else
// (empty, "off", "---", more than 9 decimals or 18 digits).
std::optional<Decimal> ParseDecimal(std::string_view text);
// Whole numbers only ("85", "-3"); nullopt otherwise.
std::optional<int> ParseWhole(std::string_view text);

// Shortest exact text: trailing zeros after the point dropped, "0" for zero ("1.5", "0.35",
// "2", "-0.5").
std::string DecimalText(const Decimal& value);
// The same text, and a whole number, appended without a temporary (the writers' hot path).
void AppendDecimal(std::string& out, const Decimal& value);
void AppendWhole(std::string& out, int64_t value);

// The value multiplied by 10^-digits, exact (percent 50 with digits 2 gives 0.5).
Decimal Shifted(Decimal value, int digits);

// Device time as "YYYY-MM-DDThh:mm:ss", appended (the writers' hot path) or returned.
void AppendDeviceTime(std::string& out, const DeviceTime& time);
// A UTC moment in milliseconds as "YYYY-MM-DDThh:mm:ss.sssZ", appended.
void AppendUtc(std::string& out, int64_t utcMilliseconds);
std::string DeviceTimeText(const DeviceTime& time);
// A UTC moment in milliseconds as "YYYY-MM-DDThh:mm:ss.sssZ".
std::string UtcText(int64_t utcMilliseconds);

// The same texts written at `at`, returning the end. The room they may need: a whole
// number kWholeRoom, a time (any field values) kTimeRoom, a decimal DecimalRoom(value).
inline constexpr size_t kWholeRoom = 20;
inline constexpr size_t kTimeRoom = 100;
size_t DecimalRoom(const Decimal& value);
char* PutWhole(char* at, int64_t value);
char* PutDecimal(char* at, const Decimal& value);
char* PutDeviceTime(char* at, const DeviceTime& time);
char* PutUtc(char* at, int64_t utcMilliseconds);
// "YYYY-MM-DD" of a date, at most 15 characters.
char* PutDate(char* at, const DeviceTime& date);

// Device times and UTC texts ("YYYY-MM-DDThh:mm:ss.sssZ") of records that come in runs on
// the same day: each calendar date is worked out and written once a run.
class TimeWriter {
  public:
    // Both write at `at` (kTimeRoom) and return the end; the same texts as PutDeviceTime and
    // PutUtc.
    char* Device(char* at, const DeviceTime& time);
    char* Utc(char* at, int64_t utcMilliseconds);

  private:
    DeviceTime deviceDay_;
    bool deviceKnown_ = false;
    char deviceDate_[10] = {};  // "YYYY-MM-DD" of deviceDay_
    int64_t utcDayStart_ = 0;   // ms
    bool utcKnown_ = false;
    char utcDate_[10] = {};
};

}  // namespace vessilo::open_data
