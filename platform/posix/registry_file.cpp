/*
 * Parses the registry export text into a map from keys to value texts, and either answers a single
 * lookup from that map or reports the first line it could not understand. The raw bytes are
 * decoded to ANSI text, split into lines and read in one pass by RegistryReader, which tracks the
 * current key and applies removals in file order. Key paths and value names are lower-cased, so
 * lookups ignore case. Each call parses the whole text again; nothing is kept between calls.
 */
#include "platform/posix/registry_file.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/posix/encoding.h"

// The registry here is the prefix's registry.reg, in the registry editor's export format:
// a header line, then "[ROOT\key\path]" sections and "name"=data lines. The data forms are
// "text", dword:hhhhhhhh, hex:bb,bb,... and hex(t):bb,... (long hex lists continue on the
// next line after a trailing backslash). "REGEDIT4" files keep their hex strings as ANSI
// bytes; version 5 files as UTF-16LE.

namespace vessilo {
namespace {

std::string Lower(const std::string& text) {
    std::string out = text;
    for (char& c : out) c = static_cast<char>(posix::AnsiLower(static_cast<unsigned char>(c)));
    return out;
}

std::string Trim(const std::string& text) {
    size_t begin = 0, end = text.size();
    while (begin < end && (text[begin] == ' ' || text[begin] == '\t')) ++begin;
    while (end > begin && (text[end - 1] == ' ' || text[end - 1] == '\t')) --end;
    return text.substr(begin, end - begin);
}

// Key path in the form used for lookups: lower case, single separators, none at the ends.
std::string NormalKey(const std::string& key) {
    std::string out;
    for (char c : Lower(key)) {
        if (c == '/') c = '\\';
        if (c == '\\' && (out.empty() || out.back() == '\\')) continue;
        out += c;
    }
    if (!out.empty() && out.back() == '\\') out.pop_back();
    return out;
}

std::string DecodeFile(const std::string& raw) {
    // A leading FF FE selects UTF-16LE. Surrogate pairs are joined, e.g. D83D DE00 gives 0x1F600;
    // an unpaired unit is passed on as it is, and an odd last byte is dropped.
    if (raw.size() >= 2 && static_cast<unsigned char>(raw[0]) == 0xFF &&
        static_cast<unsigned char>(raw[1]) == 0xFE) {
        std::string out;
        out.reserve(raw.size() / 2);
        for (size_t i = 2; i + 1 < raw.size(); i += 2) {
            uint32_t unit =
                static_cast<unsigned char>(raw[i]) | (static_cast<unsigned char>(raw[i + 1]) << 8);
            if (unit >= 0xD800 && unit < 0xDC00 && i + 3 < raw.size()) {
                const uint32_t low = static_cast<unsigned char>(raw[i + 2]) |
                                     (static_cast<unsigned char>(raw[i + 3]) << 8);
                if (low >= 0xDC00 && low < 0xE000) {
                    unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
                    i += 2;
                }
            }
            out += posix::AnsiFromCodePoint(unit);
        }
        return out;
    }
    // Without that mark the text is taken as UTF-8, with or without its three-byte mark.
    if (raw.compare(0, 3, "\xEF\xBB\xBF") == 0) return posix::AnsiFromUtf8(raw.substr(3));
    return posix::AnsiFromUtf8(raw);
}

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            // CR LF counts as one break, and a lone CR or LF as one too. A text that ends in a
            // break adds no empty last line.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            lines.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "bb,bb,..." with optional blanks; each byte one or two hex digits.
std::optional<std::vector<uint8_t>> ParseHexBytes(const std::string& list) {
    std::vector<uint8_t> bytes;
    const std::string text = Trim(list);
    // An empty list is valid and gives zero bytes, as in "hex:".
    if (text.empty()) return bytes;
    size_t pos = 0;
    for (;;) {
        size_t comma = text.find(',', pos);
        const std::string token =
            Trim(text.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos));
        // Each byte is one or two digits, so "a" and "0a" both give 10, while "0a0", "01,,02" and
        // a trailing comma all fail.
        if (token.empty() || token.size() > 2) return std::nullopt;
        int value = 0;
        for (char c : token) {
            const int d = HexDigit(c);
            if (d < 0) return std::nullopt;
            value = value * 16 + d;
        }
        bytes.push_back(static_cast<uint8_t>(value));
        if (comma == std::string::npos) return bytes;
        pos = comma + 1;
    }
}

std::string StringFromBytes(const std::vector<uint8_t>& bytes, bool utf16) {
    std::string out;
    if (!utf16) {
        for (uint8_t b : bytes) {
            // ANSI data ends at the first zero byte, the terminator stored with string values.
            if (b == 0) break;
            out += static_cast<char>(b);
        }
        return out;
    }
    // The bytes are read two at a time as UTF-16LE units. A zero unit ends the text, and an odd
    // last byte is ignored.
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        uint32_t unit = bytes[i] | (bytes[i + 1] << 8);
        if (unit == 0) break;
        if (unit >= 0xD800 && unit < 0xDC00 && i + 3 < bytes.size()) {
            const uint32_t low = bytes[i + 2] | (bytes[i + 3] << 8);
            if (low >= 0xDC00 && low < 0xE000) {
                unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
                i += 2;
            }
        }
        out += posix::AnsiFromCodePoint(unit);
    }
    return out;
}

