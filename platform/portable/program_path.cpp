#include "platform/program_path.h"

namespace vessilo {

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
