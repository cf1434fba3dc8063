#pragma once
// Recognition of a history file from its header messages.

#include "history_parser/src/library_state.h"

namespace vessilo::history {

// Reads every header message; returns the result code of SpecifyInputFile (0 to 7).
int RecognizeHeader(LibraryState& state);

}  // namespace vessilo::history
