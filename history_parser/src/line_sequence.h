#pragma once
// What GetNextRecord hands out, one line per call, and the header text.

#include <string>

#include "history_parser/src/library_state.h"

namespace vessilo::history {

// Prepares the sequence once the log records have been read.
void StartLineSequence(LibraryState& state);
// Writes the next line into line (emptied first). False at the end of the sequence; line
// then holds a failure text or "".
bool NextSequenceLine(LibraryState& state, std::string& line);

std::string BuildHeaderText(const ParseContext& context);

}  // namespace vessilo::history
