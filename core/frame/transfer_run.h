#pragma once
// One transfer run: find the port, call the device's importer, and turn its answer into
// the transfer result ("HELVOR IMPORT FORMAT" + CR LF + transfer block, or "ERROR|" +
// the first field of the answer).

#include <functional>
#include <string>

#include "core/records/import_record.h"  // kTransferOk, kImportFormatLine

namespace vessilo {

// The header template every importer starts its answer from, ending in CR "BEGIN DATA".
const std::string& HeaderTemplate();
// "[NO]|[DATE]|...|[PARSEINFO]"
const std::string& RecordTemplate();

// `progressBar` and `statusLine` are the control numbers bound for SetProgress and
// SetStatusText while importers work (0: none). Stores the result in
// Program().transferResult and returns it.
std::string RunTransfer(int device, int progressBar, int statusLine);

// The importer of a device for one port attempt; "" for a device without importer.
std::string CallImporter(int device, int port);

// False for importers that do not talk to a port (the controller's history, from a drive or a
// named file): one attempt answers for every port, so the run makes only one.
bool ImporterUsesPorts(int device);

// The whole answer of the last attempt of the last run when it failed ("ERROR|PARSING
// ERROR", "NOT FOUND", ...), "" after a success: the reason the transfer result shortens to
// "ERROR", without running the importer again.
const std::string& LastFailedAnswer();

// When set, answers every port attempt in place of the importer table (tests, simulators).
std::function<std::string(int device, int port)>& ImporterOverride();

// Step after a successful answer: time of import, emptied placeholders, "^^" reduced,
// the format line in front. Exposed for tests.
std::string CompleteTransferAnswer(const std::string& answer);

}  // namespace vessilo
