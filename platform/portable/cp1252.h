#pragma once
// The Windows-1252 tables, one copy for the platform layers and the core.

#include <cstdint>
#include <string>

namespace vessilo::cp1252 {

// Code point of a byte. The five unassigned bytes (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for
// the C1 control of the same number, as Windows maps them.
uint32_t CodePoint(unsigned char c);
// The byte for a code point, or -1 when the code page lacks it.
int ByteFor(uint32_t codePoint);
// Appends a code point (any up to U+10FFFF) as UTF-8.
void AppendUtf8(std::string& out, uint32_t codePoint);
// Case of a byte: ASCII and Latin-1 letters (not the multiplication and division signs, not
// sharp s), S/Z caron, OE and Y diaeresis. Other bytes come back unchanged.
unsigned char Lower(unsigned char c);
unsigned char Upper(unsigned char c);

}  // namespace vessilo::cp1252
