/*
 * Turns a settings file's bytes into lines and back. ParseSettingsText picks the encoding from a
 * byte-order mark, splits at CR, LF or CR LF, and keeps each line's raw bytes and line end while
 * parsing a Windows-1252 decoding of it into kind, name and value. RenderSettingsText writes
 * unchanged lines from those raw bytes and re-encodes only lines marked changed, so comments,
 * spacing and odd lines survive. The mark and a stray odd byte of a UTF-16 file are kept aside and
 * written back as they were.
 */
#include "core/settings/settings_text.h"

#include <cstdint>

#include "core/text/codepage1252.h"
#include "platform/portable/cp1252.h"

namespace vessilo {

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LEMark = "\xFF\xFE";
constexpr std::string_view kUtf16BEMark = "\xFE\xFF";

// UTF-16 steps two bytes per unit, UTF-8 and the code page one.
std::size_t UnitSize(SettingsEncoding encoding) {
    return encoding == SettingsEncoding::Utf16LE || encoding == SettingsEncoding::Utf16BE ? 2 : 1;
}

// For UTF-16 it reads bytes i and i + 1, so callers keep i + 1 within the bytes.
uint32_t UnitAt(std::string_view bytes, std::size_t i, SettingsEncoding encoding) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(bytes[k]); };
    if (encoding == SettingsEncoding::Utf16LE) return byte(i) | (byte(i + 1) << 8);
    if (encoding == SettingsEncoding::Utf16BE) return byte(i + 1) | (byte(i) << 8);
    return byte(i);
}

std::string Utf8FromUtf16(std::string_view bytes, SettingsEncoding encoding) {
    std::string utf8;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        uint32_t unit = UnitAt(bytes, i, encoding);
        // A high surrogate joins a following low one: D83D DE00 gives 0x10000 + (0x3D << 10) +
        // 0x200 = 0x1F600.
        if (unit >= 0xD800 && unit < 0xDC00 && i + 3 < bytes.size()) {
            const uint32_t low = UnitAt(bytes, i + 2, encoding);
            if (low >= 0xDC00 && low < 0xE000) {
                unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
                i += 2;
            }
        }
        // A lone surrogate has no character: it reads as one the code page lacks.
        cp1252::AppendUtf8(utf8, unit >= 0xD800 && unit < 0xE000 ? 0xFFFD : unit);
    }
    return utf8;
}

// Windows-1252 text (whose characters are all below U+10000) as UTF-16.
std::string Utf16From1252(std::string_view text, SettingsEncoding encoding) {
    const std::string utf8 = Cp1252ToUtf8(text);
    std::string out;
    // Decodes the UTF-8 again to code points: é (1252 byte E9) becomes C3 A9, then (0x03 << 6) |
    // 0x29 = 0xE9, written E9 00 in little-endian order.
    for (std::size_t i = 0; i < utf8.size();) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        uint32_t cp = c;
        std::size_t len = 1;
        if (c >= 0xE0) {
            cp = c & 0x0F;
            len = 3;
        } else if (c >= 0xC0) {
            cp = c & 0x1F;
            len = 2;
        }
        // Stops at the end of the text if a sequence is cut short.
        for (std::size_t k = 1; k < len && i + k < utf8.size(); ++k) {
            cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        }
        i += len;
        const char low = static_cast<char>(cp & 0xFF), high = static_cast<char>(cp >> 8);
        if (encoding == SettingsEncoding::Utf16LE) {
            out += low;
            out += high;
        } else {
            out += high;
            out += low;
        }
    }
    return out;
}

std::string DecodeLine(std::string_view stored, SettingsEncoding encoding) {
    switch (encoding) {
        case SettingsEncoding::Utf8:
            return Utf8To1252(stored);
        case SettingsEncoding::Utf16LE:
        case SettingsEncoding::Utf16BE:
            return Utf8To1252(Utf8FromUtf16(stored, encoding));
        case SettingsEncoding::Ansi:
        default:
            return std::string(stored);
    }
}

std::string Encode(std::string_view text, SettingsEncoding encoding) {
    switch (encoding) {
        case SettingsEncoding::Utf8:
            return Cp1252ToUtf8(text);
        case SettingsEncoding::Utf16LE:
        case SettingsEncoding::Utf16BE:
            return Utf16From1252(text, encoding);
        case SettingsEncoding::Ansi:
        default:
            return std::string(text);
    }
}

