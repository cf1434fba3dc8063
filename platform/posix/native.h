#pragma once
// Helpers shared by the POSIX implementation, working on paths of this machine (UTF-8).

#include <string>

namespace vessilo::posix {

// Reads a whole regular file given by a path of this machine.
bool ReadNativeFile(const std::string& native, std::string& bytes);

// Whether a path of this machine names a regular file (links followed).
bool IsNativeRegularFile(const std::string& native);

// The running program file; "" when it cannot be found.
std::string NativeProgramPath();

}  // namespace vessilo::posix
