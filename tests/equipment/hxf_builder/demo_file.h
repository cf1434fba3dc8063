#pragma once
// A realistic week of controller history, used by the demo and by tests that want a file
// with every kind of line in it.

#include "tests/equipment/hxf_builder/hxf_builder.h"

namespace hxf {

HxfFile DemoWeek();

// A file filled to the logs' capacity (7181 history and 3620 alarm records over about a
// year of days, twenty records a day), or with fewer records when asked.
HxfFile FullCapacity(int historyRecords = 7181, int alarmRecords = 3620);

}  // namespace hxf
