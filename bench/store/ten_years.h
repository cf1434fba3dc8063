#pragma once
// Ten years of one person's controller history as the HXF builder writes it, one file a year
// (a controller holds about a year), and the newest 90 days as one import of their own.

#include <string>

#include "tests/store/long_history.h"

namespace store_bench {

inline constexpr int kYears = 10;
inline constexpr int kDaysPerYear = 365;

// Year `year` (0 oldest): its own numbers, so that the years never look alike.
inline hxf::HxfFile Year(int year) {
    return store_history::LongHistory(static_cast<uint64_t>(100 + year), kDaysPerYear,
                                      year * kDaysPerYear, 1000 + static_cast<uint32_t>(year) * 10000);
}

// The newest 90 days: the end of the newest year.
inline hxf::HxfFile Last90Days() {
    return store_history::Slice(Year(kYears - 1), kDaysPerYear - 90, kDaysPerYear - 1);
}

}  // namespace store_bench
