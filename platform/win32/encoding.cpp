/*
 * Converts between the program's Windows-1252 text and UTF-16 using the fixed code page 1252,
 * never the system's ANSI one. Each conversion first asks for the result's size and then fills a
 * buffer of exactly that size. Empty input, or a sizing call that fails, gives an empty result.
 */
#include "platform/win32/encoding.h"

#include <windows.h>

#include "platform/portable/cp1252.h"

namespace vessilo::win32 {
namespace {

constexpr UINT kCodePage = 1252;

}  // namespace

std::wstring WideFromAnsi(const std::string& ansi) {
    if (ansi.empty()) return std::wstring();
    const int n =
        MultiByteToWideChar(kCodePage, 0, ansi.data(), static_cast<int>(ansi.size()), nullptr, 0);
    if (n <= 0) return std::wstring();
    std::wstring wide(static_cast<size_t>(n), L'\0');
    // n covers exactly the input's characters, so no terminating NUL is counted or written.
    MultiByteToWideChar(kCodePage, 0, ansi.data(), static_cast<int>(ansi.size()), &wide[0], n);
    return wide;
}

std::string AnsiFromWide(const std::wstring& wide) {
    if (wide.empty()) return std::string();
    const int n = WideCharToMultiByte(kCodePage, 0, wide.data(), static_cast<int>(wide.size()),
                                      nullptr, 0, "?", nullptr);
    if (n <= 0) return std::string();
    std::string ansi(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(kCodePage, 0, wide.data(), static_cast<int>(wide.size()), &ansi[0], n, "?",
                        nullptr);
    return ansi;
}

bool FitsAnsi(const std::wstring& wide) {
    if (wide.empty()) return true;
    BOOL lossy = FALSE;
    // WC_NO_BEST_FIT_CHARS stops look-alike substitutions from passing as a fit, so lossy is set
    // for any character that would not come back unchanged.
    const int n = WideCharToMultiByte(kCodePage, WC_NO_BEST_FIT_CHARS, wide.data(),
                                      static_cast<int>(wide.size()), nullptr, 0, nullptr, &lossy);
    return n > 0 && !lossy;
}

unsigned char AnsiLower(unsigned char c) {
    return cp1252::Lower(c);
}

}  // namespace vessilo::win32
