#include "platform/dynamic_library.h"

#include <dlfcn.h>

#include "platform/files.h"
#include "platform/posix/native.h"

namespace vessilo {
namespace {

bool EndsWithIgnoringCase(const std::string& text, const std::string& tail) {
    if (text.size() < tail.size()) return false;
    for (size_t i = 0; i < tail.size(); ++i) {
        char c = text[text.size() - tail.size() + i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
        if (c != tail[i]) return false;
    }
    return true;
}

thread_local std::string lastLoadError;

// Keeps the loader's reason for a failed load, clears it after a successful one.
bool NoteLoad(void* handle) {
    if (handle) {
        lastLoadError.clear();
    } else {
        const char* reason = ::dlerror();
        lastLoadError = reason ? reason : "unknown reason";
    }
    return handle != nullptr;
}

#ifndef VESSILO_SOVERSION
#define VESSILO_SOVERSION "1"
#endif

std::string LoaderReason() {
    const char* reason = ::dlerror();
    return reason ? reason : "unknown reason";
}

// Beside the program first, then the system's library path. On failure `reason` holds the
// loader's words: for a library beside the program that would not load, its own reason.
void* LoadFromProgramFolderOrPath(const std::string& name, std::string& reason) {
    std::string besideReason;
    const std::string program = posix::NativeProgramPath();
    const size_t end = program.rfind('/');
    if (end != std::string::npos) {
        const std::string beside = program.substr(0, end + 1) + name;
        if (posix::IsNativeRegularFile(beside)) {
            if (void* handle = ::dlopen(beside.c_str(), RTLD_NOW | RTLD_LOCAL)) return handle;
            besideReason = LoaderReason();
        }
    }
    // A bare name makes the loader search the system's library path.
    if (void* handle = ::dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL)) return handle;
    reason = LoaderReason();
    if (!besideReason.empty()) reason = besideReason;
    return nullptr;
}

}  // namespace

std::string LastLibraryLoadError() { return lastLoadError; }

std::string NativeLibraryName(const std::string& fileName) {
    const size_t slash = fileName.find_last_of("/\\");
    const std::string base = slash == std::string::npos ? fileName : fileName.substr(slash + 1);
    if (EndsWithIgnoringCase(base, ".dll")) return "lib" + base.substr(0, base.size() - 4) + ".so";
    // Windows adds ".dll" to a name without an extension.
    if (base.find('.') == std::string::npos && !base.empty()) return "lib" + base + ".so";
    return base;
}

bool DynamicLibrary::Load(const std::string& fileName) {
    Unload();
    const std::string name = NativeLibraryName(fileName);
    if (name.empty()) return false;
    const size_t slash = fileName.find_last_of("/\\");
    if (slash != std::string::npos) {
        // A name with a folder is loaded from that folder only.
        const std::string folder = NativePath(fileName.substr(0, slash + 1));
        if (folder.empty()) {
            lastLoadError = "the folder of " + fileName + " does not exist";
            return false;
        }
        handle_ = ::dlopen((folder + name).c_str(), RTLD_NOW | RTLD_LOCAL);
        return NoteLoad(handle_);
    }
    handle_ = LoadFromProgramFolderOrPath(name, lastLoadError);
    // An installation without development files has only the versioned name
    // (libvessilo.so.1); the bare name stays first so that a build folder is unchanged.
    if (!handle_ && name.size() > 3 && name.compare(name.size() - 3, 3, ".so") == 0) {
        std::string versionedReason;
        handle_ = LoadFromProgramFolderOrPath(name + "." VESSILO_SOVERSION, versionedReason);
        if (!handle_) lastLoadError += "; " + versionedReason;
    }
    if (handle_) lastLoadError.clear();
    return handle_ != nullptr;
}

void* DynamicLibrary::Symbol(const std::string& name) const {
    if (!handle_) return nullptr;
    return ::dlsym(handle_, name.c_str());
}

void DynamicLibrary::Unload() {
    if (handle_) ::dlclose(handle_);
    handle_ = nullptr;
}

}  // namespace vessilo
