/*
 * Implements the file layer on Win32: attribute queries, whole-file reads, and writes that go
 * through a flushed temporary file in the target's folder before a move puts it in place.
 * WriteWholeFile replaces the target in one move, while PlaceNewFile tries the names nameFor gives
 * until one is free. Before each write, stale temporaries of this program are swept from that
 * folder, judged by age or by whether the process named in the file has ended on this machine.
 * Drive access runs under QuietDriveErrors, so a missing medium fails instead of prompting the
 * user.
 */
#include "platform/files.h"

#include <windows.h>

#include <new>
#include <string>

#include "platform/win32/encoding.h"
#include "platform/win32/native.h"

namespace vessilo {
namespace {

// True for paths such as "C:" or "d:\x"; only ASCII letters count as drive letters.
bool HasDriveLetter(const std::string& path) {
    if (path.size() < 2 || path[1] != ':') return false;
    const char c = path[0];
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool Attributes(const std::string& path, WIN32_FILE_ATTRIBUTE_DATA& data) {
    if (path.empty()) return false;
    win32::QuietDriveErrors quiet;
    return GetFileAttributesExW(win32::WideFromAnsi(path).c_str(), GetFileExInfoStandard, &data) !=
           0;
}

bool IsFolder(const WIN32_FILE_ATTRIBUTE_DATA& data) {
    return (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool IsFile(const WIN32_FILE_ATTRIBUTE_DATA& data) {
    // Anything flagged as a device counts as neither file nor folder.
    return (data.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) == 0;
}

// Shared by both ReadWholeFile overloads; Buffer needs clear, reserve and insert, which
// std::string and std::vector<uint8_t> both have.
template <typename Buffer>
bool ReadInto(const std::string& path, Buffer& bytes) {
    bytes.clear();
    if (path.empty()) return false;
    win32::QuietDriveErrors quiet;
    // Sharing read and write lets a file that another program holds open for writing still be
    // read.
    HANDLE file = CreateFileW(win32::WideFromAnsi(path).c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    bool ok = false;
    // Only disk files are read: a device or pipe named as a file could block for ever.
    if (GetFileType(file) == FILE_TYPE_DISK) {
        try {
            LARGE_INTEGER size;
            // Reserving the reported size avoids regrowth; a file whose size changes meanwhile is
            // still read to its end.
            if (GetFileSizeEx(file, &size)) bytes.reserve(static_cast<size_t>(size.QuadPart));
            char chunk[65536];
            for (;;) {
                DWORD got = 0;
                if (!ReadFile(file, chunk, sizeof chunk, &got, nullptr)) break;
                // A successful read of zero bytes is the end of the file, and the only way ok
                // becomes true.
                if (got == 0) {
                    ok = true;
                    break;
                }
                bytes.insert(bytes.end(), chunk, chunk + got);
            }
        } catch (const std::bad_alloc&) {
            // A file too large for memory counts as a failed read.
            ok = false;
        }
    }
    CloseHandle(file);
    // A failed read never leaves part of the file in the buffer.
    if (!ok) bytes.clear();
    return ok;
}

// Unlike Attributes, this does not quiet drive errors itself; its caller runs under its own
// QuietDriveErrors.
bool Exists(const std::string& path) {
    return GetFileAttributesW(win32::WideFromAnsi(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The system's own words for an error code, without the line end it ends with.
std::string SystemText(DWORD error) {
    wchar_t* text = nullptr;
    // The system allocates the buffer, which is freed with LocalFree; n counts wide characters
    // without the terminator.
    const DWORD n = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    // A code with no system text becomes, for example, "error 5".
    std::wstring wide = n && text ? std::wstring(text, n) : L"error " + std::to_wstring(error);
    if (text) LocalFree(text);
    while (!wide.empty() && (wide.back() == L'\r' || wide.back() == L'\n' || wide.back() == L' ')) {
        wide.pop_back();
    }
    return win32::AnsiFromWide(wide);
}

// The temporary files of this program: "~vessilo-HOST-PID-N.tmp". Nothing the host or the
// program reads has this form, and the machine and process number tell whether its writer
// is gone.
constexpr const char kTemporaryStart[] = "~vessilo-";

// Characters other than ASCII letters, digits and '-' become '_', and at most 32 are kept; "host"
// is used when the name cannot be read.
std::string HostName() {
    wchar_t name[MAX_COMPUTERNAME_LENGTH + 1] = {};
    DWORD size = MAX_COMPUTERNAME_LENGTH + 1;
    std::string clean;
    if (GetComputerNameW(name, &size)) {
        for (DWORD i = 0; i < size && clean.size() < 32; ++i) {
            const wchar_t c = name[i];
            const bool keep = (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') ||
                              (c >= L'0' && c <= L'9') || c == L'-';
            clean += keep ? static_cast<char>(c) : '_';
        }
    }
    return clean.empty() ? "host" : clean;
}

bool ProcessHasEnded(DWORD id) {
    HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, id);
    // A process id that no longer exists fails with ERROR_INVALID_PARAMETER and counts as ended;
    // any other failure, such as access denied, counts as still running.
    if (!process) return GetLastError() == ERROR_INVALID_PARAMETER;
    // A zero wait only asks whether the process is signalled, that is, whether it has exited.
    const bool ended = WaitForSingleObject(process, 0) == WAIT_OBJECT_0;
    CloseHandle(process);
    return ended;
}

// Removes what an earlier run killed mid-write left in `folder` (ends with a separator):
// temporaries of ended processes of this machine, and any a day old.
void RemoveStaleTemporaries(const std::string& folder, const std::string& host) {
    WIN32_FIND_DATAW found;
    const std::wstring pattern = win32::WideFromAnsi(folder + kTemporaryStart + "*.tmp");
    HANDLE search = FindFirstFileW(pattern.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    ULARGE_INTEGER now;
    FILETIME nowTime;
    GetSystemTimeAsFileTime(&nowTime);
    now.LowPart = nowTime.dwLowDateTime;
    now.HighPart = nowTime.dwHighDateTime;
    const std::string ours = std::string(kTemporaryStart) + host + "-";
    do {
        // Folders and links are never deleted, even when their names match.
        if (found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) {
            continue;
        }
        const std::string name = win32::AnsiFromWide(found.cFileName);
        ULARGE_INTEGER written;
        written.LowPart = found.ftLastWriteTime.dwLowDateTime;
        written.HighPart = found.ftLastWriteTime.dwHighDateTime;
        // File times count in 100-nanosecond units, so a day is 24*3600*10^7 of them; a write time
        // in the future never counts as old.
        bool stale = now.QuadPart > written.QuadPart &&
                     now.QuadPart - written.QuadPart > 24ULL * 3600 * 10000000;
        // Only this machine's temporaries name a process that can be checked here; another host's
        // wait for the day limit.
        if (!stale && name.compare(0, ours.size(), ours) == 0) {
            // For "~vessilo-PC1-4321-0.tmp" with host PC1 the digits are "4321". A name with no
            // further '-' yields text ending in ".tmp" and is passed over. At most ten digits keep
            // stoull from overflowing.
            const size_t end = name.find('-', ours.size());
            const std::string digits = name.substr(ours.size(), end - ours.size());
            if (!digits.empty() && digits.size() <= 10 &&
                digits.find_first_not_of("0123456789") == std::string::npos) {
                stale = ProcessHasEnded(static_cast<DWORD>(std::stoull(digits)));
            }
        }
        if (stale) DeleteFileW(win32::WideFromAnsi(folder + name).c_str());
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

// Writes `bytes` durably into a new temporary file of `folder` ("" or ending with a
// separator). On failure nothing is left and `reason` says why.
bool WriteTemporary(const std::string& folder, const std::string& bytes, std::wstring& temp,
                    std::string& reason) {
    // WriteFile takes a 32-bit count, so a larger buffer cannot be written in one call.
    if (bytes.size() > 0xFFFFFFFFu) {
        reason = SystemText(ERROR_FILE_TOO_LARGE);
        return false;
    }
    const std::string host = HostName();
    RemoveStaleTemporaries(folder, host);
    HANDLE file = INVALID_HANDLE_VALUE;
    // CREATE_NEW fails on an existing name, so the attempt number moves past files left by an
    // earlier process with the same id; any other failure stops the loop at once.
    for (unsigned attempt = 0; attempt < 100 && file == INVALID_HANDLE_VALUE; ++attempt) {
        temp = win32::WideFromAnsi(folder + kTemporaryStart + host + "-" +
                                   std::to_string(GetCurrentProcessId()) + "-" +
                                   std::to_string(attempt) + ".tmp");
        // No sharing, so nobody else can open the temporary while it is being written.
        file = CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) break;
    }
    if (file == INVALID_HANDLE_VALUE) {
        reason = SystemText(GetLastError());
        return false;
    }
    DWORD put = 0;
    // An empty buffer skips WriteFile and still yields an empty, flushed file.
    bool ok = bytes.empty() ||
              (WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &put, nullptr) &&
               put == bytes.size());
    // The flush puts the bytes on disk before the move makes them visible under the real name.
    ok = ok && FlushFileBuffers(file);
    // The error is taken before CloseHandle, which could overwrite it.
    const DWORD error = ok ? 0 : GetLastError();
    ok = CloseHandle(file) && ok;
    if (!ok) {
        reason = SystemText(error ? error : GetLastError());
        DeleteFileW(temp.c_str());
    }
    return ok;
}

}  // namespace

namespace win32 {

// The error mode is process-wide, so instances must end in reverse order of creation for the outer
// mode to return.
QuietDriveErrors::QuietDriveErrors()
    : previous_(SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX)) {
    // SetErrorMode returns the mode before; keep what the program had set on top of ours.
    SetErrorMode(previous_ | SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
}

QuietDriveErrors::~QuietDriveErrors() {
    SetErrorMode(previous_);
}

}  // namespace win32

// There is no stand-in installation on Windows: the system itself is the installation.
std::string PrefixFolder() {
    return "";
}

// Program paths are paths of this machine already; only a missing drive has none.
std::string NativePath(const std::string& path) {
    if (HasDriveLetter(path)) {
        // OR-ing 0x20 lower-cases the letter, so both 'C' and 'c' give index 2, the bit for drive
        // C in GetLogicalDrives.
        const int index = (path[0] | 0x20) - 'a';
        if ((GetLogicalDrives() & (1u << index)) == 0) return "";
    }
    return path;
}

bool ReadWholeFile(const std::string& path, std::string& bytes) {
    return ReadInto(path, bytes);
}

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes) {
    return ReadInto(path, bytes);
}

bool WriteWholeFile(const std::string& path, const std::string& bytes) {
    // A path ending in a separator names a folder, not a file.
    if (path.empty() || path.back() == '\\' || path.back() == '/') return false;
    const size_t slash = path.find_last_of("\\/");
    // The temporary goes into the target's folder ("" for the current one), so the final move
    // stays on one volume.
    const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    win32::QuietDriveErrors quiet;
    std::wstring temp;
    std::string reason;
    if (!WriteTemporary(folder, bytes, temp, reason)) return false;
    // MOVEFILE_REPLACE_EXISTING swaps the new contents in under the old name in one step;
    // WRITE_THROUGH returns only once the move is on disk.
    const bool ok = MoveFileExW(temp.c_str(), win32::WideFromAnsi(path).c_str(),
                                MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
    // When the move fails, the temporary is removed and any old file stays as it was.
    if (!ok) DeleteFileW(temp.c_str());
    return ok;
}

NewFileResult PlaceNewFile(const std::string& folder, const std::string& bytes,
                           const std::function<std::string(int)>& nameFor, int attempts,
                           std::string& placed, std::string& reason) {
    placed.clear();
    reason.clear();
    // NativePath gives "" for a drive letter this machine does not have.
    if (folder.empty() || NativePath(folder).empty()) {
        reason = SystemText(ERROR_PATH_NOT_FOUND);
        return NewFileResult::Failed;
    }
    const std::string withSlash =
        (folder.back() == '\\' || folder.back() == '/') ? folder : folder + "\\";
    win32::QuietDriveErrors quiet;
    std::wstring temp;
    if (!WriteTemporary(withSlash, bytes, temp, reason)) return NewFileResult::Failed;
    // With attempts 3, for example, the names for 0, 1 and 2 are tried, and AllTaken follows when
    // all three exist.
    for (int attempt = 0; attempt < attempts; ++attempt) {
        const std::string name = nameFor(attempt);
        // Without MOVEFILE_REPLACE_EXISTING the move fails on any existing name.
        if (MoveFileExW(temp.c_str(), win32::WideFromAnsi(name).c_str(), MOVEFILE_WRITE_THROUGH)) {
            placed = name;
            return NewFileResult::Placed;
        }
        const DWORD error = GetLastError();
        // An existing file moves on to the next name; access denied does so only when something of
        // that name exists, and is otherwise a real failure.
        if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS ||
            error == ERROR_ACCESS_DENIED) {
            // Access is denied where a folder of that name is in the way.
            if (error != ERROR_ACCESS_DENIED || Exists(name)) continue;
        }
        reason = SystemText(error);
        DeleteFileW(temp.c_str());
        return NewFileResult::Failed;
    }
    // Every name was taken: the temporary is removed and reason carries the system's file-exists
    // text.
    DeleteFileW(temp.c_str());
    reason = SystemText(ERROR_FILE_EXISTS);
    return NewFileResult::AllTaken;
}

bool FileExists(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    return Attributes(path, data) && IsFile(data);
}

bool FolderExists(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    return Attributes(path, data) && IsFolder(data);
}

// Gives -1 for a folder, a device or a missing path.
int64_t FileSize(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!Attributes(path, data) || !IsFile(data)) return -1;
    // The two 32-bit halves form the full size.
    return (static_cast<int64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

}  // namespace vessilo
