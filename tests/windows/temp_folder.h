#pragma once
// A fresh folder below the user's temporary folder for one test, removed afterwards.

#include <windows.h>

#include <filesystem>
#include <string>

#include "platform/win32/encoding.h"

namespace vessilo::test {

class TempFolder {
  public:
    TempFolder() {
        wchar_t base[MAX_PATH + 1];
        const DWORD n = GetTempPathW(MAX_PATH + 1, base);
        std::wstring root(base, n);
        for (unsigned i = GetTickCount();; ++i) {
            path_ = root + L"vessilo-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                    std::to_wstring(i);
            if (CreateDirectoryW(path_.c_str(), nullptr)) break;
        }
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(std::filesystem::path(path_), ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The folder as a program text, without a trailing separator.
    std::string Path() const { return win32::AnsiFromWide(path_); }
    const std::wstring& Wide() const { return path_; }

  private:
    std::wstring path_;
};

}  // namespace vessilo::test
