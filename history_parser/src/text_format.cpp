#include "history_parser/src/text_format.h"

#include <cstdarg>
#include <charconv>
#include <cstdio>
#include <vector>

namespace zevhist {

std::string Format(const char* format, ...) {
    char small[256];
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    int needed = std::vsnprintf(small, sizeof small, format, args);
    va_end(args);
    std::string text;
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

void AppendInt(std::string& out, int64_t value) {
    if (value >= 0 && value < 10) {
        out += static_cast<char>('0' + value);
        return;
    }
    char digits[24];
    const std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, static_cast<size_t>(end.ptr - digits));
}

void AppendTwoDigits(std::string& out, int64_t value) {
    if (value >= 0 && value < 10) out += '0';
    AppendInt(out, value);
}

void AppendInsulin(std::string& out, int64_t hundredths) {
    int64_t fraction = hundredths % 100;
    if (fraction < 0) fraction = -fraction;
    if (hundredths >= -99 && hundredths <= -1) {
        out += "-0.";
    } else {
        AppendInt(out, hundredths / 100);
        out += '.';
    }
    AppendTwoDigits(out, fraction);
}

void AppendDuration(std::string& out, int16_t minutes) {
    auto byte = [](int value) { return ((value % 256) + 256) % 256; };
    AppendTwoDigits(out, byte(minutes / 60));
    out += ':';
    AppendTwoDigits(out, byte(minutes % 60));
}

std::string InsulinText(int64_t hundredths) {
    std::string text;
    AppendInsulin(text, hundredths);
    return text;
}

std::string DurationText(int16_t minutes) {
    std::string text;
    AppendDuration(text, minutes);
    return text;
}

}  // namespace zevhist
