#include "programs/store_commands/store_location.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace vessilo::store_commands {

std::string DefaultStorePath() {
    // As the XDG base directories have it: a relative XDG_DATA_HOME is ignored.
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data && data[0] == '/') return std::string(data) + "/vessilo/store.sqlite";
    const char* home = std::getenv("HOME");
    if (!home || !*home) return "";
    return std::string(home) + "/.local/share/vessilo/store.sqlite";
}

std::string MakeStoreFolder(const std::string& storePath) {
    const size_t slash = storePath.rfind('/');
    if (slash == std::string::npos || slash == 0) return "";
    const std::string folder = storePath.substr(0, slash);
    // Parents as the user's umask makes them; the store's own folder private.
    for (size_t at = folder.find('/', 1); at != std::string::npos; at = folder.find('/', at + 1)) {
        if (::mkdir(folder.substr(0, at).c_str(), 0755) != 0 && errno != EEXIST) {
            return "cannot make the folder " + folder.substr(0, at) + ": " + std::strerror(errno);
        }
    }
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        return "cannot make the folder " + folder + ": " + std::strerror(errno);
    }
    return "";
}

}  // namespace vessilo::store_commands
