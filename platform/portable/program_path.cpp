/*
 * Derives settings-file paths and decides whether a program folder counts as installed. The
 * functions are pure text functions: the caller supplies the environment values and the
 * file-existence check.
 */
#include "platform/program_path.h"

namespace vessilo {

std::string SettingsPathFor(const std::string& programPath) {
    if (programPath.empty()) return "";
    const size_t n = programPath.size();
    // Only a final ".exe" is replaced, in any case: "C:\x\Tool.EXE" gives "C:\x\Tool.ini", while
    // "tool" or "tool.bin" just get ".ini" appended.
    if (n >= 4) {
        std::string tail = programPath.substr(n - 4);
        for (char& c : tail) {
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
        }
        if (tail == ".exe") return programPath.substr(0, n - 4) + ".ini";
    }
    return programPath + ".ini";
}

bool IsInstalledProgramFolder(const std::string& folder, const std::string& libraryFromBin,
                              const std::function<bool(const std::string&)>& exists) {
    // Exact matches only: "/usr/bin/" with a trailing slash, or a subfolder of these, does not
    // count here.
    static const char* const kSystemFolders[] = {"/bin",           "/sbin",          "/usr/bin",
                                                 "/usr/sbin",      "/usr/local/bin", "/usr/local/sbin",
                                                 "/usr/games",     "/usr/local/games"};
    for (const char* system : kSystemFolders) {
        if (folder == system) return true;
    }
    // Any other folder whose last part is "bin", such as "/opt/v/bin", counts only if the library
    // path given relative to it exists according to `exists`. A trailing slash leaves the last
    // part empty, and an empty libraryFromBin also rules it out.
    const size_t slash = folder.rfind('/');
    const std::string name = slash == std::string::npos ? folder : folder.substr(slash + 1);
    if (name != "bin" || libraryFromBin.empty()) return false;
    return exists(folder + "/" + libraryFromBin);
}

std::string UserSettingsPath(const std::string& programName, const std::string& xdgConfigHome,
                             const std::string& home) {
    if (programName.empty()) return "";
    const auto withoutTrailingSlash = [](std::string folder) {
        while (!folder.empty() && folder.back() == '/') folder.pop_back();
        return folder;
    };
    // A relative XDG_CONFIG_HOME is invalid and ignored, as the base directory rules say.
    std::string config;
    // For example, XDG_CONFIG_HOME "/cfg/" and program "tool" give "/cfg/vessilo/tool.ini". When
    // it is empty or relative and HOME is "/home/u", the result is
    // "/home/u/.config/vessilo/tool.ini".
    if (!xdgConfigHome.empty() && xdgConfigHome[0] == '/') {
        config = withoutTrailingSlash(xdgConfigHome);
    } else if (!home.empty()) {
        config = withoutTrailingSlash(home) + "/.config";
    } else {
        // With neither value usable there is no settings path, which is returned as "".
        return "";
    }
    return config + "/vessilo/" + programName + ".ini";
}

}  // namespace vessilo
