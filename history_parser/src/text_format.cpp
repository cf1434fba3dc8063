#include "history_parser/src/text_format.h"

#include <cstdarg>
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

std::string InsulinText(int64_t hundredths) {
    int64_t fraction = hundredths % 100;
    if (fraction < 0) fraction = -fraction;
    if (hundredths >= -99 && hundredths <= -1) {
        return Format("-0.%02lld", static_cast<long long>(fraction));
    }
    return Format("%01lld.%02lld", static_cast<long long>(hundredths / 100),
                  static_cast<long long>(fraction));
}

std::string DurationText(int16_t minutes) {
    auto byte = [](int value) { return ((value % 256) + 256) % 256; };
    return Format("%02d:%02d", byte(minutes / 60), byte(minutes % 60));
}

}  // namespace zevhist
