#include "core/open_data/time_zone.h"

#include <cstring>
#include <variant>
#include <unordered_map>

namespace vessilo::open_data {

namespace {

int64_t DayStart(int64_t seconds) {
    const int64_t day = seconds / 86400 - (seconds % 86400 < 0 ? 1 : 0);
    return day * 86400;
}

// Remembers the offsets at the starts of days: a document asks for the same few days over
// and over, and the system's zone lookup is not cheap.
class DayProbes : public ZoneRule {
  public:
    explicit DayProbes(const ZoneRule& zone) : zone_(zone) {}
    int OffsetAtUtc(int64_t utcSeconds) const override {
        const auto found = known_.find(utcSeconds);
        if (found != known_.end()) return found->second;
        return known_[utcSeconds] = zone_.OffsetAtUtc(utcSeconds);
    }

  private:
    const ZoneRule& zone_;
    mutable std::unordered_map<int64_t, int> known_;
};

// The offsets in force a day before and a day after a local day cover any single change of
// the clocks (no zone changes twice within three days), and so every reading of that day.
struct DayWindow {
    int64_t day = 0;
    int before = 0, after = 0;
};

DayWindow WindowOf(const ZoneRule& probes, int64_t day) {
    return {day, probes.OffsetAtUtc(day - 86400), probes.OffsetAtUtc(day + 2 * 86400)};
}

Placement Place(const ZoneRule& zone, const DayWindow& window, int64_t wall) {
    // The same offset on both sides: no change in between, so no lookup is needed. (An
    // offset of a day or more could reach outside the window.)
    if (window.before == window.after && window.before > -24 * 60 && window.before < 24 * 60) {
        return {wall - int64_t{window.before} * 60, window.before};
    }
    for (int offset : {window.before, window.after}) {
        const int64_t utc = wall - int64_t{offset} * 60;
        if (zone.OffsetAtUtc(utc) == offset) return {utc, offset};
    }
    const int64_t utc = wall - int64_t{window.before} * 60;
    return {utc, zone.OffsetAtUtc(utc)};
}

Placement Place(const ZoneRule& zone, const ZoneRule& probes, const DeviceTime& local) {
    const int64_t wall = CivilSeconds(local);
    return Place(zone, WindowOf(probes, DayStart(wall)), wall);
}

// A change of the zone's offset lies within six hours of a clock change that it explains
// (the rules change twice a year, never twice in a day).
void NoteZoneShift(const ZoneRule& zone, DeviceEvent& event) {
    if (!event.shiftSeconds || *event.shiftSeconds == 0 || !event.from || !event.to) return;
    constexpr int64_t kNear = 6 * 3600;
    const int before = zone.OffsetAtUtc(PlaceLocalTime(zone, *event.from).utcSeconds - kNear);
    const int after = zone.OffsetAtUtc(PlaceLocalTime(zone, *event.to).utcSeconds + kNear);
    event.zoneShift = int64_t{after - before} * 60 == *event.shiftSeconds;
}

}  // namespace

Placement PlaceLocalTime(const ZoneRule& zone, const DeviceTime& local) {
    return Place(zone, zone, local);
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
    const DayProbes probes(zone);
    // Records come in runs on the same day: its window is looked up once per run.
    DayWindow window;
    bool known = false;
    CivilClock clock;
    for (Datum& datum : document.data) {
        const int64_t wall = clock.Seconds(datum.deviceTime);
        const int64_t day = DayStart(wall);
        if (!known || day != window.day) {
            window = WindowOf(probes, day);
            known = true;
        }
        const Placement at = Place(zone, window, wall);
        datum.utcMilliseconds = at.utcSeconds * 1000;
        datum.timezoneOffsetMinutes = at.offsetMinutes;
    }
    for (Datum& datum : document.data) {
        auto* event = std::get_if<DeviceEvent>(&datum.payload);
        if (event && event->kind == DeviceEvent::Kind::TimeChange) NoteZoneShift(zone, *event);
    }
    if (document.pumpSettings && IsCalendarTime(document.pumpSettings->deviceTime)) {
        const Placement at = PlaceLocalTime(zone, document.pumpSettings->deviceTime);
        document.pumpSettings->utcMilliseconds = at.utcSeconds * 1000;
        document.pumpSettings->timezoneOffsetMinutes = at.offsetMinutes;
    }
}

}  // namespace vessilo::open_data
