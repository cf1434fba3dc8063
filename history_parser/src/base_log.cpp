/*
 * Keeps the shared store's sequence. Announce sets the expected range, and ParseRecord accepts
 * records newest first into descending slots. FinishData then drops the oldest records that never
 * came, moving first_ up and keeping the gap in missing_ so that slot lookups stay aligned. Clear
 * resets the counters between files without freeing storage.
 */
#include "history_parser/src/base_log.h"

#include <algorithm>
#include <cstring>

#include "history_parser/src/log_ids.h"
#include "history_parser/src/text_format.h"

namespace vessilo::history {

BaseLog::BaseLog(int logId, int capacity, int recordSize)
    : logId_(logId),
      capacity_(capacity),
      recordSize_(recordSize),
      status_(kStatusSlots, 0),
      records_(new uint8_t[static_cast<size_t>(capacity) * recordSize]) {}

void BaseLog::Clear() {
    announced_ = 0;
    count_ = 0;
    first_ = 0;
    next_ = -1;
    missing_ = 0;
    std::fill(status_.begin(), status_.end(), 0);
}

void BaseLog::Announce(int32_t count, int32_t first) {
    announced_ = count;
    count_ = count;
    first_ = first;
    next_ = Wrap32(static_cast<int64_t>(count) - 1);
    missing_ = 0;
}

bool BaseLog::ParseRecord(const ByteView& message) {
    const int32_t r = static_cast<int32_t>(message.U32BE(1));
    if (r >= Wrap32(static_cast<int64_t>(first_) + count_) &&
        next_ == Wrap32(static_cast<int64_t>(count_) - 1)) {
        return true;  // newer than announced and nothing stored yet: written after the snapshot
    }
    if (r == -1) return true;  // an unused record
    // With first 100 and count 10, the cursor starts at 9. Record 109 then goes to slot 9 and 108
    // to slot 8, and any other number returns false.
    if (r != Wrap32(static_cast<int64_t>(first_) + next_)) return false;
    // A slot below 0 is refused like one beyond the capacity.
    if (next_ >= capacity_ || next_ < 0) return false;
    status_[static_cast<size_t>(next_)] = message.U16BE(7);
    const int payloadLength = message.Length() > 9 ? message.Length() - 9 : 0;
    Decode(next_, ByteView(payloadLength > 0 ? message.Data() + 9 : nullptr, payloadLength));
    --next_;
    return true;
}

bool BaseLog::FinishData(std::string& error) {
    if (next_ != -1) {
        // Say 10 records were announced from 100 and only 109 down to 103 arrived. Then next_ is 2
        // and n is 3, the range becomes 103 to 109, and missing_ 3 keeps record 103 at its slot 3.
        const int32_t n = Wrap32(static_cast<int64_t>(next_) + 1);
        if (n > 0) {
            count_ = Wrap32(static_cast<int64_t>(count_) - n);
            first_ = Wrap32(static_cast<int64_t>(first_) + n);
            next_ = -1;
        }
        missing_ = n;
    }
    // Reached only when n was not positive, which needs next_ below -1, as after announcing a
    // negative count.
    if (next_ != -1) {
        error = Format("Stop\tMissing log records: expecting %d %s records, got %d\n", announced_,
                       LogName(logId_), Wrap32(static_cast<int64_t>(announced_) - next_ - 1));
        return false;
    }
    return true;
}

void AppendStatusLine(std::string& out, int status, const char* log, RecordNumber number) {
    out += status == kRecordEeprom ? "Error\tEEPROM\t" : status == kRecordCrc ? "Error\tCRC\t" : "Error\t\t";
    out += log;
    out += '\t';
    AppendInt(out, Wrap32(number));
    out += '\n';
}

bool BaseLog::HasCrcFailure() const {
    for (RecordNumber r = Lowest(); r <= Highest(); ++r) {
        if (Read(r, nullptr) == kRecordCrc) return true;
    }
    return false;
}

}  // namespace vessilo::history
