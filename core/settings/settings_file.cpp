#include "core/settings/settings_file.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

#include "core/text/codepage1252.h"

namespace vessilo {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

struct SettingsLine {
    enum class Kind { Group, Comment, Entry, Other };
    Kind kind = Kind::Other;
    std::string name;   // group name or key
    std::string value;  // entry value, comment text, or the line as read (Other)
};

struct SettingsState {
    bool open = false;
    std::string path;
    std::vector<SettingsLine> lines;
    bool byteOrderMark = false;
    bool written = false;
    bool selected = false;
    bool pending = false;
    std::string pendingName;
    std::size_t group = 0;  // index of the current group line when selected and not pending
};

SettingsState& State() {
    static SettingsState state;
    return state;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view TrimBlanks(std::string_view text) {
    std::size_t first = 0, last = text.size();
    while (first < last && IsBlank(text[first])) ++first;
    while (last > first && IsBlank(text[last - 1])) --last;
    return text.substr(first, last - first);
}

void ParseLine(std::string_view raw, std::vector<SettingsLine>& lines) {
    const std::string_view line = TrimBlanks(raw);
    if (line.empty()) return;  // blank lines are dropped
    SettingsLine parsed;
    if (line.front() == '[') {
        const std::size_t close = line.find(']');
        if (close != std::string_view::npos) {
            parsed.kind = SettingsLine::Kind::Group;
            parsed.name = std::string(TrimBlanks(line.substr(1, close - 1)));
            lines.push_back(std::move(parsed));
            return;
        }
    } else if (line.front() == ';') {
        std::string_view comment = line.substr(1);
        if (!comment.empty() && comment.front() == ' ') comment.remove_prefix(1);
        parsed.kind = SettingsLine::Kind::Comment;
        parsed.value = std::string(comment);
        lines.push_back(std::move(parsed));
        return;
    } else {
        const std::size_t equals = line.find('=');
        if (equals != std::string_view::npos) {
            parsed.kind = SettingsLine::Kind::Entry;
            parsed.name = std::string(TrimBlanks(line.substr(0, equals)));
            parsed.value = std::string(TrimBlanks(line.substr(equals + 1)));
            lines.push_back(std::move(parsed));
            return;
        }
    }
    // Neither group, comment nor entry: kept as it stands so a rewrite loses nothing.
    parsed.kind = SettingsLine::Kind::Other;
    parsed.value = std::string(line);
    lines.push_back(std::move(parsed));
}

std::vector<SettingsLine> ParseSettings(std::string_view text) {
    std::vector<SettingsLine> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n') continue;
        ParseLine(text.substr(start, i - start), lines);
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < text.size()) ParseLine(text.substr(start), lines);
    return lines;
}

std::string WithoutLineBreaks(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c == '\r' || c == '\n') c = ' ';
    }
    return out;
}

std::string RenderSettings(const SettingsState& state) {
    std::string body;
    for (const SettingsLine& line : state.lines) {
        switch (line.kind) {
            case SettingsLine::Kind::Group:
                body += "[" + line.name + "]";
                break;
            case SettingsLine::Kind::Comment:
                body += "; " + line.value;
                break;
            case SettingsLine::Kind::Entry:
                body += line.name + " = " + line.value;
                break;
            case SettingsLine::Kind::Other:
                body += line.value;
                break;
        }
        body += "\r\n";
    }
    if (!state.byteOrderMark) return body;
    // A file that came as UTF-8 goes back as UTF-8, so its accented letters survive.
    return std::string(kByteOrderMark) + "\r\n" + Cp1252ToUtf8(body);
}

// Writes beside the target and renames over it: a failed write leaves the old file intact.
bool ReplaceFile(const std::string& path, const std::string& content) {
    namespace fs = std::filesystem;
    const fs::path target(path);
    fs::path temporary = target;
    temporary += ".tmp~";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(content.data(), static_cast<std::streamsize>(content.size()));
        out.flush();
        if (!out) {
            out.close();
            std::error_code ignored;
            fs::remove(temporary, ignored);
            return false;
        }
        out.close();
        if (out.fail()) {
            std::error_code ignored;
            fs::remove(temporary, ignored);
            return false;
        }
    }
    std::error_code error;
    fs::rename(temporary, target, error);
    if (error) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
        return false;
    }
    return true;
}

}  // namespace

void OpenSettings(const std::string& path) {
    CloseSettings();
    SettingsState& state = State();
    state = SettingsState();
    state.open = true;
    state.path = path;
    std::string text;
    {
        std::error_code error;
        if (std::filesystem::is_regular_file(std::filesystem::path(path), error)) {
            std::ifstream in(path, std::ios::binary);
            if (in) {
                text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
                if (in.bad()) text.clear();
            }
        }
    }
    if (text.compare(0, kByteOrderMark.size(), kByteOrderMark) == 0) {
        state.byteOrderMark = true;
        text = Utf8To1252(std::string_view(text).substr(kByteOrderMark.size()));
    }
    state.lines = ParseSettings(text);
}

void SelectGroup(std::string_view name) {
    SettingsState& state = State();
    if (!state.open) return;
    state.selected = true;
    for (std::size_t i = 0; i < state.lines.size(); ++i) {
        if (state.lines[i].kind == SettingsLine::Kind::Group &&
            SameText1252NoCase(state.lines[i].name, name)) {
            state.group = i;
            state.pending = false;
            return;
        }
    }
    state.pending = true;
    state.pendingName = std::string(name);
}

std::string ReadSetting(std::string_view key, std::string_view defaultValue) {
    const SettingsState& state = State();
    if (!state.open || !state.selected || state.pending) return std::string(defaultValue);
    for (std::size_t i = state.group + 1; i < state.lines.size(); ++i) {
        const SettingsLine& line = state.lines[i];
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
    const std::string cleanKey = WithoutLineBreaks(TrimBlanks(key));
    const std::string cleanValue = WithoutLineBreaks(TrimBlanks(value));
    if (state.pending) {
        SettingsLine group;
        group.kind = SettingsLine::Kind::Group;
        group.name = WithoutLineBreaks(state.pendingName);
        state.lines.push_back(std::move(group));
        state.group = state.lines.size() - 1;
        state.pending = false;
    }
    std::size_t end = state.group + 1;
    for (; end < state.lines.size(); ++end) {
        SettingsLine& line = state.lines[end];
        if (line.kind == SettingsLine::Kind::Group) break;
        if (line.kind == SettingsLine::Kind::Entry && SameText1252NoCase(line.name, cleanKey)) {
            line.value = cleanValue;
            state.written = true;
            return;
        }
    }
    SettingsLine entry;
    entry.kind = SettingsLine::Kind::Entry;
    entry.name = cleanKey;
    entry.value = cleanValue;
    state.lines.insert(state.lines.begin() + static_cast<std::ptrdiff_t>(end), std::move(entry));
    state.written = true;
}

bool CloseSettings() {
    SettingsState& state = State();
    bool ok = true;
    if (state.open && state.written) ok = ReplaceFile(state.path, RenderSettings(state));
    state = SettingsState();
    return ok;
}

}  // namespace vessilo
