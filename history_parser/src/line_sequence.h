#pragma once
// What GetNextRecord hands out, one line per call, and the header text.

#include <string>

#include "history_parser/src/library_state.h"

namespace zevhist {

struct NextLine {
    bool ok = false;  // false: end of the sequence; line then holds a failure text or ""
    std::string line;
};

// Prepares the sequence once the log records have been read.
void StartLineSequence(LibraryState& state);
NextLine NextSequenceLine(LibraryState& state);

std::string BuildHeaderText(const ParseContext& context);

}  // namespace zevhist
