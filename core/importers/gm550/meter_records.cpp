/*
 * Sorts one meter slot into a problem, nothing, or a glucose datum in the document, with origin
 * "meter" and the slot number.
 */
#include "core/importers/gm550/meter_records.h"

#include <cstdio>

namespace vessilo::open_data {

void AddMeterReading(int slot, const gm550::Reading* reading, Document& document) {
    if (reading == nullptr) {
        document.problems.push_back({"meter", slot, "the meter did not give this reading", {}});
        return;
    }
    // An empty slot adds neither a datum nor a problem.
    if (reading->glucose == 0) return;
    const DeviceTime time{reading->year, reading->month, reading->day, reading->hour,
                          reading->minute, 0};
    if (!IsCalendarTime(time)) {
        char text[96];
        // snprintf cuts the text at 95 characters, for example "impossible date 2023-02-30 08:15
        // (120 mg/dL)".
        std::snprintf(text, sizeof text, "impossible date %04d-%02d-%02d %02d:%02d (%d mg/dL)",
                      reading->year, reading->month, reading->day, reading->hour,
                      reading->minute, reading->glucose);
        document.problems.push_back({"meter", slot, text, {}});
        return;
    }
    Smbg smbg;
    smbg.value = reading->glucose;
    // Unlike the text records, the value stays raw: 700 is kept as 700, with range High and
    // threshold 600.
    if (reading->glucose < kMeterLow) {
        smbg.range = Smbg::Range::Low;
        smbg.threshold = kMeterLow;
    } else if (reading->glucose > kMeterHigh) {
        smbg.range = Smbg::Range::High;
        smbg.threshold = kMeterHigh;
    }
    smbg.controlSolution = reading->control;
    smbg.deleted = reading->deleted;
    smbg.temperatureWarning = reading->temperature;
    Datum datum;
    datum.deviceTime = time;
    datum.origin = {"meter", slot};
    datum.payload = smbg;
    document.data.push_back(std::move(datum));
}

}  // namespace vessilo::open_data
