#pragma once
// The moment the exports carry as exportedAt: now, or the fixed moment of
// SOURCE_DATE_EPOCH (seconds since 1970, the reproducible builds' convention), which makes
// two exports of one file byte-identical.

#include <cstdint>
#include <string>

namespace vessilo::batch {

// Why SOURCE_DATE_EPOCH cannot be used ("" when it is unset, empty, or a whole number of
// seconds within the years 0000 to 9999).
std::string CheckSourceDateEpoch();

// Milliseconds since 1970 (UTC).
int64_t ExportMoment();

}  // namespace vessilo::batch
