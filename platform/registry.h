#pragma once
// Read-only access to registry string values. On POSIX the registry is the prefix's
// registry.reg (the registry editor's export format); a missing file is an empty registry.

#include <string>

namespace vessilo {

enum class RegistryRoot { LocalMachine, CurrentUser };

// The value's data as text: strings and expandable strings as stored (nothing expanded),
// 32-bit numbers as decimal text, binary data as two upper-case hex digits per byte.
// Key and value names compare without regard to case; "" names the key's default value.
// A missing key or value, an unsupported type or a malformed entry gives "".
std::string ReadRegistryText(RegistryRoot root, const std::string& key,
                             const std::string& valueName);

// Where the values are read from, for messages: the prefix's registry.reg on POSIX (a
// line it does not understand is named on standard error), "the registry" on Windows.
std::string RegistryLocation();

}  // namespace vessilo
