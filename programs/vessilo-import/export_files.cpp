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

StagedFiles::~StagedFiles() {
    if (committed_) return;
    for (const Staged& s : staged_) ::unlink(s.temp.c_str());
    for (auto it = createdFolders_.rbegin(); it != createdFolders_.rend(); ++it) {
        ::rmdir(it->c_str());
    }
}

std::string StagedFiles::Folder(const std::string& folder) {
    struct stat st;
    if (::stat(folder.c_str(), &st) == 0) {
        return S_ISDIR(st.st_mode) ? "" : folder + " exists and is not a folder";
    }
    if (::mkdir(folder.c_str(), 0777) != 0) return Reason("cannot create the folder " + folder, errno);
    createdFolders_.push_back(folder);
    return "";
}

std::string StagedFiles::Stage(const std::string& path, const std::string& bytes) {
    struct stat st;
    if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        return path + " is a folder; name a file";
    }
    const std::string folder = FolderOf(path);
    std::string temp = folder + "/." + BaseOf(path) + ".XXXXXX";
    const int fd = ::mkostemp(&temp[0], O_CLOEXEC);
    if (fd < 0) return Reason("cannot create a file in " + folder, errno);
    staged_.push_back({temp, path});
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            const int error = n < 0 ? errno : ENOSPC;
            ::close(fd);
            return Reason("cannot write " + path, error);
        }
        done += static_cast<size_t>(n);
    }
    // Readable like any file the user makes, not only by the owner as mkstemp leaves it.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    if (::fsync(fd) != 0) {
        const int error = errno;
        ::close(fd);
        return Reason("cannot write " + path, error);
    }
    if (::close(fd) != 0) return Reason("cannot write " + path, errno);
    return "";
}

std::string StagedFiles::Commit() {
    for (Staged& s : staged_) {
        if (::rename(s.temp.c_str(), s.target.c_str()) != 0) {
            return Reason("cannot put " + s.target + " in place", errno);
        }
        s.temp.clear();
    }
    committed_ = true;
    return "";
}

}  // namespace vessilo::batch
