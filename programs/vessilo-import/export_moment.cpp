#include "programs/vessilo-import/export_moment.h"

#include <cstdlib>
#include <ctime>
#include <optional>

namespace vessilo::batch {

namespace {

// 0000-01-01T00:00:00Z and 9999-12-31T23:59:59Z: what a date of four digits can show.
constexpr int64_t kFirstSecond = -62167219200;
constexpr int64_t kLastSecond = 253402300799;

// The seconds of a whole number within those bounds; nullopt for anything else (also for
// blanks, a fraction or a number too long to read without overflow).
std::optional<int64_t> Seconds(const std::string& text) {
    size_t i = text[0] == '-' || text[0] == '+' ? 1 : 0;
    if (i == text.size() || text.size() - i > 12) return std::nullopt;
    int64_t value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    if (text[0] == '-') value = -value;
    if (value < kFirstSecond || value > kLastSecond) return std::nullopt;
    return value;
}

const char* Fixed() {
    const char* fixed = std::getenv("SOURCE_DATE_EPOCH");
    return fixed && *fixed ? fixed : nullptr;
}

}  // namespace

std::string CheckSourceDateEpoch() {
    const char* fixed = Fixed();
    if (!fixed || Seconds(fixed)) return "";
    return "SOURCE_DATE_EPOCH=\"" + std::string(fixed) +
           "\" is not a moment the exports can show: give whole seconds since 1970 within the "
           "years 0000 to 9999 (from " + std::to_string(kFirstSecond) + " to " +
           std::to_string(kLastSecond) + "), or unset it";
}

int64_t ExportMoment() {
    if (const char* fixed = Fixed()) {
        if (const auto seconds = Seconds(fixed)) return *seconds * 1000;
    }
    return static_cast<int64_t>(std::time(nullptr)) * 1000;
}

}  // namespace vessilo::batch
