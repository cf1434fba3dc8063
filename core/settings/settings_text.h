#pragma once
// The text of a settings file, kept as it was stored: every line keeps its bytes in the
// file's own encoding (Windows-1252, UTF-8 after a byte-order mark, UTF-16 after its mark),
// so that a rewrite gives back byte for byte every line the program did not change.

#include <string>
#include <string_view>
#include <vector>

namespace vessilo {

enum class SettingsEncoding { Ansi, Utf8, Utf16LE, Utf16BE };

struct SettingsLine {
    enum class Kind { Group, Comment, Entry, Blank, Other };
    Kind kind = Kind::Other;
    std::string name;      // group name or key (Windows-1252)
    std::string value;     // entry value, comment text, or the trimmed line (Other)
    std::string stored;    // the bytes as read, without the line end ("" for a made line)
    std::string end;       // its line end as read ("" on a last line without one)
    bool changed = false;  // made or changed by the program: written from name and value
};

struct SettingsText {
    SettingsEncoding encoding = SettingsEncoding::Ansi;
    std::string mark;  // the byte-order mark as read
    std::vector<SettingsLine> lines;
    std::string tail;  // an odd last byte of a UTF-16 file
};

// Without the blanks and tabs at both ends: how keys, values and group names are read, and
// so how the program stores them.
std::string_view TrimSettingsBlanks(std::string_view text);

// Splits the bytes into lines (CR LF, LF or CR end a line) and parses each: "[name]" starts
// a group, ";" a comment, key "=" value an entry (blanks and tabs around both trimmed).
SettingsText ParseSettingsText(std::string_view bytes);

// The file's bytes: unchanged lines as stored, changed ones as "[name]", "; comment" or
// "key = value", in the file's encoding, with their own line end or CR LF.
std::string RenderSettingsText(const SettingsText& text);

}  // namespace vessilo
