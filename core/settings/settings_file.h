#pragma once
// The program's settings files ("[group]" lines, "key = value" entries, ";" comments).
// One file is open at a time; opening another closes (and if written, saves) the previous.
// Groups and keys compare without regard to case. Entries before the first group line are
// never found. A file starting with a UTF-8 or UTF-16 byte-order mark is read in that
// encoding (converted to 1252). Paths are program paths (platform/files.h).

#include <string>
#include <string_view>

namespace vessilo {

// Reads and parses the whole file; a missing or unreadable file gives an empty set of lines
// that remembers the path (a later write creates a missing file, never an unreadable one).
void OpenSettings(const std::string& path);

// Makes the first group of that name current; an absent name is remembered as pending.
void SelectGroup(std::string_view name);

// Value of the first entry with that key in the current group, else `defaultValue` (also
// when no file is open, no group is selected or the group is pending).
std::string ReadSetting(std::string_view key, std::string_view defaultValue);

// Replaces the key's value in the current group or appends the entry after the group's last
// line that is not blank; a pending group is first appended as a new group line at the end
// of the file. Writing the value the key already has changes nothing.
// CR and LF in key or value become blanks (a value can never add lines). Ignored when no
// file is open or no group was selected.
void WriteSetting(std::string_view key, std::string_view value);

// If a value changed: writes the whole file to a temporary file in the same folder and
// renames it over the old one (a link is rewritten at its target, the file keeps its
// permissions). Lines not changed come back byte for byte in the file's encoding; changed
// and new ones read "key = value". Returns false when that failed (the old file stays as it
// was); true otherwise, also when nothing had to be written. Then forgets the file.
bool CloseSettings();

}  // namespace vessilo
