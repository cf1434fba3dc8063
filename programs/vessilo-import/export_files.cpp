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

// Writes `bytes` to a new temporary file in `folder`; its name in `temp`.
std::string WriteTemporary(const std::string& folder, const std::string& base,
                           const std::string& bytes, std::string& temp) {
    temp = folder + "/." + base + ".XXXXXX";
    const int fd = ::mkostemp(&temp[0], O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        temp.clear();
        return Reason("cannot create a file in " + folder, error);
    }
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            const int error = n < 0 ? errno : ENOSPC;
            ::close(fd);
            ::unlink(temp.c_str());
            temp.clear();
            return Reason("cannot write into " + folder, error);
        }
        done += static_cast<size_t>(n);
    }
    // Readable like any file the user makes, not only by the owner as mkstemp leaves it.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        const int error = errno;
        ::unlink(temp.c_str());
        temp.clear();
        return Reason("cannot write into " + folder, error);
    }
    return "";
}

}  // namespace

std::string WriteFileAtomically(const std::string& path, const std::string& bytes) {
    struct stat st;
    if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        return path + " is a folder; name a file";
    }
    std::string temp;
    std::string failure = WriteTemporary(FolderOf(path), BaseOf(path), bytes, temp);
    if (!failure.empty()) return failure;
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::unlink(temp.c_str());
        return Reason("cannot put " + path + " in place", error);
    }
    return "";
}

std::string WriteFolderAtomically(const std::string& folder,
                                  const std::vector<std::pair<std::string, std::string>>& files) {
    bool created = false;
    struct stat st;
    if (::stat(folder.c_str(), &st) != 0) {
        if (::mkdir(folder.c_str(), 0777) != 0) {
            return Reason("cannot create the folder " + folder, errno);
        }
        created = true;
    } else if (!S_ISDIR(st.st_mode)) {
        return folder + " exists and is not a folder";
    }
    std::vector<std::string> temps;
    std::string failure;
    for (const auto& [name, bytes] : files) {
        std::string temp;
        failure = WriteTemporary(folder, name, bytes, temp);
        if (!failure.empty()) break;
        temps.push_back(temp);
    }
    if (failure.empty()) {
        for (size_t i = 0; i < temps.size(); ++i) {
            const std::string target = folder + "/" + files[i].first;
            if (::rename(temps[i].c_str(), target.c_str()) != 0) {
                failure = Reason("cannot put " + target + " in place", errno);
                break;
            }
            temps[i].clear();
        }
    }
    if (!failure.empty()) {
        for (const std::string& temp : temps) {
            if (!temp.empty()) ::unlink(temp.c_str());
        }
        if (created) ::rmdir(folder.c_str());
    }
    return failure;
}

}  // namespace vessilo::batch
