#include "core/importers/history/history_drive_scan.h"

#include <vector>

#include "core/frame/program_state.h"
#include "platform/drives.h"

namespace vessilo {

std::string FindHistoryOnDrives() {
    std::vector<FolderEntry> entries;
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        const std::string drive = std::string(1, letter) + ":\\";
        SetStatusText("Searching Vessilo (" + drive + ")");
        DispatchOnce();
        if (ListFolder(drive, "*.hxf", entries)) {
            for (const FolderEntry& entry : entries) {
                if (entry.isFolder) continue;
                SetStatusText("Vessilo found on " + drive);
                return drive + entry.name;
            }
        }
        if (Program().cancel != 0) break;
    }
    return "";
}

}  // namespace vessilo
