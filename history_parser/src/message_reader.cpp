#include "history_parser/src/message_reader.h"

#include <cstring>

#include "history_parser/src/text_format.h"

namespace zevhist {
namespace {

// The sum of the bytes, eight at a time: the checksum is taken over every byte of the file,
// which makes it the reader's largest cost.
unsigned ByteSum(const uint8_t* bytes, size_t length) {
    constexpr uint64_t kLowBytes = 0x00FF00FF00FF00FFull;
    unsigned sum = 0;
    size_t i = 0;
    while (length - i >= 8) {
        // Four 16-bit lanes, each gaining at most 510 a step: flushed well before they overflow.
        uint64_t lanes = 0;
        for (int step = 0; step < 64 && length - i >= 8; ++step, i += 8) {
            uint64_t word;
            std::memcpy(&word, bytes + i, sizeof word);
            lanes += (word & kLowBytes) + ((word >> 8) & kLowBytes);
        }
        sum += static_cast<unsigned>((lanes & 0xFFFF) + ((lanes >> 16) & 0xFFFF) +
                                     ((lanes >> 32) & 0xFFFF) + (lanes >> 48));
    }
    for (; i < length; ++i) sum += bytes[i];
    return sum;
}

}  // namespace

bool ReadMessage(ParseContext& context, MessageBuffer& buffer) {
    int p = context.readPosition;
    const int size = context.size;
    buffer.length = 0;
    // A lone byte left at the end cannot hold a length field: reading it would reach
    // past the caller's buffer, so it counts as reading past the end.
    if (p >= size || size - p < 2) {
        context.lastError = Format("Stop\tAttempt to read past end of input data at %d\n", p);
        return false;
    }
    ByteView input(context.data, size);
    int n = input.U16BE(p);
    p += 2;
    context.readPosition = p;
    if (n > kMaxMessageBody) {
        context.lastError =
            Format("Stop\tMessage too big (%d > %d) at %d\n", n, kMaxMessageBody, p);
        return false;
    }
    if (n > size - p) {
        context.lastError = Format("Stop\tMessage extends past end of input data at %d\n", p);
        return false;
    }
    std::memcpy(buffer.bytes, context.data + p, static_cast<size_t>(n));
    p += n;
    context.readPosition = p;
    if (n >= 3) {
        const unsigned sum = ByteSum(buffer.bytes, static_cast<size_t>(n - 2));
        unsigned stored = (static_cast<unsigned>(buffer.bytes[n - 2]) << 8) | buffer.bytes[n - 1];
        if ((sum & 0xFFFFu) != stored) {
            context.lastError =
                Format("Stop\tChecksum failed for %d byte message ending at %d\n", n, p);
            return false;
        }
        buffer.length = n - 2;
    } else if (n == 0) {
        context.lastError =
            Format("Stop\tChecksum failed for %d byte message ending at %d\n", n, p);
        return false;
    } else {
        buffer.length = n;  // one or two bytes carry no checksum
    }
    return true;
}

}  // namespace zevhist
