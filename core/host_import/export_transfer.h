#pragma once
// The export step: hands the last transfer to the host as a host import file in the host
// edition's import folder.

#include <string>

#include "core/session/run_frame.h"
#include "core/session/transfer_result.h"

namespace vessilo {

struct ExportOutcome {
    enum class Kind {
        Written,      // the host import file is in place
        NoFolder,     // the registry names no import folder; nothing written
        Refused,      // the transfer result is not a transfer block; nothing written
        WriteFailed,  // the file could not be written; nothing was left and nothing replaced
    };
    Kind kind = Kind::NoFolder;
    std::string path;    // the host import file's name ("" without an import folder)
    std::string reason;  // WriteFailed: the system's reason, in its own words
};

// "importdir" of "software\norvantis\" + edition key, current user first, then the machine;
// a trailing "\" added when missing.
std::string HostImportFolder(const std::string& editionKey);

// The file name for a moment and a file number: folder + DDMMYYYYhhmmss + "." + the file
// number padded on the left with "0" to five characters (longer texts keep their first five).
std::string HostImportFileName(const std::string& folder, int fileNumber, int moment);

// What the host asked for when it started the program.
struct HostFileRequest {
    std::string editionKey;     // names the registry key of the import folder
    int fileNumber = 0;         // the file name's extension
    std::string selectedUsers;  // "[n][m]...": only these users' records; "" for all
};

// Writes the transfer for the request's users into the edition's import folder, named by
// the current moment and the file number. A name already there (a file the host has not
// read yet, a folder, a link) is never replaced: the next second's name is taken. Without a
// folder it shows "Export to: HELVOR" on the frame's status line instead.
ExportOutcome ExportTransfer(const TransferResult& transfer, const HostFileRequest& request,
                             RunFrame& frame);

}  // namespace vessilo
