#pragma once
// The registry editor's export format, as the prefix's registry.reg holds it. Kept apart
// from the file access so that damaged files can be fed to it directly.

#include <string>

#include "platform/registry.h"

namespace vessilo {

// The value's text from the raw bytes of an export file (UTF-16LE with its mark, UTF-8 with
// or without one); "" as ReadRegistryText gives it.
std::string RegistryFileText(const std::string& raw, RegistryRoot root, const std::string& key,
                             const std::string& valueName);

// The first line of an export file that is not understood ("line 3: ..."); "" when every
// line is.
std::string RegistryFileProblem(const std::string& raw);

}  // namespace vessilo
