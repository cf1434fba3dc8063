#pragma once
// Multi-day controller histories drawn from a seed, for property tests, comparisons of two
// library builds and the fuzz seed corpus. The same seed always gives the same file.

#include <cstdint>

#include "tests/equipment/hxf_builder/hxf_builder.h"

namespace hxf {

struct RandomShape {
    // Records that failed their CRC at random places, day marks and the newest record
    // included (status 4).
    bool crcDamage = false;
    // Shapes a well-kept controller does not write: missing day marks, alarms dated apart
    // from their clock or on days without history, clocks never set (2008), alarm type 0.
    bool oddities = false;
};

// Days with basal, bolus (some with a calculation), glucose, carbohydrate, suspend and
// alarm records, hidden records, and alarms between the records. Without oddities, every
// day carries both marks, every clock follows its date and time, and every alarm lies on a
// day that has history, or before the oldest one.
HxfFile RandomHistory(uint64_t seed, RandomShape shape);

}  // namespace hxf
