#pragma once
// Where the program lies, and its settings file beside it.

#include <string>

namespace vessilo {

// Full path of the running program file (Windows-1252); "" when it cannot be found.
std::string ProgramPath();
// The folder of the program file, without a trailing separator.
std::string ProgramFolder();

// The settings file for a program path: ".exe" at the end (any case) replaced by ".ini",
// otherwise ".ini" appended, so it is never the program file itself. "" gives "".
std::string SettingsPathFor(const std::string& programPath);
// SettingsPathFor(ProgramPath()).
std::string SettingsFilePath();

}  // namespace vessilo
