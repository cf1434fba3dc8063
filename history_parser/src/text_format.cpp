/*
 * Builds strings in three ways: printf-style formatting sized to fit, device text made line-safe,
 * and decimal integers.
 */
#include "history_parser/src/text_format.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

#include "history_parser/src/line_writer.h"

namespace vessilo::history {

std::string Format(const char* format, ...) {
    char small[256];
    va_list args;
    va_start(args, format);
    va_list copy;
    // The copy is needed because the first vsnprintf consumes args. A result of 256 characters or
    // more, for example 300, is formatted again into a 301-byte buffer.
    va_copy(copy, args);
    int needed = std::vsnprintf(small, sizeof small, format, args);
    va_end(args);
    std::string text;
    // An encoding error gives an empty string.
    if (needed < 0) {
        va_end(copy);
        return text;
    }
    if (static_cast<size_t>(needed) < sizeof small) {
        text.assign(small, static_cast<size_t>(needed));
    } else {
        std::vector<char> large(static_cast<size_t>(needed) + 1);
        std::vsnprintf(large.data(), large.size(), format, copy);
        text.assign(large.data(), static_cast<size_t>(needed));
    }
    va_end(copy);
    return text;
}

void AppendDeviceText(std::string& out, std::string_view text) {
    const size_t start = out.size();
    out += text;
    // Only the newly appended part is scanned, so text already in out keeps its tabs.
    for (size_t i = start; i < out.size(); ++i) {
        if (out[i] == '\t' || out[i] == '\r' || out[i] == '\n') out[i] = ' ';
    }
}

void AppendInt(std::string& out, int64_t value) {
    char digits[24];
    out.append(digits, static_cast<size_t>(WriteDecimal(digits, value) - digits));
}

}  // namespace vessilo::history
