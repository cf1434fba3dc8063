/*
 * Keeps one settings file in process-wide state: OpenSettings parses it into lines, SelectGroup
 * fixes the current group line or remembers a missing name as pending, ReadSetting and
 * WriteSetting scan from that group line up to the next group line, and CloseSettings writes the
 * lines back only when a write changed something. Reads and writes before a SelectGroup give
 * defaults or are dropped, and nothing reaches the disk until CloseSettings or the next
 * OpenSettings.
 */
#include "core/settings/settings_file.h"

#include <vector>

#include "core/settings/settings_text.h"
#include "core/text/codepage1252.h"
#include "platform/files.h"

namespace vessilo {

namespace {

// Selected and pending together mean the group is not in the file yet; written asks CloseSettings
// to render and save.
struct SettingsState {
    bool open = false;
    std::string path;
    SettingsText text;
    bool unreadable = false;  // there, but could not be read: never rewritten
    bool written = false;
    bool selected = false;
    bool pending = false;
    std::string pendingName;
    std::size_t group = 0;  // index of the current group line when selected and not pending
};

// A function-local static: one state for the process, shared by every function here.
SettingsState& State() {
    static SettingsState state;
    return state;
}

// Each break character becomes one blank, so "a\r\nb" turns into "a  b", with two blanks.
std::string WithoutLineBreaks(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c == '\r' || c == '\n') c = ' ';
    }
    return out;
}

SettingsLine MadeLine(SettingsLine::Kind kind, std::string name, std::string value) {
    SettingsLine line;
    line.kind = kind;
    line.name = std::move(name);
    line.value = std::move(value);
    // Marked changed, the line is rendered from its kind, name and value rather than from its
    // stored bytes.
    line.changed = true;
    return line;
}

}  // namespace

void OpenSettings(const std::string& path) {
    CloseSettings();
    SettingsState& state = State();
    state = SettingsState();
    state.open = true;
    state.path = path;
    std::string bytes;
    if (!ReadWholeFile(path, bytes)) {
        bytes.clear();
        // A file that is there but cannot be read would lose everything in a rewrite.
        state.unreadable = FileExists(path);
    }
    // Empty bytes give no lines, so a missing file starts empty.
    state.text = ParseSettingsText(bytes);
}

void SelectGroup(std::string_view name) {
    SettingsState& state = State();
    if (!state.open) return;
    state.selected = true;
    // The first matching group wins; a later group of the same name is never current.
    for (std::size_t i = 0; i < state.text.lines.size(); ++i) {
        if (state.text.lines[i].kind == SettingsLine::Kind::Group &&
            SameText1252NoCase(state.text.lines[i].name, name)) {
            state.group = i;
            state.pending = false;
            return;
        }
    }
    // Reads then give defaults; the first WriteSetting adds the group line.
    state.pending = true;
    state.pendingName = std::string(name);
}

std::string ReadSetting(std::string_view key, std::string_view defaultValue) {
    const SettingsState& state = State();
    if (!state.open || !state.selected || state.pending) return std::string(defaultValue);
    for (std::size_t i = state.group + 1; i < state.text.lines.size(); ++i) {
        const SettingsLine& line = state.text.lines[i];
        if (line.kind == SettingsLine::Kind::Group) break;
        if (line.kind == SettingsLine::Kind::Entry && SameText1252NoCase(line.name, key)) {
            return line.value;
        }
    }
    return std::string(defaultValue);
}

void WriteSetting(std::string_view key, std::string_view value) {
    SettingsState& state = State();
    if (!state.open || !state.selected) return;
    std::vector<SettingsLine>& lines = state.text.lines;
    const std::string cleanKey = WithoutLineBreaks(TrimSettingsBlanks(key));
    const std::string cleanValue = WithoutLineBreaks(TrimSettingsBlanks(value));
    if (state.pending) {
        lines.push_back(
            MadeLine(SettingsLine::Kind::Group, WithoutLineBreaks(state.pendingName), ""));
        state.group = lines.size() - 1;
        state.pending = false;
        state.written = true;
    }
    // New entries go after the group's last line that is not blank, so that a blank line
    // before the next group stays there.
    std::size_t insertAt = state.group + 1;
    for (std::size_t i = state.group + 1; i < lines.size(); ++i) {
        SettingsLine& line = lines[i];
        if (line.kind == SettingsLine::Kind::Group) break;
        if (line.kind == SettingsLine::Kind::Entry && SameText1252NoCase(line.name, cleanKey)) {
            if (line.value == cleanValue) return;  // the same value: nothing to rewrite
            line.value = cleanValue;
            line.changed = true;
            state.written = true;
            return;
        }
        // Example: group, entry, blank, next group: insertAt ends at 2, so the new entry goes
        // before the blank.
        if (line.kind != SettingsLine::Kind::Blank) insertAt = i + 1;
    }
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(insertAt),
                 MadeLine(SettingsLine::Kind::Entry, cleanKey, cleanValue));
    state.written = true;
}

bool CloseSettings() {
    SettingsState& state = State();
    bool ok = true;
    if (state.open && state.written) {
        // An unreadable file returns false without writing; either way the state is forgotten
        // below.
        ok = !state.unreadable && WriteWholeFile(state.path, RenderSettingsText(state.text));
    }
    state = SettingsState();
    return ok;
}

}  // namespace vessilo
