#include "programs/vessilo-import/export_files.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

#include "programs/vessilo-import/interrupt_cleanup.h"
#include "programs/vessilo-import/output_targets.h"

namespace vessilo::batch {

namespace {

std::string Reason(const std::string& what, int error) {
    return what + ": " + std::strerror(error);
}

std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Writes all of `bytes` to `fd`; 0 or the error (ENOSPC for a write that took nothing).
int WriteAll(int fd, const char* bytes, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, bytes, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return n < 0 ? errno : ENOSPC;
        bytes += n;
        size -= static_cast<size_t>(n);
    }
    return 0;
}

}  // namespace

// One output and the first failure of its writes.
class StagedFiles::Output : public open_data::TextOutput {
  public:
    explicit Output(const std::string& shown) : shown_(shown) {}
    void Write(const char* bytes, size_t size) override {
        if (fd_ < 0 || !failure_.empty()) return;
        if (const int error = WriteAll(fd_, bytes, size); error != 0) Fail(error);
    }
    virtual const std::string& Close() = 0;
    virtual std::string Place() { return ""; }
    const std::string& Failure() const { return failure_; }
    const std::string& Shown() const { return shown_; }
    // The reader of standard output went away.
    bool ReaderClosed() const { return standardOutput_ && error_ == EPIPE; }

  protected:
    void Fail(int error) {
        if (!failure_.empty()) return;
        error_ = error;
        failure_ = Reason("cannot write " + (shown_ == "-" ? "the JSON to standard output" : shown_),
                          error);
    }
    std::string shown_;
    int fd_ = -1;
    std::string failure_;
    int error_ = 0;
    bool standardOutput_ = false;
};

// A temporary file beside the target, renamed onto it by Place.
class StagedFiles::Staged final : public Output {
  public:
    Staged(const std::string& shown, const std::string& target) : Output(shown), target_(target) {
        struct stat st;
        if (::stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode)) previous_ = st;
        const std::string folder = FolderOf(target);
        temp_ = folder + "/." + BaseOf(target) + ".XXXXXX";
        SignalsHeld held;  // made and remembered at once
        slot_ = RememberForCleanup(temp_.c_str(), false);
        fd_ = ::mkostemp(&temp_[0], O_CLOEXEC);
        if (fd_ < 0) {
            failure_ = Reason("cannot create a file in " + folder, errno);
            Forget();
            temp_.clear();
        }
    }
    ~Staged() override {
        if (fd_ >= 0) ::close(fd_);
        if (!temp_.empty()) ::unlink(temp_.c_str());
        Forget();
    }

    // Readable like the file it replaces (its mode and owner) or like any new file of the
    // user (the umask), on the disk, closed; "" or why.
    const std::string& Close() override {
        if (fd_ < 0) return failure_;
        if (previous_) {
            // The owner first: a change of owner clears the set-id bits of the mode.
            if (::fchown(fd_, previous_->st_uid, previous_->st_gid) != 0) {
                (void)::fchown(fd_, static_cast<uid_t>(-1), previous_->st_gid);
            }
            ::fchmod(fd_, previous_->st_mode & 07777);
        } else {
            // mkstemp leaves the file readable by the owner only.
            const mode_t mask = ::umask(0);
            ::umask(mask);
            ::fchmod(fd_, 0666 & ~mask);
        }
        if (failure_.empty() && ::fsync(fd_) != 0) Fail(errno);
        if (::close(fd_) != 0 && failure_.empty()) Fail(errno);
        fd_ = -1;
        return failure_;
    }

    std::string Place() override {
        if (::rename(temp_.c_str(), target_.c_str()) != 0) {
            return Reason("cannot put " + shown_ + " in place", errno);
        }
        temp_.clear();
        Forget();
        return "";
    }

  private:
    void Forget() {
        ForgetForCleanup(slot_);
        slot_ = -1;
    }

    std::string target_, temp_;
    std::optional<struct stat> previous_;
    int slot_ = -1;
};

// A stream the bytes go straight into: nothing to place, nothing to take back.
class StagedFiles::Streamed final : public Output {
  public:
    Streamed(const std::string& shown, const OutputTarget& target) : Output(shown) {
        // A fifo waits here for its reader, as any writer of a fifo does.
        fd_ = target.descriptor >= 0 ? ::fcntl(target.descriptor, F_DUPFD_CLOEXEC, 3)
                                     : ::open(target.path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
        if (fd_ < 0) Fail(errno);
        standardOutput_ = target.descriptor == 1;
    }
    ~Streamed() override {
        if (fd_ >= 0) ::close(fd_);
    }
    const std::string& Close() override {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
        return failure_;
    }
};

// A target that is never written: the output takes the bytes and drops them.
class StagedFiles::Refusal final : public Output {
  public:
    Refusal(const std::string& shown, const std::string& why) : Output(shown) { failure_ = why; }
    const std::string& Close() override { return failure_; }
};

StagedFiles::StagedFiles() = default;

StagedFiles::~StagedFiles() {
    outputs_.clear();  // unlinks what was not renamed
    if (!committed_) {
        for (auto it = createdFolders_.rbegin(); it != createdFolders_.rend(); ++it) {
            ::rmdir(it->c_str());
        }
    }
    for (int slot : folderSlots_) ForgetForCleanup(slot);
}

std::string StagedFiles::Folder(const std::string& folder) {
    struct stat st;
    std::string why;
    if (::stat(folder.c_str(), &st) == 0) {
        if (!S_ISDIR(st.st_mode)) why = folder + " exists and is not a folder";
    } else {
        SignalsHeld held;  // made and remembered at once
        if (::mkdir(folder.c_str(), 0777) != 0) {
            why = Reason("cannot create the folder " + folder, errno);
        } else {
            createdFolders_.push_back(folder);
            folderSlots_.push_back(RememberForCleanup(createdFolders_.back().c_str(), true));
        }
    }
    if (failure_.empty()) failure_ = why;
    return why;
}

open_data::TextOutput& StagedFiles::Open(const std::string& path) {
    const OutputTarget target = ClassifyOutput(path);
    if (target.kind == OutputTarget::Kind::Stream) {
        outputs_.push_back(std::make_unique<Streamed>(path, target));
    } else if (target.kind == OutputTarget::Kind::Refused) {
        outputs_.push_back(std::make_unique<Refusal>(path, target.why));
    } else {
        outputs_.push_back(std::make_unique<Staged>(path, target.path));
    }
    Output& output = *outputs_.back();
    if (failure_.empty()) failure_ = output.Failure();
    return output;
}

void StagedFiles::Stage(const std::string& path, const std::string& bytes) {
    Open(path).Write(bytes.data(), bytes.size());
}

std::string StagedFiles::Finish() {
    if (finished_) return failure_;
    finished_ = true;
    for (const auto& output : outputs_) {
        const std::string& why = output->Close();
        if (failure_.empty() && !why.empty()) {
            failure_ = why;
            readerClosed_ = output->ReaderClosed();
        }
    }
    return failure_;
}

std::string StagedFiles::Place() {
    if (!failure_.empty()) return failure_;
    SignalsHeld held;  // every rename or none, as far as a signal goes
    for (const auto& output : outputs_) {
        if (std::string why = output->Place(); !why.empty()) return failure_ = why;
        placed_.push_back(output->Shown());
    }
    committed_ = true;
    for (int slot : folderSlots_) ForgetForCleanup(slot);
    folderSlots_.clear();
    return "";
}

std::string StagedFiles::Commit() {
    if (std::string why = Finish(); !why.empty()) return why;
    return Place();
}

}  // namespace vessilo::batch
