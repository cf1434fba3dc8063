/*
 * Windows-1252 case mapping and text conversion, built on the cp1252 helpers one byte or code
 * point at a time. Case functions pass a single byte through; SameText1252NoCase compares two
 * texts after upper-casing each byte. Utf8To1252 checks each UTF-8 sequence itself before asking
 * cp1252 for a byte, and Cp1252ToUtf8 maps every byte to a code point and appends its UTF-8 form.
 */
#include "core/text/codepage1252.h"

#include <cstdint>

#include "platform/portable/cp1252.h"

namespace vessilo {

unsigned char UpperChar1252(unsigned char c) {
    return cp1252::Upper(c);
}

unsigned char LowerChar1252(unsigned char c) {
    return cp1252::Lower(c);
}

// Texts of different length are never equal: upper-casing maps one byte to one byte, so a length
// difference cannot be made up, and "abc" and "ABC" compare equal position by position.
bool SameText1252NoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (UpperChar1252(static_cast<unsigned char>(a[i])) !=
            UpperChar1252(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

// Each pass takes one whole sequence: a byte below 0x80 is copied, lead bytes C2–DF, E0–EF and
// F0–F4 start sequences of two, three and four bytes, and any other byte (a stray continuation
// byte, C0, C1, F5 and up) leaves length 0 and becomes "?". Two-byte overlong forms need no later
// check because lead bytes C0 and C1 are excluded here.
std::string Utf8To1252(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    const std::size_t n = utf8.size();
    while (i < n) {
        const unsigned char lead = static_cast<unsigned char>(utf8[i]);
        if (lead < 0x80) {
            out += static_cast<char>(lead);
            ++i;
            continue;
        }
        std::size_t length = 0;
        uint32_t cp = 0;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            cp = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            cp = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            cp = lead & 0x07;
        }
        // A sequence cut short by the end of the text is malformed as well.
        bool valid = length > 0 && i + length <= n;
        for (std::size_t k = 1; valid && k < length; ++k) {
            const unsigned char c = static_cast<unsigned char>(utf8[i + k]);
            if ((c & 0xC0) != 0x80) {
                valid = false;
            } else {
                cp = (cp << 6) | (c & 0x3F);
            }
        }
        // Overlong forms, surrogates and code points beyond U+10FFFF are malformed.
        if (valid && ((length == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) ||
                      (length == 4 && (cp < 0x10000 || cp > 0x10FFFF)))) {
            valid = false;
        }
        // Only the lead byte is consumed, so a following ASCII byte is still read: "\xE9A" gives
        // "?A".
        if (!valid) {
            out += '?';
            ++i;  // resynchronise on the next byte
            continue;
        }
        // A negative ByteFor result means 1252 has no byte for the code point, so the whole valid
        // sequence becomes a single "?".
        const int byte = cp1252::ByteFor(cp);
        out += byte < 0 ? '?' : static_cast<char>(byte);
        i += length;
    }
    return out;
}

std::string Cp1252ToUtf8(std::string_view text) {
    std::string out;
    // Bytes from 0x80 upward grow to two or three UTF-8 bytes; the extra quarter is only a first
    // guess at the size.
    out.reserve(text.size() + text.size() / 4);
    for (char c : text) cp1252::AppendUtf8(out, cp1252::CodePoint(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace vessilo
