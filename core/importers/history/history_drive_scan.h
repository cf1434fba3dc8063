#pragma once
// Looks for the controller's history file on the drives it shows up as.

#include <string>

#include "core/session/run_frame.h"

namespace vessilo {

// Visits the drives A: to Z: in order, showing "Searching Vessilo (X:\)" for each, and
// takes the first file (not folder) in a drive's root whose name matches "*.hxf". Drives
// that cannot be listed are passed over. Stops after the drive where the cancel flag is
// found set. Returns the file's path ("E:\name.hxf"), or "" when none was found.
std::string FindHistoryOnDrives(RunFrame& frame);

}  // namespace vessilo