std::string HexText(const std::vector<uint8_t>& bytes) {
    static const char kDigits[] = "0123456789ABCDEF";
    std::string out;
    for (uint8_t b : bytes) {
        // The output is upper-case hex without separators: bytes 0x01 and 0xAB give "01AB".
        out += kDigits[b >> 4];
        out += kDigits[b & 15];
    }
    return out;
}

// Reads a quoted text starting at text[pos] == '"', resolving \\ and \". On success pos
// is just past the closing quote.
std::optional<std::string> ParseQuoted(const std::string& text, size_t& pos) {
    if (pos >= text.size() || text[pos] != '"') return std::nullopt;
    std::string out;
    for (size_t i = pos + 1; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\\' && i + 1 < text.size() && (text[i + 1] == '\\' || text[i + 1] == '"')) {
            out += text[++i];
        } else if (c == '"') {
            pos = i + 1;
            return out;
        } else {
            out += c;
        }
    }
    // Without a closing quote the parse fails and pos is left unchanged.
    return std::nullopt;
}

// The value's text, "" for unsupported types and malformed data.
std::string ValueText(const std::string& data, bool unicode) {
    size_t pos = 0;
    if (!data.empty() && data[0] == '"') {
        auto text = ParseQuoted(data, pos);
        // Any text after the closing quote makes the whole value read as "".
        return (text && Trim(data.substr(pos)).empty()) ? *text : "";
    }
    const std::string lower = Lower(data);
    if (lower.compare(0, 6, "dword:") == 0) {
        const std::string digits = Trim(data.substr(6));
        // At most eight digits, so the value fits in 32 bits; dword:0000000a gives "10".
        if (digits.empty() || digits.size() > 8) return "";
        uint32_t value = 0;
        for (char c : digits) {
            const int d = HexDigit(c);
            if (d < 0) return "";
            value = value * 16 + static_cast<uint32_t>(d);
        }
        return std::to_string(value);
    }
    // Any 32-bit type number may appear; only the known ones have a text.
    uint32_t type = 3;
    std::string list;
    // Plain "hex:" keeps type 3 (binary). In "hex(N):" the type N is read as hex, so hex(2): gives
    // type 2.
    if (lower.compare(0, 4, "hex:") == 0) {
        list = data.substr(4);
    } else if (lower.compare(0, 4, "hex(") == 0) {
        const size_t close = lower.find("):", 4);
        // The type needs one to eight hex digits between the parentheses, which puts the "):" at
        // index 5 to 12.
        if (close == std::string::npos || close == 4 || close > 12) return "";
        type = 0;
        for (size_t i = 4; i < close; ++i) {
            const int d = HexDigit(lower[i]);
            if (d < 0) return "";
            type = type * 16 + static_cast<uint32_t>(d);
        }
        list = data.substr(close + 2);
    } else {
        return "";
    }
    const auto bytes = ParseHexBytes(list);
    if (!bytes) return "";
    // Only types 1 to 5 produce text; any other type, such as 7, gives "".
    switch (type) {
        case 1:  // string
        case 2:  // expandable string, kept unexpanded
            return StringFromBytes(*bytes, unicode);
        case 3:  // binary
            return HexText(*bytes);
        case 4:  // 32-bit number, little-endian
        case 5:  // 32-bit number, big-endian
        {
            if (bytes->size() != 4) return "";
            const auto& b = *bytes;
            // The bytes 01,00,00,00 give 1 as type 4 and 16777216 as type 5.
            const uint32_t value =
                type == 4 ? (b[0] | (b[1] << 8) | (b[2] << 16) | (uint32_t(b[3]) << 24))
                          : (b[3] | (b[2] << 8) | (b[1] << 16) | (uint32_t(b[0]) << 24));
            return std::to_string(value);
        }
        default:
            return "";
    }
}

