#pragma once
// The history-file import of the pump controller (devices 157 and 1000): finds the history
// file, runs the history parser library over it and answers the transfer run.

#include <string>

#include "core/session/import_session.h"

namespace vessilo {

// `path` "" scans the drives A: to Z: (device 157); otherwise the named file is used
// (device 1000). The session's record sink is told of the file read and, when it wants
// them, of every line. Answers the result header followed by the
// field-name line and the records, the header alone when there are no records, or
// "NOT FOUND", "CANCELLED", "ERROR|NOFILE", "ERROR|NODLL", "ERROR|UNKNOWN FILE",
// "ERROR|PARSING ERROR".
std::string ImportHistory(ImportSession& session, const std::string& path);

}  // namespace vessilo
