#include "platform/program_path.h"

#include <unistd.h>

#include "platform/posix/encoding.h"
#include "platform/posix/native.h"

namespace vessilo {

namespace posix {
std::string NativeProgramPath() {
    std::string path(4096, '\0');
    const ssize_t len = ::readlink("/proc/self/exe", &path[0], path.size());
    if (len <= 0 || static_cast<size_t>(len) >= path.size()) return "";
    path.resize(static_cast<size_t>(len));
    return path;
}
}  // namespace posix

std::string ProgramPath() {
    return posix::AnsiFromUtf8(posix::NativeProgramPath());
}

std::string ProgramFolder() {
    const std::string path = ProgramPath();
    const size_t slash = path.find_last_of("/\\");
    if (slash == std::string::npos) return "";
    return slash == 0 ? path.substr(0, 1) : path.substr(0, slash);
}

std::string SettingsPathFor(const std::string& programPath) {
    if (programPath.empty()) return "";
    const size_t n = programPath.size();
    if (n >= 4) {
        std::string tail = programPath.substr(n - 4);
        for (char& c : tail) {
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
        }
        if (tail == ".exe") return programPath.substr(0, n - 4) + ".ini";
    }
    return programPath + ".ini";
}

std::string SettingsFilePath() {
    return SettingsPathFor(ProgramPath());
}

}  // namespace vessilo
