#pragma once
// Writes the open-data exports in one piece: every file goes to a temporary file beside its
// target first, and only when all of them were written are they renamed into place, so a
// failed export leaves nothing partial behind and no earlier file is touched.

#include <string>
#include <vector>

namespace vessilo::batch {

class StagedFiles {
  public:
    StagedFiles() = default;
    ~StagedFiles();  // drops whatever was staged and not committed
    StagedFiles(const StagedFiles&) = delete;
    StagedFiles& operator=(const StagedFiles&) = delete;

    // Creates the folder when missing (not its parents); removed again unless committed.
    // "" on success, else why (naming the folder and the system's reason).
    std::string Folder(const std::string& folder);
    // Writes `bytes` to a temporary file beside `path`; "" or why.
    std::string Stage(const std::string& path, const std::string& bytes);
    // Renames every staged file into place; "" or why.
    std::string Commit();

  private:
    struct Staged {
        std::string temp, target;
    };
    std::vector<Staged> staged_;
    std::vector<std::string> createdFolders_;
    bool committed_ = false;
};

}  // namespace vessilo::batch
