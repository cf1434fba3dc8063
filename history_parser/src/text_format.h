#pragma once
// printf-style text building and the number texts shared by every line.

#include <cstdint>
#include <string>

namespace zevhist {

// The text exactly as long as it needs to be.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Hundredths of a unit: 150 "1.50", -50 "-0.50", -150 "-1.50".
std::string InsulinText(int64_t hundredths);
// Minutes as "hh:mm" (each part taken modulo 256, as the controller prints it).
std::string DurationText(int16_t minutes);

}  // namespace zevhist
