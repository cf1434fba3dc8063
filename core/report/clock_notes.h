#pragma once
// Notes on the changes of the device clock: the records before a change are in the old
// clock, which a reader of the day's times must know.

#include <cstdint>
#include <string>

#include "core/report/page_parts.h"
#include "core/report/report_period.h"

namespace vessilo::report {

// The notes for the changes that land on a day (day number of the device date); "" when none.
std::string ClockNotesOfDay(const PageContext& page, int64_t day);

// Page one's list of the changes in the period, the first few and how many more; "" when
// the clock was not changed in the period.
std::string ClockChangesPart(const PageContext& page, const Period& period);

}  // namespace vessilo::report
