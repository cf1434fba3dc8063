/*
 * Reads a whole log section. First comes the logs-information message, which gives, per log id,
 * how many records to expect and the number of the first. Every following message up to the end of
 * the input is then dispatched, by its first byte, to the handler registered for that id. The
 * history and alarm logs get their expected counts before any record and are asked to finish after
 * the last. Any failure stops the section with a "Stop\t" text in lastError.
 */
#include "history_parser/src/log_reader.h"

#include <cstdio>

#include "history_parser/src/text_format.h"

namespace vessilo::history {
namespace {

// The logs-information payload holds a signed 16-bit entry count at byte 13, then 18-byte entries
// from byte 15. A negative count or fewer than 26 entries is rejected.
constexpr int kMinimumLogEntries = 26;
constexpr int kLogEntrySize = 18;
constexpr int kLogEntriesStart = 15;

bool ReadLogsInformation(ParseContext& context, MessageBuffer& buffer) {
    if (!ReadMessage(context, buffer)) {
        if (context.lastError.empty()) {
            context.lastError = Format("Stop\tProblem getting logs info packet ending at %d\n",
                                       context.readPosition);
        }
        return false;
    }
    const ByteView message = buffer.View();
    const int length = message.Length();
    const int entries = length >= kLogEntriesStart ? static_cast<int16_t>(message.U16BE(13)) : -1;
    bool valid = entries >= kMinimumLogEntries;
    for (int i = 0; valid && i < entries; ++i) {
        // Entry i starts at 15 + 18 i, so entry 2 starts at 51. It holds the id at +0 and the
        // oldest and newest record numbers at +10 and +14.
        const int at = kLogEntriesStart + kLogEntrySize * i;
        if (at + kLogEntrySize > length) {
            valid = false;
            break;
        }
        const int id = message.U16BE(at);
        if (id >= kLogCount) continue;  // describes no log
        const uint32_t oldest = message.U32BE(at + 10);
        const uint32_t newest = message.U32BE(at + 14);
        // Both numbers all-ones marks an empty log. Otherwise the count is inclusive and computed
        // unsigned: oldest 100 and newest 149 give 50.
        if (oldest == 0xFFFFFFFFu && newest == 0xFFFFFFFFu) {
            context.expectedCounts[id] = 0;
            context.firstRecords[id] = 0;
        } else {
            context.expectedCounts[id] = static_cast<int32_t>(newest - oldest + 1u);
            context.firstRecords[id] = static_cast<int32_t>(oldest);
        }
    }
    if (!valid) {
        context.lastError = "Stop\tProblem parsing logs information message\n";
        return false;
    }
    return true;
}

bool DispatchLogRecord(ParseContext& context, const ByteView& message) {
    const int id = message.U8(0);
    // An unknown id is reported on stderr, and an id with no handler is ignored; neither stops the
    // reading.
    if (id >= kLogCount) {
        std::fprintf(stderr, "Unknown command: 0x%02x (%d)\r\n", id, message.Length());
        return true;
    }
    BaseLog* log = context.logHandlers[id];
    if (!log) return true;
    if (log->ParseRecord(message)) return true;
    context.lastError = Format(
        "Stop\tProblem processing %s log record ending at %d (%d bytes), expecting log record "
        "%d (max %d)\n",
        LogName(id), context.readPosition, message.Length(),
        Wrap32(static_cast<int64_t>(log->First()) + log->Next()),
        Wrap32(static_cast<int64_t>(log->First()) + log->Capacity()));
    return false;
}

}  // namespace

bool ReadLogRecords(LibraryState& state) {
    ParseContext& context = *state.context;
    MessageBuffer& buffer = state.message;
    // Cleared first so that the generic texts below are set only when no lower step already left a
    // more specific one.
    context.lastError.clear();
    if (!ReadLogsInformation(context, buffer)) return false;

    BaseLog* logs[] = {state.history.get(), state.alarms.get()};
    for (BaseLog* log : logs) {
        log->Announce(context.expectedCounts[log->LogId()], context.firstRecords[log->LogId()]);
    }

    int m = 0;
    ByteView message(nullptr, 0);
    while (context.readPosition < context.size) {
        ++m;
        // Each record is decoded straight from the input: no copy through the buffer.
        if (!ReadMessageInPlace(context, message)) {
            if (context.lastError.empty()) {
                context.lastError = Format("Stop\tProblem getting message %d ending at %d\n", m,
                                           context.readPosition);
            }
            return false;
        }
        if (!DispatchLogRecord(context, message)) {
            if (context.lastError.empty()) {
                context.lastError =
                    Format("Stop\tProblem processing log record %d ending at %d (%d bytes)\n", m,
                           context.readPosition, message.Length());
            }
            return false;
        }
    }

    for (BaseLog* log : logs) {
        if (!log->FinishData(context.lastError)) return false;
    }
    return true;
}

}  // namespace vessilo::history
