#include "platform/program_path.h"

#include <windows.h>

#include "platform/win32/encoding.h"

namespace vessilo {

std::string ProgramPath() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD len = GetModuleFileNameW(nullptr, &path[0], static_cast<DWORD>(path.size()));
        if (len == 0) return "";
        if (len < path.size()) {
            path.resize(len);
            break;
        }
        if (path.size() >= 32768) return "";
        path.resize(path.size() * 2);
    }
    // A folder name outside Windows-1252 has no text of ours; its short form has one.
    if (!win32::FitsAnsi(path)) {
        std::wstring shortPath(path.size() + 1, L'\0');
        const DWORD len =
            GetShortPathNameW(path.c_str(), &shortPath[0], static_cast<DWORD>(shortPath.size()));
        if (len > 0 && len < shortPath.size()) {
            shortPath.resize(len);
            if (win32::FitsAnsi(shortPath)) return win32::AnsiFromWide(shortPath);
        }
    }
    return win32::AnsiFromWide(path);
}

std::string ProgramFolder() {
    const std::string path = ProgramPath();
    const size_t slash = path.find_last_of("/\\");
    if (slash == std::string::npos) return "";
    return path.substr(0, slash);
}

// The host's world: the settings file always lies beside the program.
std::string SettingsFilePath() {
    return SettingsPathFor(ProgramPath());
}

}  // namespace vessilo
