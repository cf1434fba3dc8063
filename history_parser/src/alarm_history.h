/*
 * Describes where each field sits in an alarm record and ties the alarm log to the shared store
 * with 24-byte records and room for 3620 of them. AlarmRecord reads fields out of a stored slot,
 * and AlarmHistory fills and prints those slots.
 */
#pragma once
// The alarm log (eLogAlarm): 24-byte records stamped by the same running clock as the
// history.

#include <string>

#include "history_parser/src/base_log.h"

namespace vessilo::history {

constexpr int kAlarmRecordSize = 24;
constexpr int kAlarmCapacity = 3620;

class AlarmRecord {
  public:
    // A null pointer gives an empty view, so every field then reads as 0.
    explicit AlarmRecord(const uint8_t* bytes) : view_(bytes, bytes ? kAlarmRecordSize : 0) {}
    int32_t Elapsed() const { return view_.S32LE(8); }
    int AlarmDay() const { return view_.U8(12); }
    int AlarmMonth() const { return view_.U8(13); }
    int AlarmYear() const { return view_.S16LE(14); }
    int AlarmSecond() const { return view_.U8(16); }
    int AlarmMinute() const { return view_.U8(17); }
    int AlarmHour() const { return view_.U8(18); }
    int AlarmType() const { return view_.S16LE(20); }
    // Bytes 0 to 7 and byte 19 are not read by any field here.
    uint16_t ErrorCode() const { return view_.U16LE(22); }

  private:
    ByteView view_;
};

class AlarmHistory : public BaseLog {
  public:
    AlarmHistory();
    void AppendRecord(std::string& out, RecordNumber number) const override;
    int Capacity() const override { return kAlarmCapacity; }

  protected:
    void Decode(int slot, const ByteView& payload) override;
};

}  // namespace vessilo::history
