#pragma once
// A serial meter's decoded readings to open-data records.

#include "core/importers/gm550/gm550_protocol.h"
#include "core/open_data/open_data_model.h"

namespace vessilo::open_data {

// One memory slot as the meter import went through it: `reading` nullptr when the slot
// could not be read (a problem); an empty slot (glucose 0) is no record; a reading with a
// date no calendar has is a problem, since its moment is unknown.
void AddMeterReading(int slot, const gm550::Reading* reading, Document& document);

// The meter's measuring range: readings below 10 and above 600 mg/dL are outside it.
inline constexpr int kMeterLow = 10;
inline constexpr int kMeterHigh = 600;

}  // namespace vessilo::open_data
