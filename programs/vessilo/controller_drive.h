#pragma once
// The controller connected as a drive: its history file at the top of a mounted folder.

#include <string>

namespace vessilo::front_door {

struct ControllerDrive {
    std::string historyFile;  // found: the file to read (a path of this machine)
    bool driveScan = false;   // none mounted, but the prefix links drive letters: scan those
    std::string problem;      // neither: what was searched, and what to do
};

// `folder`: the mount point the user named; "" to search the mounted removable media.
ControllerDrive FindControllerDrive(const std::string& folder);

}  // namespace vessilo::front_door
