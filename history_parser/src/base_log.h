#pragma once
// The store every decoded log shares: records arrive newest first, each filling the next
// lower slot; the oldest ones may never arrive.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "history_parser/src/byte_view.h"

namespace vessilo::history {

// Record numbers are 32-bit on the controller; the walk over them uses 64 bits so that
// stepping past either end never overflows.
using RecordNumber = int64_t;

constexpr int kStatusSlots = 7182;

enum RecordStatus : int {
    kRecordOutOfRange = -1,
    kRecordValid = 0,
    kRecordEeprom = 3,
    kRecordCrc = 4,
};

// "Error\tCRC\t" + log ("History", "Alarm") + "\t" + n + "\n" for a record's non-zero status
// (EEPROM, CRC, or any other error with an empty kind).
void AppendStatusLine(std::string& out, int status, const char* log, RecordNumber number);

class BaseLog {
  public:
    BaseLog(int logId, int capacity, int recordSize);
    virtual ~BaseLog() = default;
    BaseLog(const BaseLog&) = delete;
    BaseLog& operator=(const BaseLog&) = delete;

    // Store steps for one log record message (log id at 0, record number at 1, status at 7,
    // payload from 9). False when the record does not fit the sequence.
    bool ParseRecord(const ByteView& message);
    // The record as a text line; "" for a record that produces none.
    std::string FormatRecord(RecordNumber number) const {
        std::string line;
        AppendRecord(line, number);
        return line;
    }
    // The same line appended to out (nothing for a record without one).
    virtual void AppendRecord(std::string& out, RecordNumber number) const = 0;
    virtual int Capacity() const = 0;
    const uint8_t* Records() const { return records_.get(); }

    // Empties the log for another file, keeping its storage.
    void Clear();
    void Announce(int32_t count, int32_t first);
    // End of data: the oldest records that never arrived are dropped. False (with the text)
    // when the announced range cannot be made whole.
    bool FinishData(std::string& error);

    int LogId() const { return logId_; }
    int32_t Count() const { return count_; }
    int32_t First() const { return first_; }
    int32_t Next() const { return next_; }
    int32_t Missing() const { return missing_; }
    RecordNumber Lowest() const { return first_; }
    RecordNumber Highest() const { return static_cast<RecordNumber>(first_) + count_ - 1; }

    // Status of record r (kRecordOutOfRange, kRecordValid or the stored non-zero status);
    // *record points at the slot whenever the record is in range.
    int Read(RecordNumber r, const uint8_t** record) const;
    // The slot of record r regardless of its status; nullptr when out of range.
    const uint8_t* Slot(RecordNumber r) const;
    // Some record held failed its CRC.
    bool HasCrcFailure() const;

  protected:
    // Copies the payload into the slot (zero-filled beyond what the payload holds).
    virtual void Decode(int slot, const ByteView& payload) = 0;
    uint8_t* MutableSlot(int slot) {
        return records_.get() + static_cast<size_t>(slot) * recordSize_;
    }
    int RecordSize() const { return recordSize_; }

  private:
    int64_t SlotOf(RecordNumber r) const {
        if (r == -1 || r < Lowest() || r > Highest()) return -1;
        const int64_t slot = r - first_ + missing_;
        if (slot < 0 || slot >= capacity_) return -1;
        return slot;
    }

    int logId_;
    int capacity_;
    int recordSize_;
    int32_t announced_ = 0;
    int32_t count_ = 0;
    int32_t first_ = 0;
    int32_t next_ = -1;
    int32_t missing_ = 0;
    std::vector<uint16_t> status_;
    // Left uninitialised: a slot is only ever read after a record was decoded into it, and
    // not touching the pages keeps opening a small file cheap.
    std::unique_ptr<uint8_t[]> records_;
};

// Inline: the walk reads every record several times.
inline const uint8_t* BaseLog::Slot(RecordNumber r) const {
    const int64_t slot = SlotOf(r);
    if (slot < 0) return nullptr;
    return records_.get() + static_cast<size_t>(slot) * recordSize_;
}

inline int BaseLog::Read(RecordNumber r, const uint8_t** record) const {
    const int64_t slot = SlotOf(r);
    if (record) *record = nullptr;
    if (slot < 0) return kRecordOutOfRange;
    if (record) *record = records_.get() + static_cast<size_t>(slot) * recordSize_;
    return status_[static_cast<size_t>(slot)];
}

}  // namespace vessilo::history
