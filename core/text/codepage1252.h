#pragma once
// Windows-1252 case mapping and conversion from UTF-8. The program's texts are 1252 bytes;
// UTF-8 only appears in files marked with a byte-order mark and at the window toolkit.

#include <string>
#include <string_view>

namespace vessilo {

// Upper / lower case of one 1252 byte: ASCII letters, the accented letters of the Latin-1
// range (not the multiplication and division signs, not sharp s) and S/s, Z/z caron,
// OE ligature and Y diaeresis of the 0x80-0x9F range. Other bytes are returned unchanged.
unsigned char UpperChar1252(unsigned char c);
unsigned char LowerChar1252(unsigned char c);
// Equal texts when case is not counted, by the mapping above.
bool SameText1252NoCase(std::string_view a, std::string_view b);

// UTF-8 to 1252. Characters that 1252 lacks and malformed sequences become "?".
std::string Utf8To1252(std::string_view utf8);
// 1252 to UTF-8. The five unassigned bytes (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1
// control characters of the same number, so every byte survives a round trip.
std::string Cp1252ToUtf8(std::string_view text);

}  // namespace vessilo
