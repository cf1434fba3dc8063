#pragma once
// The serial meter import for the GM550 family (devices 123, 124, 125 and 148): finds the
// meter on a COM port, reads every stored reading and answers with the importer's part of
// the transfer block, or "NOT FOUND", "CANCELLED", "ERROR|4".

#include <string>
#include <string_view>

#include "core/importers/gm550/gm550_protocol.h"
#include "core/session/import_session.h"
#include "platform/serial_port.h"

namespace vessilo {

// `port` 0 searches COM1 to COM256; `discardRecords` non-zero keeps the counts but drops
// the record lines. Uses the session's device number, templates and cancel flag, and tells
// its record sink of every stored reading. A reading that still fails after its retries is
// passed over and counted in the session's unreadRecords (of expectedRecords, the stored
// count); the readings that were read are kept.
std::string ImportSerialMeter(ImportSession& session, int port, int discardRecords);

// One command ("R" for record `recordNumber`, 0 being the header; "SERNO" for the serial
// number) on the open port, tried 1 + `retries` times. 1 when a reply was accepted, which
// then stays in the session's serial reply buffer; 0 otherwise, at once when cancelled.
int Exchange(ImportSession& session, SerialPort& port, std::string_view command, int recordNumber,
             int retries);

}  // namespace vessilo
