#pragma once
// What is checked before anything is read: the outputs (two naming one file, the history
// file named as an output, a target that is never written) and SOURCE_DATE_EPOCH.

#include <string>

#include "programs/vessilo-import/command_line.h"

namespace vessilo::batch {

// 0 when the run may go on, else its exit status (kExitUsage or kExitFailed) with the
// message in `why`.
int CheckBeforeReading(const Options& options, std::string& why);

// The same check of the outputs against the history file the drive scan found (a program
// path), once it is known: "" or the usage error.
std::string CheckFoundInput(const Options& options, const std::string& found);

}  // namespace vessilo::batch
