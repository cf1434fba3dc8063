#include "platform/registry.h"

#include <windows.h>

#include <cstdint>
#include <vector>

#include "platform/win32/encoding.h"

namespace vessilo {
namespace {

// Key path as the registry takes it: single separators, none at the ends.
std::string NormalKey(const std::string& key) {
    std::string out;
    for (char c : key) {
        if (c == '\\' && (out.empty() || out.back() == '\\')) continue;
        out += c;
    }
    if (!out.empty() && out.back() == '\\') out.pop_back();
    return out;
}

std::string HexText(const BYTE* bytes, size_t size) {
    static const char kDigits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(size * 2);
    for (size_t i = 0; i < size; ++i) {
        out += kDigits[bytes[i] >> 4];
        out += kDigits[bytes[i] & 15];
    }
    return out;
}

// A string value up to its first NUL; the stored data need not end with one.
std::string StringText(const std::vector<BYTE>& data, size_t size) {
    std::wstring wide;
    for (size_t i = 0; i + 1 < size; i += 2) {
        const wchar_t unit = static_cast<wchar_t>(data[i] | (data[i + 1] << 8));
        if (unit == 0) break;
        wide += unit;
    }
    return win32::AnsiFromWide(wide);
}

std::string ValueText(DWORD type, const std::vector<BYTE>& data, size_t size) {
    switch (type) {
        case REG_SZ:
        case REG_EXPAND_SZ:  // kept as stored: nothing is expanded
            return StringText(data, size);
        case REG_DWORD:
            if (size != 4) return "";
            return std::to_string(static_cast<uint32_t>(data[0]) | (uint32_t(data[1]) << 8) |
                                  (uint32_t(data[2]) << 16) | (uint32_t(data[3]) << 24));
        case REG_DWORD_BIG_ENDIAN:
            if (size != 4) return "";
            return std::to_string(static_cast<uint32_t>(data[3]) | (uint32_t(data[2]) << 8) |
                                  (uint32_t(data[1]) << 16) | (uint32_t(data[0]) << 24));
        case REG_BINARY:
            return HexText(data.data(), size);
        default:
            return "";
    }
}

// Reads one value from an open key; false when it is missing or cannot be read.
bool QueryValue(HKEY key, const std::wstring& name, std::string& text) {
    std::vector<BYTE> data(256);
    for (int attempt = 0; attempt < 4; ++attempt) {
        DWORD type = 0;
        DWORD size = static_cast<DWORD>(data.size());
        const LONG status = RegQueryValueExW(key, name.empty() ? nullptr : name.c_str(), nullptr,
                                             &type, data.data(), &size);
        if (status == ERROR_MORE_DATA) {
            // The value grew or was larger than guessed: ask again with its size.
            if (size > 16 * 1024 * 1024) return false;
            data.resize(size + 2);
            continue;
        }
        if (status != ERROR_SUCCESS) return false;
        text = ValueText(type, data, size);
        return true;
    }
    return false;
}

}  // namespace

std::string ReadRegistryText(RegistryRoot root, const std::string& key,
                             const std::string& valueName) {
    const HKEY rootKey =
        root == RegistryRoot::LocalMachine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
    const std::wstring path = win32::WideFromAnsi(NormalKey(key));
    const std::wstring name = win32::WideFromAnsi(valueName);
    // The host may be a 32-bit program, whose keys a 64-bit reader finds only in the 32-bit
    // view; the view of this program comes first.
    static const REGSAM kViews[] = {0, sizeof(void*) == 8 ? KEY_WOW64_32KEY : KEY_WOW64_64KEY};
    for (const REGSAM view : kViews) {
        HKEY opened = nullptr;
        if (RegOpenKeyExW(rootKey, path.c_str(), 0, KEY_QUERY_VALUE | view, &opened) !=
            ERROR_SUCCESS) {
            continue;
        }
        std::string text;
        const bool found = QueryValue(opened, name, text);
        RegCloseKey(opened);
        if (found) return text;
    }
    return "";
}

}  // namespace vessilo

namespace vessilo {

std::string RegistryLocation() {
    return "the registry";
}

}  // namespace vessilo
