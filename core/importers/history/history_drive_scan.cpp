/*
 * Scans the drive roots in letter order for the first history file, letting the frame dispatch
 * between drives so that a cancel can stop the scan.
 */
#include "core/importers/history/history_drive_scan.h"

#include <vector>

#include "platform/drives.h"

namespace vessilo {

std::string FindHistoryOnDrives(RunFrame& frame) {
    std::vector<FolderEntry> entries;
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        const std::string drive = std::string(1, letter) + ":\\";
        frame.Status("Searching Vessilo (" + drive + ")");
        frame.DispatchOnce();
        // Folders are passed over, and the first file listed ends the whole scan.
        if (ListFolder(drive, "*.hxf", entries)) {
            for (const FolderEntry& entry : entries) {
                if (entry.isFolder) continue;
                frame.Status("Vessilo found on " + drive);
                return drive + entry.name;
            }
        }
        if (frame.Cancelled()) break;
    }
    return "";
}

}  // namespace vessilo
