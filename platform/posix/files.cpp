#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <new>

#include "platform/posix/encoding.h"
#include "platform/posix/native.h"

namespace vessilo {
namespace {

bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}

bool HasDriveLetter(const std::string& path) {
    if (path.size() < 2 || path[1] != ':') return false;
    const char c = path[0];
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool StatNative(const std::string& native, struct stat& st) {
    return !native.empty() && ::stat(native.c_str(), &st) == 0;
}

// Reads everything from an open descriptor of a regular file.
template <typename Buffer>
bool ReadAll(int fd, Buffer& bytes) {
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return false;
    try {
        bytes.clear();
        bytes.reserve(static_cast<size_t>(st.st_size));
        char chunk[65536];
        for (;;) {
            const ssize_t got = ::read(fd, chunk, sizeof chunk);
            if (got == 0) return true;
            if (got < 0) {
                if (errno == EINTR) continue;
                return false;
            }
            bytes.insert(bytes.end(), chunk, chunk + got);
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
}

template <typename Buffer>
bool ReadNativeInto(const std::string& native, Buffer& bytes) {
    bytes.clear();
    if (native.empty()) return false;
    // Non-blocking, so that a pipe or device given as a file cannot hang the program; only
    // regular files are read.
    const int fd = ::open(native.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ReadAll(fd, bytes);
    ::close(fd);
    if (!ok) bytes.clear();
    return ok;
}

bool WriteAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (put < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(put);
    }
    return true;
}

std::string LowerAnsi(const std::string& utf8) {
    std::string out = posix::AnsiFromUtf8(utf8);
    for (char& c : out) c = static_cast<char>(posix::AnsiLower(static_cast<unsigned char>(c)));
    return out;
}

// The entry of `folder` whose name equals `name` without regard to case; "" when none.
std::string FindIgnoringCase(const std::string& folder, const std::string& name) {
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return "";
    const std::string wanted = LowerAnsi(name);
    std::string found;
    while (const struct dirent* entry = ::readdir(dir)) {
        if (LowerAnsi(entry->d_name) == wanted) {
            found = entry->d_name;
            break;
        }
    }
    ::closedir(dir);
    return found;
}

// Windows paths ignore case: where a folder or file of the path does not exist as written,
// an existing entry that differs only in case stands in for it. Names that exist in
// neither form stay as written, so new files get the name the program gave.
std::string ResolveCase(const std::string& native) {
    struct stat st;
    if (native.empty() || ::lstat(native.c_str(), &st) == 0) return native;
    std::string done = native[0] == '/' ? "/" : "";
    size_t pos = 0;
    bool matching = true;
    while (pos < native.size()) {
        size_t slash = native.find('/', pos);
        if (slash == std::string::npos) slash = native.size();
        const std::string part = native.substr(pos, slash - pos);
        pos = slash + 1;
        if (part.empty()) continue;
        std::string next = done + (done.empty() || done.back() == '/' ? "" : "/") + part;
        if (matching && ::lstat(next.c_str(), &st) != 0) {
            const std::string other = FindIgnoringCase(done, part);
            if (other.empty()) {
                matching = false;
            } else {
                next = done + (done.empty() || done.back() == '/' ? "" : "/") + other;
            }
        }
        done = next;
    }
    if (native.back() == '/' && done.back() != '/') done += '/';
    return done;
}

mode_t NewFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

}  // namespace

namespace posix {
bool ReadNativeFile(const std::string& native, std::string& bytes) {
    return ReadNativeInto(native, bytes);
}
}  // namespace posix

std::string PrefixFolder() {
    std::string prefix;
    if (const char* env = std::getenv("VESSILO_PREFIX"); env && *env) {
        prefix = env;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || !*home) {
            const struct passwd* pw = ::getpwuid(::getuid());
            home = pw ? pw->pw_dir : "";
        }
        prefix = std::string(home) + "/.vessilo";
    }
    while (prefix.size() > 1 && prefix.back() == '/') prefix.pop_back();
    return prefix;
}

std::string NativePath(const std::string& path) {
    std::string rest = path;
    std::string native;
    if (HasDriveLetter(path)) {
        const std::string devices = PrefixFolder() + "/dosdevices/";
        const char letter = static_cast<char>(path[0] | 0x20);
        native = devices + letter + ':';
        struct stat st;
        if (::lstat(native.c_str(), &st) != 0) {
            native = devices + static_cast<char>(letter - 32) + ':';
            if (::lstat(native.c_str(), &st) != 0) return "";
        }
        // "E:" and "E:\" both name the root of the drive.
        size_t skip = 2;
        while (skip < path.size() && IsSeparator(path[skip])) ++skip;
        rest = path.substr(skip);
        native += '/';
    }
    for (char& c : rest) {
        if (c == '\\') c = '/';
    }
    return ResolveCase(native + posix::Utf8FromAnsi(rest));
}

bool ReadWholeFile(const std::string& path, std::string& bytes) {
    return ReadNativeInto(NativePath(path), bytes);
}

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes) {
    return ReadNativeInto(NativePath(path), bytes);
}

bool WriteWholeFile(const std::string& path, const std::string& bytes) {
    std::string native = NativePath(path);
    if (native.empty() || native.back() == '/') return false;
    // A file that is a link to another is replaced where it really lies; the link stays.
    struct stat link;
    if (::lstat(native.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
        if (char* real = ::realpath(native.c_str(), nullptr)) {
            native = real;
            std::free(real);
        }
    }
    const size_t slash = native.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : native.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? native : native.substr(slash + 1);
    std::string temp = folder + (folder.back() == '/' ? "" : "/") + "." + base + ".XXXXXX";
    const int fd = ::mkostemp(&temp[0], O_CLOEXEC);
    if (fd < 0) return false;

    struct stat st;
    const mode_t mode = (::stat(native.c_str(), &st) == 0 && S_ISREG(st.st_mode))
                            ? (st.st_mode & 07777)
                            : NewFileMode();
    bool ok = WriteAll(fd, bytes) && ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (ok) ok = ::rename(temp.c_str(), native.c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    // Make the rename itself durable; a failure here does not undo the write.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

bool FileExists(const std::string& path) {
    struct stat st;
    return StatNative(NativePath(path), st) && S_ISREG(st.st_mode);
}

bool FolderExists(const std::string& path) {
    struct stat st;
    return StatNative(NativePath(path), st) && S_ISDIR(st.st_mode);
}

int64_t FileSize(const std::string& path) {
    struct stat st;
    if (!StatNative(NativePath(path), st) || !S_ISREG(st.st_mode)) return -1;
    return static_cast<int64_t>(st.st_size);
}

}  // namespace vessilo
