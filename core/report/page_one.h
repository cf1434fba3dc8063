#pragma once
// The report's first page, what a clinic looks at first: who and when, whether the data
// suffice, glucose with the consensus ranges, the day by time of day, insulin, and the
// settings in force. Sized to print on one A4 or Letter page.

#include <string>

#include "core/report/clinic_figures.h"
#include "core/report/page_parts.h"

namespace vessilo::report {

// `deviceRange` is the device's own glucose goal (or the standard range where it has none).
std::string PageOne(const PageContext& page, const PeriodFigures& figures,
                    const TargetRange& deviceRange);

}  // namespace vessilo::report
