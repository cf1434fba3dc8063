#pragma once
// Conversions between the program's Windows-1252 texts and the UTF-16 of the wide API.
// The wide API is used throughout, so the texts mean the same whatever the system's ANSI
// code page is.

#include <string>

namespace vessilo::win32 {

std::wstring WideFromAnsi(const std::string& ansi);
// Characters outside Windows-1252 become '?'.
std::string AnsiFromWide(const std::wstring& wide);
// True when every character has a Windows-1252 form.
bool FitsAnsi(const std::wstring& wide);
// Lower case of a Windows-1252 character, for comparisons without regard to case.
unsigned char AnsiLower(unsigned char c);

}  // namespace vessilo::win32
