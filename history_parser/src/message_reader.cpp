#include "history_parser/src/message_reader.h"

#include <cstring>

#include "history_parser/src/text_format.h"

namespace zevhist {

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
        unsigned sum = 0;
        for (int i = 0; i < n - 2; ++i) sum += buffer.bytes[i];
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
