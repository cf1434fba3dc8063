#pragma once
// Message framing: a big-endian length, the body, and a checksum over the payload.

#include <cstdint>

#include "history_parser/src/byte_view.h"
#include "history_parser/src/parse_context.h"

namespace vessilo::history {

constexpr int kMaxMessageBody = 5000;

// One buffer shared by all message reads; one byte beyond the largest body leaves room for
// the NUL the header recognition writes after a payload.
struct MessageBuffer {
    uint8_t bytes[kMaxMessageBody + 1] = {};
    int length = 0;  // payload length of the last message read
    ByteView View() const { return ByteView(bytes, length); }
};

// Reads the message at the context's read position into the buffer and moves past it.
// On failure the "Stop\t..." text goes to the context's lastError.
bool ReadMessage(ParseContext& context, MessageBuffer& buffer);
// The same without the copy: payload views the message's payload in the input (kept alive
// by the caller until the file is closed); empty on failure.
bool ReadMessageInPlace(ParseContext& context, ByteView& payload);

}  // namespace vessilo::history
