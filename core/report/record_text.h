#pragma once
// How one record reads in the page's tables and tooltips, in the page's language.

#include <string>

#include "core/open_data/open_data_model.h"

namespace vessilo::report {

// "Alarm: AlrmADV_PUMP_OCCL (22) Pump site occluded", "Suspended", "Clock changed:
// 2026-03-05T08:00:00 → 2026-03-05T08:15:00"; not escaped.
std::string EventText(const open_data::DeviceEvent& event, int language);

// "4.5 U", "4 U / 90 min", "1 + 2.5 U / 60 min"; not escaped.
std::string BolusText(const open_data::Bolus& bolus, int language);

}  // namespace vessilo::report
