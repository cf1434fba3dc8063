#pragma once
// The user's time zone: from a device clock reading to a UTC moment. A fixed offset is
// portable; a zone with daylight saving comes from the operating system (ZoneRule).

#include <cstdint>
#include <optional>

#include "core/open_data/open_data_model.h"

namespace vessilo::open_data {

class ZoneRule {
  public:
    virtual ~ZoneRule() = default;
    // Minutes east of UTC in force at a UTC moment (seconds since 1970).
    virtual int OffsetAtUtc(int64_t utcSeconds) const = 0;
};

class FixedOffsetZone : public ZoneRule {
  public:
    explicit FixedOffsetZone(int minutes) : minutes_(minutes) {}
    int OffsetAtUtc(int64_t) const override { return minutes_; }

  private:
    int minutes_;
};

struct Placement {
    int64_t utcSeconds = 0;
    int offsetMinutes = 0;
};

// Where a local clock reading lies in time. A reading in the hour that repeats when the
// clocks go back is taken at its first occurrence (the offset before the change); a reading
// in the hour that the clocks skip is read with the offset before the change, so it lands
// just after the change and its offset is the new one.
Placement PlaceLocalTime(const ZoneRule& zone, const DeviceTime& local);

// "+HH:MM", "-HH:MM", "+HH" or "Z": minutes east of UTC, -14:00 to +14:00.
std::optional<int> ParseUtcOffset(const char* text);

// Fills time and timezoneOffset of every datum and of the settings.
void PlaceDocument(const ZoneRule& zone, Document& document);

}  // namespace vessilo::open_data
