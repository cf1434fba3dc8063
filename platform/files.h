#pragma once
// Files and paths. Paths are program texts (Windows-1252): "E:\dir\h.hxf" resolves through
// the prefix's drive letters, "\" separates folders everywhere, and a path without a drive
// letter is a path of this machine.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vessilo {

// The folder that stands for the Windows installation (VESSILO_PREFIX, else ~/.vessilo),
// as a path of this machine.
std::string PrefixFolder();

// The path of this machine for a program path; "" when it names a drive that is missing.
std::string NativePath(const std::string& path);

// Reads a whole regular file. False (and `bytes` empty) when it cannot be read.
bool ReadWholeFile(const std::string& path, std::string& bytes);
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes);

// Creates or replaces a file in one piece: written to a temporary file in the same folder,
// then renamed over the target, so a failed write leaves the previous file as it was. A link
// is replaced at its target (the link stays); an existing file keeps its permissions.
bool WriteWholeFile(const std::string& path, const std::string& bytes);

// Puts a new file in place in one piece and never replaces anything: the bytes go to a
// temporary file in `folder` (named so that it cannot pass for one of the program's files,
// and removed by a later write should the process die before it is placed), which then takes
// the first name `nameFor(0)`, `nameFor(1)`, ... (full paths in `folder`) that nothing bears,
// also no link, which is never followed. At most `attempts` names are tried.
// `placed` is the name taken; `reason` the system's own words for a failure.
enum class NewFileResult { Placed, AllTaken, Failed };
NewFileResult PlaceNewFile(const std::string& folder, const std::string& bytes,
                           const std::function<std::string(int)>& nameFor, int attempts,
                           std::string& placed, std::string& reason);

bool FileExists(const std::string& path);    // a regular file
bool FolderExists(const std::string& path);  // a folder
// Size in bytes of a regular file; -1 when there is none.
int64_t FileSize(const std::string& path);

}  // namespace vessilo
