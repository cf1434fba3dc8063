#pragma once
// Notes on the changes of the device clock: the records before a change are in the old
// clock, which a reader of the day's times must know.

#include <cstdint>
#include <string>

#include "core/report/page_parts.h"

namespace vessilo::report {

// The notes for the changes that land on a day (day number of the device date); "" when none.
std::string ClockNotesOfDay(const PageContext& page, int64_t day);

// Page one's list of every change; "" when the clock was never changed.
std::string ClockChangesPart(const PageContext& page);

}  // namespace vessilo::report
