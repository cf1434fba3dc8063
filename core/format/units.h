#pragma once
// Glucose units and decimal-separator normalisation, shared by the importers and the host
// import file so that all outputs agree.

#include <cstdint>
#include <string>
#include <string_view>

namespace vessilo {

// mg/dl per mmol/l; the same factor converts ketone values for the host import file.
inline constexpr double kGlucoseUnitFactor = 18.0;

// value / 18.0, not rounded.
double MmolFromMgdl(int64_t value);

// Every "," replaced by "."; nothing else changes (no trimming, no number check).
std::string NormaliseDecimalText(std::string_view text);

}  // namespace vessilo
