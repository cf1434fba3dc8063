#include "core/serial/read_counted.h"

namespace vessilo {
namespace {

constexpr size_t kBufferSize = 8193;
constexpr uint32_t kDefaultTimeoutMs = 3000;

// True when `now` is past `deadline` on the wrapping 32-bit clock.
bool Later(uint32_t now, uint32_t deadline) {
    return static_cast<int32_t>(now - deadline) > 0;
}

}  // namespace

std::string ReadCounted(RunFrame& frame, SerialPort& port, std::vector<uint8_t>& buffer,
                        uint32_t timeoutMs, int count, uint32_t quietMs) {
    // Bytes the buffer already holds stay as they are.
    buffer.resize(kBufferSize);
    std::string text;
    size_t stored = 0;
    if (timeoutMs == 0) timeoutMs = kDefaultTimeoutMs;

    // One deadline for the whole read: once it has passed, a pass only takes a byte that is
    // already waiting.
    const uint32_t start = frame.Tick();
    const uint32_t deadline = start + timeoutMs;
    uint32_t now = start;
    uint32_t waitUntil = deadline;
    for (int pass = 0; pass <= count; ++pass) {
        // The buffer is never written past its end, however large the count.
        if (stored == buffer.size()) break;
        while (port.BytesWaiting() == 0 && !Later(now, waitUntil) && !frame.Cancelled()) {
            frame.WaitDispatching(1);
            now = frame.Tick();
        }
        if (port.BytesWaiting() > 0) {
            uint8_t byte = 0;
            if (port.ReadByte(byte)) {
                buffer[stored++] = byte;
                text += byte == 0 ? ' ' : static_cast<char>(byte);
                if (quietMs > 0 && stored == static_cast<size_t>(count)) {
                    now = frame.Tick();
                    waitUntil = now + quietMs;
                }
            }
        }
    }
    // At least one element remains; with nothing read it keeps its earlier value.
    buffer.resize(stored > 0 ? stored : 1);
    return text;
}

}  // namespace vessilo
