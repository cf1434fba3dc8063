#pragma once
// Runs the history parser library over one history file and collects its text lines.

#include <string>

namespace vessilo {

// The library's Windows file name; the loader finds it beside the program first.
inline constexpr const char* kHistoryLibraryName = "vessilo.dll";

// Loads the library afresh, hands it the whole file and pulls every line until it reports
// the end; unloads it before returning. Answers the lines, each ended by CR (the last one
// empty at a normal end), or "ERROR|NOFILE" (no path), "ERROR|NODLL" (library not
// loadable), "ERROR|UNKNOWN FILE" (library without SpecifyInputFile) or
// "ERROR|PARSING ERROR" (the library refused the file; also a missing or empty file).
std::string ReadHistoryFile(const std::string& path);

}  // namespace vessilo
