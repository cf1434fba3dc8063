#pragma once
// One batch import: the wizard's transfer run for a controller history (a named file, or
// the drive scan) or a serial meter, then the open-data exports and the host import file,
// reporting on text streams.

#include <cstdio>

#include "programs/vessilo-import/command_line.h"

namespace vessilo {

// Writes progress and failures to `messages` and, on success, what was written (the host
// import file's path first, then the JSON file and the CSV folder) to `result`, one per
// line. Returns the exit status of command_line.h.
int RunBatchImport(const batch::Options& options, std::FILE* messages, std::FILE* result);

}  // namespace vessilo
