#pragma once
// One transfer run: find the port, call the device's importer, and turn its answer into
// the typed transfer result (its block: "HELVOR IMPORT FORMAT" + CR LF + the answer, and the
// records the importer gave typed).

#include <string>
#include <string_view>

#include "core/records/import_record.h"  // kTransferOk, kImportFormatLine
#include "core/session/import_session.h"
#include "core/session/transfer_result.h"

namespace vessilo {

// The header template every importer starts its answer from, ending in CR "BEGIN DATA".
const std::string& HeaderTemplate();

// Runs the session's device: the port that answered last time first, then every port (one
// attempt for importers without ports), until one answers or the user cancels.
TransferResult RunTransfer(ImportSession& session);

// The importer of the session's device for one port attempt (the session's own importer
// when it has one); "" for a device without importer.
std::string CallImporter(ImportSession& session, int port);

// False for importers that do not talk to a port (the controller's history, from a drive or a
// named file): one attempt answers for every port, so the run makes only one.
bool ImporterUsesPorts(int device);

// The result header line of a transfer result (its second line, after "HELVOR IMPORT
// FORMAT"), for reading header values without a pass over the records.
std::string_view TransferHeaderLine(std::string_view transfer);

// Step after a successful answer: time of import, emptied placeholders, "^^" reduced,
// the format line in front. Exposed for tests.
std::string CompleteTransferAnswer(const std::string& answer);

}  // namespace vessilo
