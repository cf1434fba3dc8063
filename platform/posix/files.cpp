#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <new>
#include <vector>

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

// The path below a drive's root with "." and ".." resolved by name, never above the root.
std::string WithinDrive(const std::string& rest) {
    std::vector<std::string> parts;
    size_t pos = 0;
    while (pos <= rest.size()) {
        size_t end = pos;
        while (end < rest.size() && !IsSeparator(rest[end])) ++end;
        const std::string part = rest.substr(pos, end - pos);
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        pos = end + 1;
    }
    std::string out;
    for (const std::string& part : parts) out += (out.empty() ? "" : "/") + part;
    if (!out.empty() && IsSeparator(rest.back())) out += '/';
    return out;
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
        // Straight into the buffer, the whole file in one read as a rule: the size may
        // change while it is read, so reading goes on until the end.
        bytes.clear();
        size_t used = 0;
        size_t want = static_cast<size_t>(st.st_size) + 1;
        for (;;) {
            bytes.resize(used + want);
            const ssize_t got = ::read(fd, reinterpret_cast<char*>(&bytes[0]) + used, want);
            if (got < 0) {
                if (errno == EINTR) continue;
                return false;
            }
            used += static_cast<size_t>(got);
            bytes.resize(used);
            if (got == 0) return true;
            // A short read is usually the end: probe with one byte rather than growing the
            // buffer by a chunk.
            want = static_cast<size_t>(got) == want ? 65536 : 1;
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

std::string SystemText(int error) {
    return posix::AnsiFromUtf8(std::strerror(error));
}

// The temporary files of this program: "~vessilo-HOST-PID-XXXXXX.tmp". Nothing the host or
// the program reads has this form, and the machine and process number tell whether its
// writer is gone.
constexpr const char kTemporaryStart[] = "~vessilo-";
constexpr const char kTemporaryEnd[] = ".tmp";

std::string HostName() {
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0) return "host";
    std::string clean;
    for (const char* c = name; *c && clean.size() < 32; ++c) {
        const bool keep = (*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') ||
                          (*c >= '0' && *c <= '9') || *c == '-';
        clean += keep ? *c : '_';
    }
    return clean.empty() ? "host" : clean;
}

// Whether a temporary file named `name` was left by a writer that can no longer place it:
// a process of this machine that has ended, or any writer a day ago.
bool IsStaleTemporary(const std::string& name, const struct stat& st, const std::string& host) {
    const size_t startSize = sizeof kTemporaryStart - 1, endSize = sizeof kTemporaryEnd - 1;
    if (name.size() < startSize + endSize + 10 ||
        name.compare(0, startSize, kTemporaryStart) != 0 ||
        name.compare(name.size() - endSize, endSize, kTemporaryEnd) != 0) {
        return false;
    }
    if (!S_ISREG(st.st_mode)) return false;
    const time_t now = ::time(nullptr);
    if (now - st.st_mtime > 24 * 60 * 60) return true;
    // HOST-PID-XXXXXX between the fixed parts.
    const std::string middle = name.substr(startSize, name.size() - startSize - endSize);
    const size_t lastDash = middle.rfind('-');
    if (lastDash == std::string::npos || lastDash == 0) return false;
    const size_t pidDash = middle.rfind('-', lastDash - 1);
    if (pidDash == std::string::npos || middle.substr(0, pidDash) != host) return false;
    const std::string digits = middle.substr(pidDash + 1, lastDash - pidDash - 1);
    if (digits.empty() || digits.size() > 9 ||
        digits.find_first_not_of("0123456789") != std::string::npos) {
        return false;
    }
    const pid_t pid = static_cast<pid_t>(std::stol(digits));
    return pid > 0 && ::kill(pid, 0) != 0 && errno == ESRCH;
}

// Removes what an earlier run killed mid-write left in `folder`.
void RemoveStaleTemporaries(const std::string& folder, const std::string& host) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    const int fd = ::dirfd(dir);
    while (const struct dirent* entry = ::readdir(dir)) {
        struct stat st;
        if (entry->d_name[0] != '~' ||
            ::fstatat(fd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
            continue;
        }
        if (IsStaleTemporary(entry->d_name, st, host)) ::unlinkat(fd, entry->d_name, 0);
    }
    ::closedir(dir);
}

// Writes `bytes` into a new temporary file of `folder` (a path of this machine) with `mode`,
// durably. On failure nothing is left and `reason` says why.
bool WriteTemporary(const std::string& folder, const std::string& bytes, mode_t mode,
                    std::string& temp, std::string& reason) {
    const std::string host = HostName();
    RemoveStaleTemporaries(folder, host);
    temp = folder + (folder.back() == '/' ? "" : "/") + kTemporaryStart + host + "-" +
           std::to_string(::getpid()) + "-XXXXXX" + kTemporaryEnd;
    const int fd = ::mkostemps(&temp[0], sizeof kTemporaryEnd - 1, O_CLOEXEC);
    if (fd < 0) {
        reason = SystemText(errno);
        return false;
    }
    bool ok = WriteAll(fd, bytes) && ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
    int error = ok ? 0 : errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        reason = SystemText(error);
        ::unlink(temp.c_str());
    }
    return ok;
}

// Makes the rename durable; a failure here does not undo the write.
void SyncFolder(const std::string& folder) {
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

// Gives `temp` the name `target` unless something bears that name. 0, EEXIST or the error.
int PlaceWithoutReplacing(const std::string& temp, const std::string& target) {
    if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) {
        return 0;
    }
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return errno;
    // File systems without an exclusive rename: a hard link fails on any existing name.
    if (::link(temp.c_str(), target.c_str()) == 0) {
        ::unlink(temp.c_str());
        return 0;
    }
    if (errno != EPERM && errno != EOPNOTSUPP && errno != ENOSYS) return errno;
    // Nor hard links (FAT): a check just before the rename is the best left.
    struct stat st;
    if (::lstat(target.c_str(), &st) == 0) return EEXIST;
    return ::rename(temp.c_str(), target.c_str()) == 0 ? 0 : errno;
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
        // "E:" and "E:\" both name the root of the drive, and ".." stops there, as on
        // Windows: nothing outside the drive's folder can be named through it.
        rest = WithinDrive(path.substr(2));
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
    struct stat st;
    const mode_t mode = (::stat(native.c_str(), &st) == 0 && S_ISREG(st.st_mode))
                            ? (st.st_mode & 07777)
                            : NewFileMode();
    std::string temp, reason;
    if (!WriteTemporary(folder, bytes, mode, temp, reason)) return false;
    if (::rename(temp.c_str(), native.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    SyncFolder(folder);
    return true;
}

NewFileResult PlaceNewFile(const std::string& folder, const std::string& bytes,
                           const std::function<std::string(int)>& nameFor, int attempts,
                           std::string& placed, std::string& reason) {
    placed.clear();
    reason.clear();
    const std::string nativeFolder = NativePath(folder);
    if (nativeFolder.empty()) {
        reason = SystemText(ENOENT);
        return NewFileResult::Failed;
    }
    std::string temp;
    if (!WriteTemporary(nativeFolder, bytes, NewFileMode(), temp, reason)) {
        return NewFileResult::Failed;
    }
    for (int attempt = 0; attempt < attempts; ++attempt) {
        const std::string name = nameFor(attempt);
        const std::string native = NativePath(name);
        if (native.empty()) continue;
        const int error = PlaceWithoutReplacing(temp, native);
        if (error == EEXIST) continue;
        if (error != 0) {
            reason = SystemText(error);
            ::unlink(temp.c_str());
            return NewFileResult::Failed;
        }
        placed = name;
        SyncFolder(nativeFolder);
        return NewFileResult::Placed;
    }
    ::unlink(temp.c_str());
    reason = SystemText(EEXIST);
    return NewFileResult::AllTaken;
}

bool posix::IsNativeRegularFile(const std::string& native) {
    struct stat st;
    return ::stat(native.c_str(), &st) == 0 && S_ISREG(st.st_mode);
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