void ParseLine(std::string_view raw, SettingsLine& parsed) {
    const std::string_view line = TrimSettingsBlanks(raw);
    if (line.empty()) {
        parsed.kind = SettingsLine::Kind::Blank;
        return;
    }
    if (line.front() == '[') {
        // Only the text between '[' and the first ']' is the name: "[ a ] x" is group "a", and a
        // '[' without ']' falls through to Other.
        const std::size_t close = line.find(']');
        if (close != std::string_view::npos) {
            parsed.kind = SettingsLine::Kind::Group;
            parsed.name = std::string(TrimSettingsBlanks(line.substr(1, close - 1)));
            return;
        }
    } else if (line.front() == ';') {
        std::string_view comment = line.substr(1);
        // One blank after ';' is dropped; LineText puts one back when the line is rewritten.
        if (!comment.empty() && comment.front() == ' ') comment.remove_prefix(1);
        parsed.kind = SettingsLine::Kind::Comment;
        parsed.value = std::string(comment);
        return;
    } else {
        // Split at the first '=': "a = b = c" is key "a", value "b = c".
        const std::size_t equals = line.find('=');
        if (equals != std::string_view::npos) {
            parsed.kind = SettingsLine::Kind::Entry;
            parsed.name = std::string(TrimSettingsBlanks(line.substr(0, equals)));
            parsed.value = std::string(TrimSettingsBlanks(line.substr(equals + 1)));
            return;
        }
    }
    // Neither group, comment nor entry: kept as it stands.
    parsed.kind = SettingsLine::Kind::Other;
    parsed.value = std::string(line);
}

// Used only for changed lines, so an untouched line keeps its own spacing.
std::string LineText(const SettingsLine& line) {
    switch (line.kind) {
        case SettingsLine::Kind::Group:
            return "[" + line.name + "]";
        case SettingsLine::Kind::Comment:
            return "; " + line.value;
        case SettingsLine::Kind::Entry:
            return line.name + " = " + line.value;
        case SettingsLine::Kind::Blank:
            return "";
        case SettingsLine::Kind::Other:
        default:
            return line.value;
    }
}

}  // namespace

std::string_view TrimSettingsBlanks(std::string_view text) {
    // Only space and tab count; CR, LF and other whitespace stay.
    const auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
    std::size_t first = 0, last = text.size();
    while (first < last && isBlank(text[first])) ++first;
    while (last > first && isBlank(text[last - 1])) --last;
    return text.substr(first, last - first);
}

SettingsText ParseSettingsText(std::string_view bytes) {
    SettingsText text;
    // UTF-8's three-byte mark is checked first; without any mark the encoding keeps its default
    // and the mark stays empty.
    if (bytes.substr(0, kUtf8Mark.size()) == kUtf8Mark) {
        text.encoding = SettingsEncoding::Utf8;
    } else if (bytes.substr(0, 2) == kUtf16LEMark) {
        text.encoding = SettingsEncoding::Utf16LE;
    } else if (bytes.substr(0, 2) == kUtf16BEMark) {
        text.encoding = SettingsEncoding::Utf16BE;
    }
    text.mark =
        std::string(bytes.substr(0, text.encoding == SettingsEncoding::Ansi   ? 0
                                    : text.encoding == SettingsEncoding::Utf8 ? kUtf8Mark.size()
                                                                              : 2));
    bytes.remove_prefix(text.mark.size());
    const std::size_t unit = UnitSize(text.encoding);
    // Only UTF-16 can leave an odd byte; it goes to tail so that the units stay aligned.
    if (bytes.size() % unit != 0) {
        text.tail = std::string(bytes.substr(bytes.size() - 1));
        bytes.remove_suffix(1);
    }
    std::size_t start = 0;
    for (std::size_t i = 0; i < bytes.size();) {
        const uint32_t c = UnitAt(bytes, i, text.encoding);
        // Whole units are compared, so only a unit equal to CR or LF ends a line, never a byte
        // inside a character.
        if (c != '\r' && c != '\n') {
            i += unit;
            continue;
        }
        std::size_t next = i + unit;
        // "a\r\r\nb" gives "a" ending in CR, "" ending in CR LF, then "b".
        if (c == '\r' && next < bytes.size() && UnitAt(bytes, next, text.encoding) == '\n') {
            next += unit;
        }
        SettingsLine line;
        line.stored = std::string(bytes.substr(start, i - start));
        line.end = std::string(bytes.substr(i, next - i));
        ParseLine(DecodeLine(line.stored, text.encoding), line);
        text.lines.push_back(std::move(line));
        start = i = next;
    }
    // Text after the last break is a line with an empty end; a file ending in a break adds no
    // empty line.
    if (start < bytes.size()) {
        SettingsLine line;
        line.stored = std::string(bytes.substr(start));
        ParseLine(DecodeLine(line.stored, text.encoding), line);
        text.lines.push_back(std::move(line));
    }
    return text;
}

std::string RenderSettingsText(const SettingsText& text) {
    // The line end in the file's encoding: CR LF is 0D 00 0A 00 in little-endian UTF-16.
    const std::string lineEnd = Encode("\r\n", text.encoding);
    std::string out = text.mark;
    for (std::size_t i = 0; i < text.lines.size(); ++i) {
        const SettingsLine& line = text.lines[i];
        out += line.changed ? Encode(LineText(line), text.encoding) : line.stored;
        // A line's own end is written back as read; a file ending "x=1" without a break gets CR LF
        // there once an entry follows it.
        if (!line.end.empty()) {
            out += line.end;
        } else if (line.changed || i + 1 < text.lines.size()) {
            out += lineEnd;  // a line now followed by another, or written by the program
        }
    }
    // The stray odd byte goes back at the very end.
    return out + text.tail;
}

}  // namespace vessilo
