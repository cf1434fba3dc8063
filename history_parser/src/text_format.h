#pragma once
// Text building: numbers appended straight into the line being built (the lines are the
// library's hot path), and printf-style building for the rare failure texts.

#include <cstdint>
#include <string>

namespace zevhist {

// The text exactly as long as it needs to be. Only for failure texts and the header.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

// "%d": the decimal value.
void AppendInt(std::string& out, int64_t value);
// "%02d": at least two digits, a zero in front of a single one.
void AppendTwoDigits(std::string& out, int64_t value);
// Hundredths of a unit: 150 "1.50", -50 "-0.50", -150 "-1.50".
void AppendInsulin(std::string& out, int64_t hundredths);
// Minutes as "hh:mm" (each part taken modulo 256, as the controller prints it).
void AppendDuration(std::string& out, int16_t minutes);

std::string InsulinText(int64_t hundredths);
std::string DurationText(int16_t minutes);

}  // namespace zevhist
