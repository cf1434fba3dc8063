#pragma once
// Small text pieces of the page: escaping and numbers, dates and times as people read them.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/open_data/open_data_model.h"

namespace vessilo::report {

// Safe inside element content and quoted attribute values; control characters (but tab and
// line feed) become U+FFFD.
std::string Escape(std::string_view text);

// Fixed digits after the language's decimal separator ("12.35", "12,35").
std::string Fixed(double value, int digits, int language);
// A device decimal with its own digits, trailing zeros dropped ("0.35", "0,35").
std::string DecimalDisplay(const open_data::Decimal& value, int language);

// "2026-03-08"
std::string DateText(int64_t dayNumber);
// Monday 0 .. Sunday 6
int Weekday(int64_t dayNumber);
// "07:05" from device seconds
std::string ClockText(int64_t deviceSeconds);

}  // namespace vessilo::report
