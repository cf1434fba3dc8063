#pragma once
// One batch import: the transfer run of the wizard for a controller history (a named file,
// or the drive scan) followed by its export step, reporting on a text stream.

#include <cstdio>
#include <string>

namespace vessilo {

struct BatchRequest {
    std::string editionKey;   // host edition, as in the wizard's invocation
    int fileNumber = 0;       // extension of the host import file
    std::string historyFile;  // "" scans the drives A: to Z:
};

// Runs the import, writes progress and failures to `messages` and, on success, the path of
// the host import file (a path of this machine) to `result`. Returns the exit status:
// 0 written, 1 the transfer or the export failed.
int RunBatchImport(const BatchRequest& request, std::FILE* messages, std::FILE* result);

}  // namespace vessilo
