#pragma once
// dlopen, dlsym and dlclose over LoadLibrary, GetProcAddress and FreeLibrary, so that the
// library's tests, written against the POSIX loader, load vessilo.dll by name under Windows.

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#define RTLD_LAZY 1
#define RTLD_NOW 2
#define RTLD_LOCAL 0

inline void* dlopen(const char* file, int) {
    return file ? static_cast<void*>(LoadLibraryA(file))
                : static_cast<void*>(GetModuleHandleA(nullptr));
}

inline void* dlsym(void* handle, const char* name) {
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle), name));
}

inline int dlclose(void* handle) {
    return FreeLibrary(static_cast<HMODULE>(handle)) ? 0 : 1;
}

inline const char* dlerror() {
    return "the library could not be loaded";
}
