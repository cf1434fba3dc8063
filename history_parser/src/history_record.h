#pragma once
// The stored history record: the payload of a history log record message at the same
// offsets, little-endian, 76 bytes.

#include <cstdint>
#include <string_view>

#include "history_parser/src/byte_view.h"

namespace vessilo::history {

constexpr int kHistoryRecordSize = 76;
constexpr int kHistoryCapacity = 7181;

constexpr uint32_t kHiddenBit = 0x80000000u;

enum HistoryType : uint32_t {
    kTypeInvalid = 0x00000000,
    kTypeDeactivate = 0x00000001,
    kTypeTimeAdj = 0x00000002,
    kTypeBolus = 0x00000004,
    kTypeBasal = 0x00000008,
    kTypeSuspend = 0x00000010,
    kTypeDateChange = 0x00000020,
    kTypeSuggCalc = 0x00000040,
    kTypeRemoteHaz = 0x00000080,
    kTypePumpHaz = 0x00000100,
    kTypePumpAdvs = 0x00000200,
    kTypeAlarm = 0x00000400,
    kTypeBg = 0x00000800,
    kTypeCarb = 0x00001000,
    kTypeTermBolus = 0x00002000,
    kTypeTermBasal = 0x00004000,
    kTypeActivate = 0x00008000,
    kTypeResume = 0x00010000,
    kTypeDownload = 0x00020000,
    kTypeCgm = 0x00040000,
    kTypeOcclusion = 0x00080000,
};

enum HistoryFlag : uint16_t {
    kFlagC = 0x0001,
    kFlagN = 0x0002,  // first record of a day
    kFlagP = 0x0004,  // in progress
    kFlagE = 0x0008,  // last record of a day
    kFlagU = 0x0010,  // not confirmed
    kFlagReverseCorrection = 0x0100,
};

// Name of a history type (bit 31 ignored); "Invalid History Type" when not in the table.
const char* HistoryTypeName(uint32_t type);
// The same name with its length.
std::string_view HistoryTypeText(uint32_t type);
struct HistoryLayout {
    int size;      // bytes of the record the type's layout covers (20 without details)
    bool decoded;  // false for the types whose details are not decoded
};
HistoryLayout HistoryLayoutOf(uint32_t type);

struct DayDate {
    int day = 0;
    int month = 0;
    int year = 0;
    bool operator==(const DayDate& other) const {
        return day == other.day && month == other.month && year == other.year;
    }
    bool operator!=(const DayDate& other) const { return !(*this == other); }
    bool Later(const DayDate& other) const {
        if (year != other.year) return year > other.year;
        if (month != other.month) return month > other.month;
        return day > other.day;
    }
};

// Read access to one stored history record.
class HistoryRecord {
  public:
    explicit HistoryRecord(const uint8_t* bytes) : view_(bytes, bytes ? kHistoryRecordSize : 0) {}

    int Day() const { return view_.U8(0); }
    int Month() const { return view_.U8(1); }
    int Year() const { return view_.S16LE(2); }
    int Second() const { return view_.U8(4); }
    int Minute() const { return view_.U8(5); }
    int Hour() const { return view_.U8(6); }
    int32_t Elapsed() const { return view_.S32LE(8); }
    uint32_t Type() const { return view_.U32LE(12); }
    uint16_t Flags() const { return view_.U16LE(16); }
    DayDate Date() const { return DayDate{Day(), Month(), Year()}; }
    // Seconds since midnight of the record's time of day.
    int64_t SecondOfDay() const { return Hour() * 3600 + Minute() * 60 + Second(); }

    const ByteView& View() const { return view_; }

  private:
    ByteView view_;
};

}  // namespace vessilo::history
