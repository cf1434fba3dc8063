/*
 * Loads native libraries and looks up their symbols, keeping the loader's last failure text per
 * thread. Load first drops any library held. A name with a folder is tried in that folder only; a
 * bare name is tried beside the program and then through the system search. Every outcome passes
 * through NoteLoad, so LastLibraryLoadError always matches this thread's latest attempt.
 */
#include "platform/dynamic_library.h"

#include <windows.h>

#include "platform/program_path.h"
#include "platform/win32/encoding.h"
#include "platform/win32/native.h"

namespace vessilo {
namespace {

// Per thread, so a load on one thread cannot overwrite the reason another thread is about to read.
thread_local std::string lastLoadError;

// Keeps the loader's reason for a failed load, clears it after a successful one.
bool NoteLoad(HMODULE handle) {
    if (handle) {
        lastLoadError.clear();
        return true;
    }
    // Read before any other call can change the thread's last error.
    const DWORD code = GetLastError();
    char text[512] = {};
    // Size is 0 when the system has no text for the code, which leads to the "error N" form below.
    const DWORD size = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                      nullptr, code, 0, text, sizeof text, nullptr);
    lastLoadError.assign(text, size);
    // System messages end with a line break and sometimes a space, trimmed here.
    while (!lastLoadError.empty() &&
           (lastLoadError.back() == '\n' || lastLoadError.back() == '\r' || lastLoadError.back() == ' ')) {
        lastLoadError.pop_back();
    }
    if (lastLoadError.empty()) lastLoadError = "error " + std::to_string(code);
    return false;
}

}  // namespace

std::string LastLibraryLoadError() { return lastLoadError; }

std::string NativeLibraryName(const std::string& fileName) {
    // For example, "plugins\foo" gives base "foo" and then "foo.dll", while "a/b.so" stays "b.so".
    const size_t slash = fileName.find_last_of("/\\");
    const std::string base = slash == std::string::npos ? fileName : fileName.substr(slash + 1);
    // The loader adds ".dll" to a name without an extension.
    if (!base.empty() && base.find('.') == std::string::npos) return base + ".dll";
    return base;
}

bool DynamicLibrary::Load(const std::string& fileName) {
    // Whatever was held is released first, so a failed load leaves handle_ null.
    Unload();
    const std::string name = NativeLibraryName(fileName);
    if (name.empty()) return false;
    win32::QuietDriveErrors quiet;
    const size_t slash = fileName.find_last_of("/\\");
    if (slash != std::string::npos) {
        // A name with a folder is loaded from that folder only.
        const std::string path = fileName.substr(0, slash + 1) + name;
        handle_ = LoadLibraryExW(win32::WideFromAnsi(path).c_str(), nullptr,
                                 LOAD_WITH_ALTERED_SEARCH_PATH);
        return NoteLoad(static_cast<HMODULE>(handle_));
    }
    // The program's own folder first, then the system's search order.
    const std::string folder = ProgramFolder();
    if (!folder.empty()) {
        const std::wstring beside = win32::WideFromAnsi(folder + "\\" + name);
        const DWORD attributes = GetFileAttributesW(beside.c_str());
        // Only a file that is really there is tried, so a missing copy falls through to the plain
        // search.
        if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
            handle_ = LoadLibraryExW(beside.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
        }
    }
    // Also reached when a copy beside the program exists but fails to load.
    if (!handle_) handle_ = LoadLibraryW(win32::WideFromAnsi(name).c_str());
    return NoteLoad(static_cast<HMODULE>(handle_));
}

void* DynamicLibrary::Symbol(const std::string& name) const {
    if (!handle_ || name.empty()) return nullptr;
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle_), name.c_str()));
}

void DynamicLibrary::Unload() {
    if (handle_) FreeLibrary(static_cast<HMODULE>(handle_));
    handle_ = nullptr;
}

}  // namespace vessilo
