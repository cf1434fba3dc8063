#pragma once
// Drive letters and root-folder listings, as the history-file scan uses them.

#include <string>
#include <vector>

namespace vessilo {

// The letters 'A'..'Z' whose drive is present, in order.
std::vector<char> PresentDrives();

struct FolderEntry {
    std::string name;  // file name only, Windows-1252
    bool isFolder = false;
};

// Entries of `folder` (a program path such as "E:\") whose names match `pattern`
// ("*" and "?" wildcards, without regard to case), in a stable order. Only files and
// folders are listed. False, with no entries, when the folder cannot be listed.
bool ListFolder(const std::string& folder, const std::string& pattern,
                std::vector<FolderEntry>& entries);

// Folders of this machine where removable media (a memory stick, a controller connected as a
// drive) are mounted, in a stable order: on Linux the mount points under /media and
// /run/media; none on Windows, where such media have drive letters. For tests only,
// VESSILO_TEST_MEDIA_FOLDER names a folder whose folders two levels down stand for them
// (as /media/USER/LABEL).
std::vector<std::string> RemovableMediaFolders();

// Windows-style wildcard match without regard to case.
bool MatchesPattern(const std::string& name, const std::string& pattern);

}  // namespace vessilo
