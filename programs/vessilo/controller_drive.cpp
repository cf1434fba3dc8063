/*
 * Locates the controller's history file for vessilo read --drive. A folder the user named is
 * checked alone, and each way it can fail becomes a problem text that says what to do. Without a
 * name, the mounted removable media are searched in the order RemovableMediaFolders gives them,
 * and the first one with a *.hxf at its top wins. Failing that, linked drive letters make the
 * caller do a drive scan. Only when neither exists is a problem built from the folders that were
 * searched.
 */
#include "programs/vessilo/controller_drive.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/drives.h"
#include "platform/files.h"

namespace vessilo::front_door {
namespace {

// The first *.hxf file at the top of `folder` (names compared without regard to case, as
// the drive scan does); "" when there is none.
std::string HistoryFileIn(const std::string& folder) {
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.c_str());
    // An unreadable or missing folder counts as holding no file. This also means folder is
    // non-empty wherever back() is used below.
    if (!dir) return "";
    while (const struct dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        struct stat st;
        // stat follows links, so a link to a regular file counts, while a folder whose name ends
        // in .hxf does not.
        if (MatchesPattern(name, "*.hxf") && ::stat((folder + "/" + name).c_str(), &st) == 0 &&
            S_ISREG(st.st_mode)) {
            names.push_back(name);
        }
    }
    ::closedir(dir);
    if (names.empty()) return "";
    // Case-insensitive order makes the choice stable among several files: of B.hxf and a.hxf,
    // a.hxf is taken.
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return strcasecmp(a.c_str(), b.c_str()) < 0;
    });
    return folder + (folder.back() == '/' ? "" : "/") + names.front();
}

ControllerDrive Named(const std::string& folder) {
    ControllerDrive drive;
    struct stat st;
    if (::stat(folder.c_str(), &st) != 0) {
        drive.problem = "the controller's folder " + folder + " cannot be opened (" +
                        std::strerror(errno) + "); name the folder the controller is mounted on";
    } else if (!S_ISDIR(st.st_mode)) {
        drive.problem = folder + " is not a folder; name the folder the controller is mounted "
                                 "on, or read the file itself: vessilo read " + folder;
    } else if ((drive.historyFile = HistoryFileIn(folder)).empty()) {
        drive.problem = "no controller history file (*.hxf) at the top of " + folder +
                        "; is the controller mounted there?";
    }
    return drive;
}

}  // namespace

ControllerDrive FindControllerDrive(const std::string& folder) {
    if (!folder.empty()) return Named(folder);
    ControllerDrive drive;
    const std::vector<std::string> media = RemovableMediaFolders();
    for (const std::string& mounted : media) {
        drive.historyFile = HistoryFileIn(mounted);
        if (!drive.historyFile.empty()) return drive;
    }
    // This is reached only when no medium holds a history file. driveScan with an empty
    // historyFile tells the caller to scan the drive letters instead.
    if (!PresentDrives().empty()) {
        drive.driveScan = true;
        return drive;
    }
    std::string searched;
    // Joins the searched folders with commas, for example /media/a, /run/media/b; an empty result
    // turns into "none is mounted" below.
    for (const std::string& mounted : media) searched += (searched.empty() ? "" : ", ") + mounted;
    drive.problem =
        "the controller was not found: no history file (*.hxf) at the top of the mounted "
        "removable media (" + (searched.empty() ? std::string("none is mounted") : searched) +
        ") and no drive letter linked in " + PrefixFolder() +
        "/dosdevices; connect the controller and wait until it is mounted, or name its folder "
        "(vessilo read --drive /media/$USER/NAME)";
    return drive;
}

}  // namespace vessilo::front_door
