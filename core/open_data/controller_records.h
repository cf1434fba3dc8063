#pragma once
// The controller's history, as the history parser library hands it out in text lines, to
// open-data records: readings, boluses with their calculator records, basal intervals,
// food, events, alarms, daily totals, settings and schedules; unreadable records become
// problems. Nothing the lines hold is dropped.

#include <string_view>
#include <vector>

#include "core/open_data/open_data_model.h"

namespace vessilo::open_data {

// `lines` in the library's order (configuration first, then the history newest first), each
// without its line end; Windows-1252. Appends to `document` (data sorted, basal durations
// filled, settings dated at the newest record).
void AddControllerRecords(const std::vector<std::string_view>& lines, Document& document);

// The alarm family of the open model for a device alarm name ("AlrmHAZ_PUMP_VOL" gives
// "no_insulin"); "other" for names without a family.
const char* AlarmTypeFor(std::string_view deviceName);

}  // namespace vessilo::open_data
