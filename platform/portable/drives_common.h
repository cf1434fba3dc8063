#pragma once
// The listing rules both ListFolder implementations share.

#include <vector>

#include "platform/drives.h"

namespace vessilo::portable {

// Sorts by name without regard to case (ties in byte order): the file system's own order
// differs between file systems, a fixed one makes "the first match" the same on every run.
void SortListing(std::vector<FolderEntry>& entries);

}  // namespace vessilo::portable
