#include "platform/drives.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>

#include "platform/files.h"
#include "platform/posix/encoding.h"

namespace vessilo {
namespace {

bool LessIgnoringCase(const std::string& a, const std::string& b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const unsigned char x = posix::AnsiLower(static_cast<unsigned char>(a[i]));
        const unsigned char y = posix::AnsiLower(static_cast<unsigned char>(b[i]));
        if (x != y) return x < y;
    }
    if (a.size() != b.size()) return a.size() < b.size();
    return a < b;
}

}  // namespace

std::vector<char> PresentDrives() {
    std::vector<char> drives;
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        if (FolderExists(std::string(1, letter) + ":\\")) drives.push_back(letter);
    }
    return drives;
}

bool MatchesPattern(const std::string& name, const std::string& pattern) {
    if (pattern == "*" || pattern == "*.*") return true;
    auto same = [](char a, char b) {
        return posix::AnsiLower(static_cast<unsigned char>(a)) ==
               posix::AnsiLower(static_cast<unsigned char>(b));
    };
    // Greedy match with one backtrack point: linear in practice, never exponential.
    size_t n = 0, p = 0, starP = std::string::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() && (pattern[p] == '?' || same(pattern[p], name[n]))) {
            ++p;
            ++n;
        } else if (starP != std::string::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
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
        if (!MatchesPattern(item.name, pattern)) continue;
        struct stat st;
        if (::fstatat(fd, raw.c_str(), &st, 0) != 0) continue;  // e.g. a dangling link
        if (S_ISDIR(st.st_mode)) {
            item.isFolder = true;
        } else if (!S_ISREG(st.st_mode)) {
            continue;  // pipes, devices and sockets are neither files nor folders here
        }
        entries.push_back(std::move(item));
    }
    ::closedir(dir);
    // Directory order differs between file systems; a fixed order makes "the first match"
    // the same on every run.
    std::sort(entries.begin(), entries.end(), [](const FolderEntry& a, const FolderEntry& b) {
        return LessIgnoringCase(a.name, b.name);
    });
    return true;
}

}  // namespace vessilo
