#include "platform/files.h"

#include <windows.h>

#include <new>

#include "platform/win32/encoding.h"
#include "platform/win32/native.h"

namespace vessilo {
namespace {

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
    return (data.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) == 0;
}

template <typename Buffer>
bool ReadInto(const std::string& path, Buffer& bytes) {
    bytes.clear();
    if (path.empty()) return false;
    win32::QuietDriveErrors quiet;
    HANDLE file = CreateFileW(win32::WideFromAnsi(path).c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    bool ok = false;
    // Only disk files are read: a device or pipe named as a file could block for ever.
    if (GetFileType(file) == FILE_TYPE_DISK) {
        try {
            LARGE_INTEGER size;
            if (GetFileSizeEx(file, &size)) bytes.reserve(static_cast<size_t>(size.QuadPart));
            char chunk[65536];
            for (;;) {
                DWORD got = 0;
                if (!ReadFile(file, chunk, sizeof chunk, &got, nullptr)) break;
                if (got == 0) {
                    ok = true;
                    break;
                }
                bytes.insert(bytes.end(), chunk, chunk + got);
            }
        } catch (const std::bad_alloc&) {
            ok = false;
        }
    }
    CloseHandle(file);
    if (!ok) bytes.clear();
    return ok;
}

}  // namespace

namespace win32 {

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
    if (path.empty() || path.back() == '\\' || path.back() == '/') return false;
    if (bytes.size() > 0xFFFFFFFFu) return false;
    const size_t slash = path.find_last_of("\\/");
    const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    win32::QuietDriveErrors quiet;
    // A temporary name of our own in the same folder, so the rename stays on one volume.
    std::wstring temp;
    HANDLE file = INVALID_HANDLE_VALUE;
    for (unsigned attempt = 0; attempt < 100 && file == INVALID_HANDLE_VALUE; ++attempt) {
        temp =
            win32::WideFromAnsi(folder + "~" + base + "." + std::to_string(GetCurrentProcessId()) +
                                "." + std::to_string(attempt) + ".tmp");
        file = CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) return false;
    }
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD put = 0;
    bool ok = bytes.empty() ||
              (WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &put, nullptr) &&
               put == bytes.size());
    ok = FlushFileBuffers(file) && ok;
    ok = CloseHandle(file) && ok;
    if (ok) {
        ok = MoveFileExW(temp.c_str(), win32::WideFromAnsi(path).c_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
    }
    if (!ok) DeleteFileW(temp.c_str());
    return ok;
}

bool FileExists(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    return Attributes(path, data) && IsFile(data);
}

bool FolderExists(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    return Attributes(path, data) && IsFolder(data);
}

int64_t FileSize(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!Attributes(path, data) || !IsFile(data)) return -1;
    return (static_cast<int64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

}  // namespace vessilo
