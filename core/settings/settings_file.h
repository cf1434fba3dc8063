#pragma once
// The program's settings files ("[group]" lines, "key = value" entries, ";" comments).
// One file is open at a time; opening another closes (and if written, saves) the previous.
// Groups and keys compare without regard to case. Entries before the first group line are
// never found. A file starting with the UTF-8 byte-order mark is read as UTF-8 (converted
// to 1252) and written back as UTF-8 with the mark followed by an empty line.

#include <string>
#include <string_view>

namespace vessilo {

// Reads and parses the whole file; a missing or unreadable file gives an empty set of lines
// that remembers the path (a later write creates the file).
void OpenSettings(const std::string& path);

// Makes the first group of that name current; an absent name is remembered as pending.
void SelectGroup(std::string_view name);

// Value of the first entry with that key in the current group, else `defaultValue` (also
// when no file is open, no group is selected or the group is pending).
std::string ReadSetting(std::string_view key, std::string_view defaultValue);

// Replaces the key's value in the current group or appends the entry at the end of the
// group; a pending group is first appended as a new group line at the end of the file.
// CR and LF in key or value become blanks (a value can never add lines). Ignored when no
// file is open or no group was selected.
void WriteSetting(std::string_view key, std::string_view value);

// If anything was written: writes the whole file to a temporary file in the same folder
// and renames it over the old one. Returns false when that failed (the old file stays as it
// was); true otherwise, also when nothing had to be written. Then forgets the file.
bool CloseSettings();

}  // namespace vessilo
