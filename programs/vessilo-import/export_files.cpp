#include "programs/vessilo-import/export_files.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

}  // namespace

// One temporary file and the target it is renamed to; the first failure is kept.
class StagedFiles::Staged final : public open_data::TextOutput {
  public:
    explicit Staged(const std::string& target) : target_(target) {
        struct stat st;
        if (::stat(target.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
            failure_ = target + " is a folder; name a file";
            return;
        }
        const std::string folder = FolderOf(target);
        temp_ = folder + "/." + BaseOf(target) + ".XXXXXX";
        fd_ = ::mkostemp(&temp_[0], O_CLOEXEC);
        if (fd_ < 0) {
            failure_ = Reason("cannot create a file in " + folder, errno);
            temp_.clear();
        }
    }
    ~Staged() override {
        if (fd_ >= 0) ::close(fd_);
        if (!temp_.empty()) ::unlink(temp_.c_str());
    }

    void Write(const char* bytes, size_t size) override {
        while (size > 0 && failure_.empty()) {
            const ssize_t n = ::write(fd_, bytes, size);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return Fail(n < 0 ? errno : ENOSPC);
            bytes += n;
            size -= static_cast<size_t>(n);
        }
    }

    // Readable like any file the user makes, on the disk, closed; "" or why.
    const std::string& Close() {
        if (fd_ < 0) return failure_;
        // mkstemp leaves the file readable by the owner only.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd_, 0666 & ~mask);
        if (failure_.empty() && ::fsync(fd_) != 0) Fail(errno);
        if (::close(fd_) != 0 && failure_.empty()) Fail(errno);
        fd_ = -1;
        return failure_;
    }

    // Renames the file into place; "" or why.
    std::string Rename() {
        if (::rename(temp_.c_str(), target_.c_str()) != 0) {
            return Reason("cannot put " + target_ + " in place", errno);
        }
        temp_.clear();
        return "";
    }

    const std::string& Failure() const { return failure_; }

  private:
    void Fail(int error) {
        if (failure_.empty()) failure_ = Reason("cannot write " + target_, error);
    }

    std::string target_, temp_;
    int fd_ = -1;
    std::string failure_;
};

StagedFiles::StagedFiles() = default;

StagedFiles::~StagedFiles() {
    staged_.clear();  // unlinks what was not renamed
    if (committed_) return;
    for (auto it = createdFolders_.rbegin(); it != createdFolders_.rend(); ++it) {
        ::rmdir(it->c_str());
    }
}

std::string StagedFiles::Folder(const std::string& folder) {
    struct stat st;
    std::string why;
    if (::stat(folder.c_str(), &st) == 0) {
        if (!S_ISDIR(st.st_mode)) why = folder + " exists and is not a folder";
    } else if (::mkdir(folder.c_str(), 0777) != 0) {
        why = Reason("cannot create the folder " + folder, errno);
    } else {
        createdFolders_.push_back(folder);
    }
    if (failure_.empty()) failure_ = why;
    return why;
}

open_data::TextOutput& StagedFiles::Open(const std::string& path) {
    staged_.push_back(std::make_unique<Staged>(path));
    if (failure_.empty()) failure_ = staged_.back()->Failure();
    return *staged_.back();
}

void StagedFiles::Stage(const std::string& path, const std::string& bytes) {
    Open(path).Write(bytes.data(), bytes.size());
}

std::string StagedFiles::Commit() {
    for (const auto& s : staged_) {
        const std::string& why = s->Close();
        if (failure_.empty()) failure_ = why;
    }
    if (!failure_.empty()) return failure_;
    for (const auto& s : staged_) {
        if (std::string why = s->Rename(); !why.empty()) return failure_ = why;
    }
    committed_ = true;
    return "";
}

}  // namespace vessilo::batch