// Whether data has one of the export format's forms, whatever its type.
bool WellFormed(const std::string& data) {
    // Accepts the same forms as ValueText but ignores the type number, so hex(7): data passes here
    // even though it has no text.
    const std::string lower = Lower(data);
    if (!data.empty() && data[0] == '"') {
        size_t pos = 0;
        return ParseQuoted(data, pos) && Trim(data.substr(pos)).empty();
    }
    if (lower.compare(0, 6, "dword:") == 0) {
        const std::string digits = Trim(data.substr(6));
        return !digits.empty() && digits.size() <= 8 &&
               digits.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos;
    }
    size_t listStart = std::string::npos;
    if (lower.compare(0, 4, "hex:") == 0) {
        listStart = 4;
    } else if (lower.compare(0, 4, "hex(") == 0) {
        const size_t close = lower.find("):", 4);
        if (close != std::string::npos && close > 4 && close <= 12 &&
            lower.substr(4, close - 4).find_first_not_of("0123456789abcdef") == std::string::npos) {
            listStart = close + 2;
        }
    }
    // A "hex(" with a bad type number leaves listStart unset, so the data is not well-formed.
    return listStart != std::string::npos && ParseHexBytes(data.substr(listStart)).has_value();
}

std::optional<RegistryRoot> RootOf(const std::string& name) {
    const std::string lower = Lower(name);
    // Only these two roots are recognised, by long or short name and in any case; any other root
    // makes the section a complaint.
    if (lower == "hkey_local_machine" || lower == "hklm") return RegistryRoot::LocalMachine;
    if (lower == "hkey_current_user" || lower == "hkcu") return RegistryRoot::CurrentUser;
    return std::nullopt;
}

using Values = std::map<std::string, std::string>;  // lower-case value name -> text
using Keys = std::map<std::pair<RegistryRoot, std::string>, Values>;

// Removes a key and every key below it.
void RemoveKeyTree(Keys& keys, RegistryRoot root, const std::string& key) {
    for (auto it = keys.begin(); it != keys.end();) {
        // A key matches itself or any path that continues after a backslash, so removing "a\b"
        // drops "a\b\c" but keeps "a\bc".
        const bool below = it->first.first == root &&
                           (it->first.second == key ||
                            it->first.second.compare(0, key.size() + 1, key + "\\") == 0);
        it = below ? keys.erase(it) : std::next(it);
    }
}

// One pass over the file's lines. `problem` takes the first line that is not understood
// ("line 3: ..."); such lines are left out, as the registry editor's import leaves them out.
class RegistryReader {
  public:
    // The lines are split once and kept, so that ContinuedData can read ahead of the current line.
    RegistryReader(const std::string& text, std::string* problem)
        : lines_(SplitLines(text)), problem_(problem) {}

    Keys Read() {
        // line_ is a member so that ContinuedData can move it past continuation lines; the loop
        // then resumes after them.
        for (line_ = 0; line_ < lines_.size(); ++line_) ReadLine(Trim(lines_[line_]));
        // keys_ is moved out, so each reader yields its keys once.
        return std::move(keys_);
    }

  private:
    void Complain(const std::string& what) {
        // Only the first problem is kept, and a null problem_ records nothing.
        if (problem_ && problem_->empty())
            *problem_ = "line " + std::to_string(line_ + 1) + ": " + what;
    }

    void ReadLine(const std::string& line) {
        if (line.empty() || line[0] == ';') return;
        if (line == "REGEDIT4" || line == "Windows Registry Editor Version 5.00") {
            // REGEDIT4 selects ANSI hex strings and the version 5 header selects UTF-16LE. A
            // header found later in the file switches the mode for the lines that follow it.
            unicode_ = line != "REGEDIT4";
            headed_ = true;
            return;
        }
        if (!headed_) {
            Complain("the file must begin with \"Windows Registry Editor Version 5.00\"");
            // A missing header is reported once, and the file is read as version 5, since unicode_
            // starts true.
            headed_ = true;
        }
        if (line[0] == '[') {
            ReadKey(line);
        } else if (line[0] == '"' || line[0] == '@') {
            ReadValue(line);
        } else {
            Complain("not a key ([...]) nor a value (\"name\"=...)");
        }
    }

