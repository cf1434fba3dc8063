#include "platform/drives.h"

namespace vessilo {

// Removable media have drive letters here: the drive scan covers them.
std::vector<std::string> RemovableMediaFolders() {
    return {};
}

}  // namespace vessilo
