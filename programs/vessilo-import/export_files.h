#pragma once
// Writes the open-data exports in one piece: every file goes to a temporary file beside its
// target first, and only when all of them (and the host import file) were written are they
// renamed into place, so a failed export leaves nothing partial behind and no earlier file
// is touched. A target that is a stream (standard output, a fifo, a terminal, the null
// device) is written straight into, never replaced.

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "core/open_data/text_sink.h"

namespace vessilo::batch {

class StagedFiles {
  public:
    StagedFiles();
    ~StagedFiles();  // drops whatever was staged and not placed, and the folders it made
    StagedFiles(const StagedFiles&) = delete;
    StagedFiles& operator=(const StagedFiles&) = delete;

    // Creates the folder when missing (not its parents); removed again unless placed.
    // "" on success, else why (naming the folder and the system's reason).
    std::string Folder(const std::string& folder);
    // The output for `path` as typed: a temporary file beside it, or the stream it names,
    // written as the bytes come. The output lives as long as this object. A failure (here
    // or in a later write) is kept for Finish to report; the output then takes the bytes
    // and drops them.
    open_data::TextOutput& Open(const std::string& path);
    // Open and write `bytes`.
    void Stage(const std::string& path, const std::string& bytes);
    // The first failure so far, "" when none: a caller may skip further work.
    const std::string& Failure() const { return failure_; }
    // Whether the first failure was the reader of standard output going away: an ordinary
    // end, not worth a message.
    bool ReaderClosed() const { return readerClosed_; }
    // Puts every staged file on the disk and closes the streams; "" or why (the first
    // failure of any step). Nothing is in place yet.
    std::string Finish();
    // Renames every staged file into place, signals held back meanwhile; "" or why. On a
    // failure the files named by Placed() are in place, the others are not.
    std::string Place();
    // Finish, then Place.
    std::string Commit();
    // The targets renamed into place so far, as typed.
    const std::vector<std::string>& Placed() const { return placed_; }

  private:
    class Output;
    class Staged;
    class Streamed;
    class Refusal;
    std::vector<std::unique_ptr<Output>> outputs_;
    std::deque<std::string> createdFolders_;  // a deque: the texts never move
    std::vector<int> folderSlots_;
    std::vector<std::string> placed_;
    std::string failure_;
    bool readerClosed_ = false;
    bool finished_ = false;
    bool committed_ = false;
};

}  // namespace vessilo::batch
