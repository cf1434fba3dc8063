#pragma once
// Writes the open-data exports in one piece: every file goes to a temporary file beside its
// target first, and only when all of them were written are they renamed into place, so a
// failed export leaves nothing partial behind and no earlier file is touched.

#include <memory>
#include <string>
#include <vector>

#include "core/open_data/decimal_text.h"

namespace vessilo::batch {

class StagedFiles {
  public:
    StagedFiles();
    ~StagedFiles();  // drops whatever was staged and not committed
    StagedFiles(const StagedFiles&) = delete;
    StagedFiles& operator=(const StagedFiles&) = delete;

    // Creates the folder when missing (not its parents); removed again unless committed.
    // "" on success, else why (naming the folder and the system's reason).
    std::string Folder(const std::string& folder);
    // A temporary file beside `path`, written as the bytes come. The output lives as long as
    // this object. A failure (here or in a later write) is kept for Commit to report; the
    // output then takes the bytes and drops them.
    open_data::TextOutput& Open(const std::string& path);
    // Open and write `bytes`.
    void Stage(const std::string& path, const std::string& bytes);
    // The first failure so far, "" when none: a caller may skip further work.
    const std::string& Failure() const { return failure_; }
    // Puts every staged file on the disk and renames it into place; "" or why (the first
    // failure of any step).
    std::string Commit();

  private:
    class Staged;
    std::vector<std::unique_ptr<Staged>> staged_;
    std::vector<std::string> createdFolders_;
    std::string failure_;
    bool committed_ = false;
};

}  // namespace vessilo::batch
