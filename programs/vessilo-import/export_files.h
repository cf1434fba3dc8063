#pragma once
// Writes the open-data exports in one piece: each file goes to a temporary file beside it
// and is renamed into place only when everything was written, so a failed export leaves
// nothing partial behind (and no earlier file is touched).

#include <string>
#include <utility>
#include <vector>

namespace vessilo::batch {

// "" on success, else why (naming the file and the system's reason).
std::string WriteFileAtomically(const std::string& path, const std::string& bytes);

// Creates the folder when missing (not its parents), then the files as one: all or none.
std::string WriteFolderAtomically(const std::string& folder,
                                  const std::vector<std::pair<std::string, std::string>>& files);

}  // namespace vessilo::batch
