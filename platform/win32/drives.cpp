#include "platform/drives.h"

#include <windows.h>

#include "platform/files.h"
#include "platform/portable/drives_common.h"
#include "platform/win32/encoding.h"
#include "platform/win32/native.h"

namespace vessilo {
std::vector<char> PresentDrives() {
    std::vector<char> drives;
    // An empty removable drive is known to the system but has no root folder; with the
    // errors quiet it is passed over instead of asking the user for a medium.
    win32::QuietDriveErrors quiet;
    const DWORD known = GetLogicalDrives();
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        if ((known & (1u << (letter - 'A'))) == 0) continue;
        if (FolderExists(std::string(1, letter) + ":\\")) drives.push_back(letter);
    }
    return drives;
}

bool ListFolder(const std::string& folder, const std::string& pattern,
                std::vector<FolderEntry>& entries) {
    entries.clear();
    if (folder.empty()) return false;
    std::string search = folder;
    if (search.back() != '\\' && search.back() != '/') search += '\\';
    search += '*';
    win32::QuietDriveErrors quiet;
    WIN32_FIND_DATAW found;
    HANDLE find = FindFirstFileW(win32::WideFromAnsi(search).c_str(), &found);
    if (find == INVALID_HANDLE_VALUE) {
        // An empty folder has no entries, not even "." in a drive's root.
        return GetLastError() == ERROR_FILE_NOT_FOUND && FolderExists(folder);
    }
    do {
        const std::wstring wide = found.cFileName;
        if (wide == L"." || wide == L"..") continue;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DEVICE) continue;
        FolderEntry item;
        // A name outside Windows-1252 would come back as '?'s and open nothing; its short
        // name opens the same file.
        item.name =
            win32::AnsiFromWide(win32::FitsAnsi(wide) || found.cAlternateFileName[0] == L'\0'
                                    ? wide
                                    : std::wstring(found.cAlternateFileName));
        if (!MatchesPattern(item.name, pattern)) continue;
        item.isFolder = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        entries.push_back(std::move(item));
    } while (FindNextFileW(find, &found));
    FindClose(find);
    portable::SortListing(entries);
    return true;
}

}  // namespace vessilo
