/*
 * Emulates drive letters and folder listings through the prefix's path mapping. A drive counts as
 * present when its root resolves to a folder; a listing filters names by pattern and by type, then
 * sorts them.
 */
#include "platform/drives.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include "platform/files.h"
#include "platform/portable/drives_common.h"
#include "platform/posix/encoding.h"

namespace vessilo {
std::vector<char> PresentDrives() {
    std::vector<char> drives;
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        // Each root, such as "C:\", goes through FolderExists, which resolves it by way of the
        // prefix's drive letters.
        if (FolderExists(std::string(1, letter) + ":\\")) drives.push_back(letter);
    }
    return drives;
}

bool ListFolder(const std::string& folder, const std::string& pattern,
                std::vector<FolderEntry>& entries) {
    entries.clear();
    const std::string native = NativePath(folder);
    if (native.empty()) return false;
    DIR* dir = ::opendir(native.c_str());
    if (!dir) return false;
    const int fd = ::dirfd(dir);
    while (const struct dirent* entry = ::readdir(dir)) {
        const std::string raw = entry->d_name;
        if (raw == "." || raw == "..") continue;
        FolderEntry item;
        item.name = posix::AnsiFromUtf8(raw);
        // The pattern is matched against the converted Windows-1252 name, before the stat call.
        if (!MatchesPattern(item.name, pattern)) continue;
        struct stat st;
        // With flags 0, fstatat follows links, so a link to a folder is listed as a folder and a
        // link to a file as a file.
        if (::fstatat(fd, raw.c_str(), &st, 0) != 0) continue;  // e.g. a dangling link
        if (S_ISDIR(st.st_mode)) {
            item.isFolder = true;
        } else if (!S_ISREG(st.st_mode)) {
            continue;  // pipes, devices and sockets are neither files nor folders here
        }
        entries.push_back(std::move(item));
    }
    ::closedir(dir);
    // Sorting happens after the directory is closed, so the order does not depend on the file
    // system.
    portable::SortListing(entries);
    return true;
}

}  // namespace vessilo
