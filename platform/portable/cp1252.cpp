/*
 * Converts single Windows-1252 bytes to and from Unicode code points, writes code points as UTF-8,
 * and changes the case of letters one byte at a time. CodePoint and ByteFor both use the same
 * 32-entry table for 0x80..0x9F and treat every other byte as the code point of the same number.
 * Lower and Upper mirror each other: a letter and its partner differ by 0x20, or they form one of
 * the four pairs in the switch.
 */
#include "platform/portable/cp1252.h"

namespace vessilo::cp1252 {
namespace {

// Code points of the bytes 0x80..0x9F; the unassigned bytes map to themselves.
constexpr uint16_t kHigh[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

}  // namespace

uint32_t CodePoint(unsigned char c) {
    // Only the 32 bytes 0x80..0x9F need the table; for example 0x41 gives 0x41 and 0xE9 gives
    // 0xE9, because the rest of the code page agrees with Latin-1.
    return (c >= 0x80 && c < 0xA0) ? kHigh[c - 0x80] : c;
}

int ByteFor(uint32_t codePoint) {
    // ASCII and U+00A0..U+00FF return the byte of the same number; every other code point has to
    // be found in the table.
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF))
        return static_cast<int>(codePoint);
    // Linear search of the 32 entries. An unassigned byte's entry is its own C1 code point, so
    // U+0081 comes back as byte 0x81.
    for (int i = 0; i < 32; ++i) {
        if (kHigh[i] == codePoint) return 0x80 + i;
    }
    // Any code point above U+FFFF cannot match the 16-bit table entries and always gives -1.
    return -1;
}

// Picks the UTF-8 length by range; for example U+20AC is below 0x10000, so it takes three bytes,
// E2 82 AC.
void AppendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        // Four bytes from U+10000 up; the lead byte carries the top three bits.
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Latin-1 capitals 0xC0..0xDE sit 0x20 below their small letters, as in ASCII; 0xD7 is skipped,
// and sharp s (0xDF) lies outside the range.
unsigned char Lower(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 32);
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<unsigned char>(c + 32);
    // The four letters in the 0x80..0x9F block pair irregularly, so each is listed by hand.
    switch (c) {
        case 0x8A:
            return 0x9A;  // s caron
        case 0x8C:
            return 0x9C;  // oe
        case 0x8E:
            return 0x9E;  // z caron
        case 0x9F:
            return 0xFF;  // y diaeresis
        default:
            return c;
    }
}

// Undoes Lower for every byte Lower changes; for example 0xE9 gives 0xC9 and 0xFF gives 0x9F.
unsigned char Upper(unsigned char c) {
    if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 32);
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<unsigned char>(c - 32);
    switch (c) {
        case 0x9A:
            return 0x8A;
        case 0x9C:
            return 0x8C;
        case 0x9E:
            return 0x8E;
        case 0xFF:
            return 0x9F;
        default:
            return c;
    }
}

}  // namespace vessilo::cp1252
