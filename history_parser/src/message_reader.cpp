#include "history_parser/src/message_reader.h"

#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "history_parser/src/text_format.h"

namespace vessilo::history {
namespace {

// The sum of the bytes: the checksum is taken over every byte of the file, which makes it
// the reader's largest cost. Sixteen bytes a step where SSE2 is there: a byte at a time, the
// library alone runs 15 % more instructions and the whole batch import 2.6 % more.
unsigned ByteSum(const uint8_t* bytes, size_t length) {
    unsigned sum = 0;
    size_t i = 0;
#if defined(__SSE2__)
    // Sixteen bytes a step: each 64-bit lane of the sum of absolute differences from zero
    // gains at most 8 x 255, so the lanes cannot overflow within one message.
    __m128i lanes = _mm_setzero_si128();
    const __m128i zero = _mm_setzero_si128();
    for (; length - i >= 16; i += 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
        lanes = _mm_add_epi64(lanes, _mm_sad_epu8(block, zero));
    }
    sum = static_cast<unsigned>(_mm_cvtsi128_si32(lanes)) +
          static_cast<unsigned>(_mm_cvtsi128_si32(_mm_unpackhi_epi64(lanes, lanes)));
#else
    constexpr uint64_t kLowBytes = 0x00FF00FF00FF00FFull;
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
#endif
    for (; i < length; ++i) sum += bytes[i];
    return sum;
}

// Frames the message at the read position and moves past it. body (n bytes, the checksum
// included) points at it in the input whenever it lies within the input, even when its
// checksum fails; payloadLength leaves the checksum out. On failure the "Stop\t..." text goes
// to the context's lastError.
bool FrameMessage(ParseContext& context, const uint8_t*& body, int& n, int& payloadLength) {
    body = nullptr;
    n = 0;
    payloadLength = 0;
    int p = context.readPosition;
    const int size = context.size;
    // A lone byte left at the end cannot hold a length field: reading it would reach
    // past the caller's buffer, so it counts as reading past the end.
    if (p >= size || size - p < 2) {
        context.lastError = Format("Stop\tAttempt to read past end of input data at %d\n", p);
        return false;
    }
    n = (context.data[p] << 8) | context.data[p + 1];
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
    body = context.data + p;
    p += n;
    context.readPosition = p;
    if (n >= 3) {
        const unsigned sum = ByteSum(body, static_cast<size_t>(n - 2));
        const unsigned stored = (static_cast<unsigned>(body[n - 2]) << 8) | body[n - 1];
        if ((sum & 0xFFFFu) != stored) {
            context.lastError =
                Format("Stop\tChecksum failed for %d byte message ending at %d\n", n, p);
            return false;
        }
        payloadLength = n - 2;
    } else if (n == 0) {
        context.lastError =
            Format("Stop\tChecksum failed for %d byte message ending at %d\n", n, p);
        return false;
    } else {
        payloadLength = n;  // one or two bytes carry no checksum
    }
    return true;
}

}  // namespace

bool ReadMessage(ParseContext& context, MessageBuffer& buffer) {
    buffer.length = 0;
    const uint8_t* body = nullptr;
    int n = 0;
    int payloadLength = 0;
    const bool framed = FrameMessage(context, body, n, payloadLength);
    if (body) std::memcpy(buffer.bytes, body, static_cast<size_t>(n));
    if (framed) buffer.length = payloadLength;
    return framed;
}

bool ReadMessageInPlace(ParseContext& context, ByteView& payload) {
    const uint8_t* body = nullptr;
    int n = 0;
    int payloadLength = 0;
    const bool framed = FrameMessage(context, body, n, payloadLength);
    payload = framed ? ByteView(body, payloadLength) : ByteView(nullptr, 0);
    return framed;
}

}  // namespace vessilo::history
