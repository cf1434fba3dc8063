#pragma once
// Reading the logs-information message and every log record message after it.

#include "history_parser/src/library_state.h"

namespace vessilo::history {

// Runs once per context (the first line request). False with the "Stop\t..." text in the
// context's lastError.
bool ReadLogRecords(LibraryState& state);

}  // namespace vessilo::history
