#pragma once
// Decimal numbers between device texts and the export, without binary floating point, so
// that 0.35 stays 0.35.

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

}  // namespace vessilo::open_data
