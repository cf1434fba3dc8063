#include "core/open_data/time_zone.h"

#include <cstring>

namespace vessilo::open_data {

Placement PlaceLocalTime(const ZoneRule& zone, const DeviceTime& local) {
    const int64_t wall = CivilSeconds(local);
    // The offsets a day either side cover any single change of the clocks.
    const int before = zone.OffsetAtUtc(wall - 86400);
    const int after = zone.OffsetAtUtc(wall + 86400);
    for (int offset : {before, after}) {
        const int64_t utc = wall - int64_t{offset} * 60;
        if (zone.OffsetAtUtc(utc) == offset) return {utc, offset};
    }
    const int64_t utc = wall - int64_t{before} * 60;
    return {utc, zone.OffsetAtUtc(utc)};
}

std::optional<int> ParseUtcOffset(const char* text) {
    if (text == nullptr) return std::nullopt;
    if (std::strcmp(text, "Z") == 0) return 0;
    const size_t length = std::strlen(text);
    if ((length != 3 && length != 6) || (text[0] != '+' && text[0] != '-')) return std::nullopt;
    auto digit = [&](size_t i) { return text[i] >= '0' && text[i] <= '9'; };
    if (!digit(1) || !digit(2)) return std::nullopt;
    int minutes = ((text[1] - '0') * 10 + (text[2] - '0')) * 60;
    if (length == 6) {
        if (text[3] != ':' || !digit(4) || !digit(5)) return std::nullopt;
        const int extra = (text[4] - '0') * 10 + (text[5] - '0');
        if (extra > 59) return std::nullopt;
        minutes += extra;
    }
    if (minutes > 14 * 60) return std::nullopt;
    return text[0] == '-' ? -minutes : minutes;
}

void PlaceDocument(const ZoneRule& zone, Document& document) {
    for (Datum& datum : document.data) {
        const Placement at = PlaceLocalTime(zone, datum.deviceTime);
        datum.utcMilliseconds = at.utcSeconds * 1000;
        datum.timezoneOffsetMinutes = at.offsetMinutes;
    }
    if (document.pumpSettings) {
        const Placement at = PlaceLocalTime(zone, document.pumpSettings->deviceTime);
        document.pumpSettings->utcMilliseconds = at.utcSeconds * 1000;
        document.pumpSettings->timezoneOffsetMinutes = at.offsetMinutes;
    }
}

}  // namespace vessilo::open_data