    // "[ROOT\path]" opens a key; "[-ROOT\path]" removes it with everything below.
    void ReadKey(const std::string& line) {
        // current_ is cleared first, so the values after a bad or removing section are refused
        // instead of being stored under the previous key.
        current_ = nullptr;
        if (line.back() != ']') {
            Complain("a key's name must end in \"]\"");
            return;
        }
        std::string name = line.substr(1, line.size() - 2);
        const bool remove = !name.empty() && name[0] == '-';
        if (remove) name.erase(0, 1);
        const size_t slash = name.find('\\');
        const auto root = RootOf(name.substr(0, slash));
        if (!root) {
            Complain("a key must begin with HKEY_LOCAL_MACHINE or HKEY_CURRENT_USER");
            return;
        }
        // A root alone, e.g. "[HKEY_CURRENT_USER]", gives the empty key path.
        const std::string key = NormalKey(slash == std::string::npos ? "" : name.substr(slash + 1));
        if (remove) {
            RemoveKeyTree(keys_, *root, key);
            return;
        }
        // A new key is created here; a repeated section reuses the existing key, so the values of
        // both sections merge.
        current_ = &keys_[{*root, key}];
    }

    // "name"=data or @=data (the default value, named "").
    void ReadValue(const std::string& line) {
        if (!current_) {
            Complain("a value before the first key");
            return;
        }
        std::string name;
        size_t pos = 0;
        if (!ReadValueName(line, name, pos)) return;
        // pos is at the "=", so the data starts just after it.
        StoreValue(name, ContinuedData(Trim(line.substr(pos + 1))));
    }

    // On success pos is at the "=" after the name.
    bool ReadValueName(const std::string& line, std::string& name, size_t& pos) {
        // For @ the name stays "" and the search for "=" starts just after the @.
        pos = 1;
        if (line[0] == '"') {
            pos = 0;
            auto quoted = ParseQuoted(line, pos);
            if (!quoted) {
                Complain("a value's name must end in a quote");
                return false;
            }
            name = *quoted;
        }
        while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t')) ++pos;
        if (pos >= line.size() || line[pos] != '=') {
            Complain("a value needs \"=\" after its name");
            return false;
        }
        return true;
    }

    // Hex lists go on over lines that end in a backslash; the lines taken are passed over.
    std::string ContinuedData(std::string data) {
        // Only hex data may continue onto the next line; a quoted text that ends in a backslash is
        // left as it is.
        if (Lower(data).compare(0, 3, "hex") != 0) return data;
        // If the file's last line ends in a backslash, the backslash stays, and the hex list then
        // fails to parse.
        while (!data.empty() && data.back() == '\\' && line_ + 1 < lines_.size()) {
            data.pop_back();
            data += Trim(lines_[++line_]);
        }
        return data;
    }

    // "-" removes the value; data not understood is kept as "" and named in the problem.
    void StoreValue(const std::string& name, const std::string& data) {
        if (data == "-") {
            // Removing a value that is not there does nothing.
            current_->erase(Lower(name));
            return;
        }
        // Malformed data still replaces any earlier value with "", so a later bad line hides an
        // earlier good one.
        if (!WellFormed(data)) {
            Complain("the data of \"" + name + "\" is not understood: it must be a string "
                     "in quotes, dword:, hex: or hex(N): data");
        }
        (*current_)[Lower(name)] = ValueText(data, unicode_);
    }

    const std::vector<std::string> lines_;
    // The index of the line being read; messages add 1 to it.
    size_t line_ = 0;
    std::string* problem_;
    Keys keys_;
    // The values of the section being read; null before the first good section and after a failing
    // or removing one.
    Values* current_ = nullptr;
    // Starts true and stays so unless a REGEDIT4 header is read.
    bool unicode_ = true;
    bool headed_ = false;
};

// Each call uses a fresh reader; problem may be null when only the keys are needed.
Keys ParseRegistry(const std::string& text, std::string* problem = nullptr) {
    return RegistryReader(text, problem).Read();
}

}  // namespace

std::string RegistryFileText(const std::string& raw, RegistryRoot root, const std::string& key,
                             const std::string& valueName) {
    const Keys keys = ParseRegistry(DecodeFile(raw));
    // The key is normalised in the same way as the file's keys, so "Software/X\" finds
    // "software\x".
    const auto found = keys.find({root, NormalKey(key)});
    if (found == keys.end()) return "";
    const auto value = found->second.find(Lower(valueName));
    // A missing key, a missing value and a value whose data is not understood all give "".
    return value == found->second.end() ? "" : value->second;
}

std::string RegistryFileProblem(const std::string& raw) {
    std::string problem;
    // The parsed keys are discarded; only the first problem line is returned.
    ParseRegistry(DecodeFile(raw), &problem);
    return problem;
}

}  // namespace vessilo
