#pragma once
// From decoded GM550 readings to import records and the importer's part of the result
// header. Pure text work: no port, no program state.

#include <string>
#include <string_view>

#include "core/importers/gm550/gm550_protocol.h"
#include "core/records/record_template.h"

namespace vessilo {
namespace gm550 {

// Display name by device number: 123 "GM550", 124 "ClickStar GM550", 125 "Kesta",
// 148 "nuvaro Kesta"; "" for any other number.
std::string MeterName(int device);

// Whether a reading becomes a record: glucose 0 marks an empty memory slot, and a date or
// time that no calendar has (month 13, day 32, 25 o'clock) comes from damaged memory and
// would reach the host as a wrong date.
bool IsRecordable(const Reading& reading);

// The record of a recordable reading, on the standard record template. `number` is the
// count of records made before it. Glucose below 10 is stored as 9 with LO, above 600 as 601
// with HI; every reading is PLASMA.
RecordValues ReadingRecord(const Reading& reading, int number);

// The header template with the meter's placeholders filled; the transfer run fills the rest.
std::string MeterHeader(std::string_view headerTemplate, int device, std::string_view meterId,
                        int records, std::string_view portName);

}  // namespace gm550
}  // namespace vessilo
