/*
 * Finds the running program's file and folder through /proc/self/exe and chooses where the
 * settings file lives. A program that is not run from an installed layout keeps its settings
 * beside itself; an installed one gets a per-user path, whose folders are created before it is
 * returned. Paths returned here are converted with AnsiFromUtf8.
 */
#include "platform/program_path.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/posix/encoding.h"
#include "platform/posix/native.h"

namespace vessilo {

namespace posix {
std::string NativeProgramPath() {
    std::string path(4096, '\0');
    const ssize_t len = ::readlink("/proc/self/exe", &path[0], path.size());
    // readlink neither terminates the text nor reports truncation, so a length that fills the
    // whole buffer is treated as failure too.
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
    // A program in the root folder gets "/" as its folder rather than "".
    return slash == 0 ? path.substr(0, 1) : path.substr(0, slash);
}

namespace {

#ifndef VESSILO_SOVERSION
#define VESSILO_SOVERSION "1"
#endif
#ifndef VESSILO_INSTALL_LIBDIR
#define VESSILO_INSTALL_LIBDIR "../lib"
#endif

std::string HomeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    const struct passwd* pw = ::getpwuid(::getuid());
    return pw && pw->pw_dir ? pw->pw_dir : "";
}

// Creates each missing folder of the path; only the user may enter the new ones.
void CreateFolders(const std::string& folder) {
    // The search starts at index 1 so that a leading "/" is not made on its own: for "/a/b" this
    // makes "/a" and then "/a/b".
    for (size_t at = folder.find('/', 1); ; at = folder.find('/', at + 1)) {
        const std::string part = at == std::string::npos ? folder : folder.substr(0, at);
        // An existing folder is passed over. Any other failure ends the walk, because the folders
        // below it could not be made either.
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return;
        if (at == std::string::npos) return;
    }
}

}  // namespace

std::string SettingsFilePath() {
    const std::string program = posix::NativeProgramPath();
    const size_t slash = program.rfind('/');
    if (slash == std::string::npos) return SettingsPathFor(ProgramPath());
    const std::string folder = slash == 0 ? "/" : program.substr(0, slash);
    // The library path relative to the program's folder; with the defaults above it is
    // "../lib/libvessilo.so.1".
    const std::string libraryFromBin =
        std::string(VESSILO_INSTALL_LIBDIR) + "/libvessilo.so." VESSILO_SOVERSION;
    // A program folder without that library beside it keeps the settings next to the program.
    if (!IsInstalledProgramFolder(folder, libraryFromBin, posix::IsNativeRegularFile)) {
        return SettingsPathFor(ProgramPath());
    }
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    const std::string path =
        UserSettingsPath(program.substr(slash + 1), xdg ? xdg : "", HomeFolder());
    if (path.empty()) return "";
    // The settings writer replaces the file inside its folder; the folder must be there.
    CreateFolders(path.substr(0, path.rfind('/')));
    return posix::AnsiFromUtf8(path);
}

}  // namespace vessilo
