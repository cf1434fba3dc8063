#pragma once
// Where the program lies, and where its settings file lies.

#include <functional>
#include <string>

namespace vessilo {

// Full path of the running program file (Windows-1252); "" when it cannot be found.
std::string ProgramPath();
// The folder of the program file, without a trailing separator.
std::string ProgramFolder();

// The settings file for a program path: ".exe" at the end (any case) replaced by ".ini",
// otherwise ".ini" appended, so it is never the program file itself. "" gives "".
std::string SettingsPathFor(const std::string& programPath);

// Whether a program in this folder (a path of this machine, no trailing "/") belongs to an
// installation, whose folders are not the user's to write: a system program folder
// (/usr/bin, /usr/local/bin, ...), or a "bin" folder whose installation keeps the vessilo
// library at libraryFromBin ("../lib/libvessilo.so.1"). `exists` tells whether a file exists.
bool IsInstalledProgramFolder(const std::string& folder, const std::string& libraryFromBin,
                              const std::function<bool(const std::string&)>& exists);
// The settings file of an installed program: CONFIG/vessilo/NAME.ini, where CONFIG is
// xdgConfigHome when it is an absolute path, else home + "/.config". "" without either.
std::string UserSettingsPath(const std::string& programName, const std::string& xdgConfigHome,
                             const std::string& home);

// The settings file of the running program. Beside the program (SettingsPathFor) when it
// runs from its build folder or a folder of its own; in the user's configuration folder
// (UserSettingsPath, created when missing) when it is installed. Windows keeps the file
// beside the program.
std::string SettingsFilePath();

}  // namespace vessilo
