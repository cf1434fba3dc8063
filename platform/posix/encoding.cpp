/*
 * Converts between Windows-1252 program texts and UTF-8 names, using the shared code-page tables.
 */
#include "platform/posix/encoding.h"

#include "platform/portable/cp1252.h"

namespace vessilo::posix {

std::string Utf8FromAnsi(const std::string& ansi) {
    std::string out;
    out.reserve(ansi.size());
    // Every byte has a code point, so this cannot fail; bytes from 0x80 up take two or three UTF-8
    // bytes.
    for (unsigned char c : ansi) cp1252::AppendUtf8(out, cp1252::CodePoint(c));
    return out;
}

char AnsiFromCodePoint(uint32_t cp) {
    const int byte = cp1252::ByteFor(cp);
    return byte < 0 ? '?' : static_cast<char>(byte);
}

std::string AnsiFromUtf8(const std::string& utf8) {
    std::string out;
    out.reserve(utf8.size());
    const size_t n = utf8.size();
    for (size_t i = 0; i < n;) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        size_t len = 0;
        uint32_t cp = 0;
        if (c < 0x80) {
            len = 1;
            cp = c;
        } else if ((c & 0xE0) == 0xC0 && c >= 0xC2) {
            len = 2;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            len = 3;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0 && c <= 0xF4) {
            len = 4;
            cp = c & 0x07;
        }
        // A truncated or broken sequence does not swallow what follows: only its lead byte is
        // copied as it is, and decoding resumes at the next byte. So "caf", C3, "!" keeps the C3
        // and then the "!".
        bool valid = len > 0 && i + len <= n;
        for (size_t k = 1; valid && k < len; ++k) {
            const unsigned char t = static_cast<unsigned char>(utf8[i + k]);
            if ((t & 0xC0) != 0x80) valid = false;
            cp = (cp << 6) | (t & 0x3F);
        }
        if (!valid) {
            out += static_cast<char>(c);
            ++i;
            continue;
        }
        // Valid code points outside the code page, such as U+4E2D, become '?'.
        out += AnsiFromCodePoint(cp);
        i += len;
    }
    return out;
}

unsigned char AnsiLower(unsigned char c) {
    return cp1252::Lower(c);
}

}  // namespace vessilo::posix
