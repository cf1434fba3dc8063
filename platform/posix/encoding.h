#pragma once
// Conversions between the program's Windows-1252 texts and this machine's UTF-8 names.

#include <cstdint>
#include <string>

namespace vessilo::posix {

std::string Utf8FromAnsi(const std::string& ansi);
// Characters outside Windows-1252 become '?'; bytes that are not UTF-8 are kept as they are.
std::string AnsiFromUtf8(const std::string& utf8);
// One Unicode code point as a Windows-1252 character ('?' when it has none).
char AnsiFromCodePoint(uint32_t codePoint);
// Lower case of a Windows-1252 character, for comparisons without regard to case.
unsigned char AnsiLower(unsigned char c);

}  // namespace vessilo::posix
