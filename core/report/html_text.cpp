/*
 * Turns text and numbers into page-ready strings. Escape makes device text fit for element content
 * and quoted attributes. Fixed and DecimalDisplay apply the language's decimal separator through
 * WithSeparator. DateText, Weekday and ClockText turn device day numbers and seconds into dates,
 * weekday indexes and wall-clock times.
 */
#include "core/report/html_text.h"

#include <cstdio>

#include "core/open_data/decimal_text.h"
#include "core/report/report_figures.h"
#include "core/report/report_texts.h"

namespace vessilo::report {

std::string Escape(std::string_view text) {
    // Control characters (C0 but tab and line feed, DEL, C1) are parse errors in a page;
    // device texts and file names may hold them. They show as U+FFFD.
    constexpr const char* kReplacement = "\xEF\xBF\xBD";
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const auto byte = static_cast<unsigned char>(c);
        // Handles single-byte C0 controls, other than tab and line feed, plus DEL.
        if ((byte < 0x20 && c != '\t' && c != '\n') || byte == 0x7F) {
            out += kReplacement;
            continue;
        }
        // 0xC2 followed by 0x80 to 0x9F is the two-byte UTF-8 form of U+0080 to U+009F. Both bytes
        // are replaced together, so no stray continuation byte is left behind.
        if (byte == 0xC2 && i + 1 < text.size()) {
            const auto next = static_cast<unsigned char>(text[i + 1]);
            if (next >= 0x80 && next <= 0x9F) {
                out += kReplacement;
                ++i;
                continue;
            }
        }
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

namespace {
std::string WithSeparator(std::string text, int language) {
    const char separator = DecimalSeparator(language);
    for (char& c : text) {
        if (c == '.') c = separator;
    }
    return text;
}
}  // namespace

std::string Fixed(double value, int digits, int language) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", digits, value);
    // For example, -0.04 with one digit prints "-0.0"; it contains only '-', '0' and '.', and
    // starts with '-', so it becomes "0.0".
    std::string result = text;
    // "-0.0" says nothing a reader needs.
    if (result.find_first_not_of("-0.") == std::string::npos && result[0] == '-')
        result.erase(0, 1);
    // Every '.' is replaced, and the "%.*f" output has at most one, the decimal point.
    return WithSeparator(result, language);
}

std::string DecimalDisplay(const open_data::Decimal& value, int language) {
    return WithSeparator(open_data::DecimalText(value), language);
}

std::string DateText(int64_t dayNumber) {
    const open_data::DeviceTime time = open_data::FromCivilSeconds(dayNumber * kSecondsPerDay);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", time.year, time.month, time.day);
    return text;
}

int Weekday(int64_t dayNumber) {
    // 1970-01-01 was a Thursday (3).
    const int64_t weekday = (dayNumber + 3) % 7;
    return static_cast<int>(weekday < 0 ? weekday + 7 : weekday);
}

std::string ClockText(int64_t deviceSeconds) {
    int64_t inDay = deviceSeconds % kSecondsPerDay;
    // This wraps times before 1970 the same way: -60 seconds becomes 86340, shown as "23:59".
    if (inDay < 0) inDay += kSecondsPerDay;
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", static_cast<int>(inDay / 3600),
                  static_cast<int>(inDay % 3600 / 60));
    return text;
}

}  // namespace vessilo::report
