#pragma once
// Walking a log one record at a time, towards older or newer records.

#include "history_parser/src/base_log.h"

namespace vessilo::history {

struct ScanResult {
    enum Kind { kFound, kStatus, kNone } kind = kNone;
    RecordNumber record = -1;    // the matching record, or the one whose status stopped the scan
    RecordNumber position = -1;  // where a continued scan would start (already moved past)
    int status = kRecordValid;
};

// Scans from `from` by `step` (-1 older, +1 newer) up to `bound` inclusive. A record with a
// non-zero status stops the scan; otherwise the first record the predicate accepts does.
// A scan that starts outside the log finds nothing.
template <class Predicate>
ScanResult Scan(const BaseLog& log, RecordNumber from, int step, RecordNumber bound,
                Predicate accept) {
    ScanResult result;
    const RecordNumber lo = log.Lowest();
    const RecordNumber hi = log.Highest();
    result.position = from;
    if (from < lo || from > hi) return result;
    const RecordNumber last = step < 0 ? (bound > lo ? bound : lo) : (bound < hi ? bound : hi);
    for (RecordNumber r = from; step < 0 ? r >= last : r <= last; r += step) {
        const uint8_t* record = nullptr;
        const int status = log.Read(r, &record);
        result.position = r + step;
        if (status == kRecordOutOfRange) break;
        if (status != kRecordValid) {
            result.kind = ScanResult::kStatus;
            result.record = r;
            result.status = status;
            return result;
        }
        if (accept(record)) {
            result.kind = ScanResult::kFound;
            result.record = r;
            return result;
        }
    }
    return result;
}

// The same, passing over records that failed their CRC.
template <class Predicate>
ScanResult ScanSkippingCrc(const BaseLog& log, RecordNumber from, int step, RecordNumber bound,
                           Predicate accept) {
    for (;;) {
        ScanResult result = Scan(log, from, step, bound, accept);
        if (result.kind != ScanResult::kStatus || result.status != kRecordCrc) return result;
        from = result.position;
    }
}

inline bool AnyRecord(const uint8_t*) {
    return true;
}

}  // namespace vessilo::history
