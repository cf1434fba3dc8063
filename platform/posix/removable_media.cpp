/*
 * Finds the folders where removable media are mounted: each mount point from /proc/self/mounts
 * that lies under /media/ or /run/media/, with its octal escapes turned back into bytes, sorted
 * and listed once. When VESSILO_TEST_MEDIA_FOLDER is set and not empty, the mount table is not
 * read; the folders two levels below the named folder are returned instead, in the
 * /media/USER/LABEL layout.
 */
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/drives.h"

namespace vessilo {
namespace {

// The mount table writes blanks and the like as \040: back to the bytes.
std::string Unescape(const std::string& field) {
    std::string out;
    for (size_t i = 0; i < field.size(); ++i) {
        // An escape counts only when all three following characters are octal digits. For example,
        // "a\040b" gives "a b": at the backslash "040" is read as 32, and i skips past the digits.
        const bool octal = field[i] == '\\' && i + 3 < field.size() &&
                           field.substr(i + 1, 3).find_first_not_of("01234567") == std::string::npos;
        if (octal) {
            out += static_cast<char>(std::strtol(field.substr(i + 1, 3).c_str(), nullptr, 8));
            i += 3;
        } else {
            out += field[i];
        }
    }
    return out;
}

// Gives full paths, sorted; stat follows links, so a link to a folder counts as one. A folder that
// cannot be opened gives an empty list.
std::vector<std::string> Folders(const std::string& folder) {
    std::vector<std::string> found;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return found;
    while (const struct dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        struct stat st;
        if (name == "." || name == ".." || ::stat((folder + "/" + name).c_str(), &st) != 0 ||
            !S_ISDIR(st.st_mode)) {
            continue;
        }
        found.push_back(folder + "/" + name);
    }
    ::closedir(dir);
    std::sort(found.begin(), found.end());
    return found;
}

}  // namespace

std::vector<std::string> RemovableMediaFolders() {
    std::vector<std::string> media;
    // The test folder holds user folders and label folders beneath them, so only the second level
    // is kept.
    if (const char* test = std::getenv("VESSILO_TEST_MEDIA_FOLDER"); test && *test) {
        for (const std::string& user : Folders(test)) {
            for (const std::string& label : Folders(user)) media.push_back(label);
        }
        return media;
    }
    std::ifstream mounts("/proc/self/mounts");
    std::string line;
    while (std::getline(mounts, line)) {
        std::istringstream fields(line);
        std::string source, point;
        if (!(fields >> source >> point)) continue;
        point = Unescape(point);
        // rfind with position 0 is a prefix test.
        if (point.rfind("/media/", 0) == 0 || point.rfind("/run/media/", 0) == 0) {
            media.push_back(point);
        }
    }
    // The same point can appear twice in the mount table, so duplicates are removed after sorting.
    std::sort(media.begin(), media.end());
    media.erase(std::unique(media.begin(), media.end()), media.end());
    return media;
}

}  // namespace vessilo
