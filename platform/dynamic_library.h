#pragma once
// Run-time loading of a shared library by its Windows file name. Here "NAME.dll" stands for
// "libNAME.so", looked for in the program's own folder first, then on the system's library
// path (the order Windows uses).

#include <string>

namespace vessilo {

class DynamicLibrary {
  public:
    DynamicLibrary() = default;
    ~DynamicLibrary() { Unload(); }
    DynamicLibrary(const DynamicLibrary&) = delete;
    DynamicLibrary& operator=(const DynamicLibrary&) = delete;

    // Loads the library (unloading one loaded before). False when it cannot be loaded.
    bool Load(const std::string& fileName);
    // Address of an exported symbol; nullptr when not loaded or not exported.
    void* Symbol(const std::string& name) const;
    bool IsLoaded() const { return handle_ != nullptr; }
    void Unload();

  private:
    void* handle_ = nullptr;
};

// The loader's own reason for the last failed DynamicLibrary::Load of this thread ("" after
// a successful one), in the system's words.
std::string LastLibraryLoadError();

// The file name this machine uses for a Windows library name ("vessilo.dll" gives
// "libvessilo.so").
std::string NativeLibraryName(const std::string& fileName);

}  // namespace vessilo
