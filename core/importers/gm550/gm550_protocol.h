#pragma once
// Bytes on the wire of the GM550 meter family: command frames, reply checks and the
// decoding of header and reading replies. Nothing here touches a port or a record.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vessilo {
namespace gm550 {

using Bytes = std::vector<uint8_t>;

inline constexpr size_t kRecordReplyLength = 11;
inline constexpr size_t kSerialNumberReplyLength = 8;
// ReadCounted deadlines and the settle waits after sending a command.
inline constexpr uint32_t kRecordReplyTimeoutMs = 50;
inline constexpr uint32_t kSerialNumberReplyTimeoutMs = 100;
inline constexpr uint32_t kRecordSettleMs = 20;
inline constexpr uint32_t kSerialNumberSettleMs = 10;
// How long the line must stay quiet after a reply's last expected byte before the reply
// counts as complete, and after a failed exchange before the next one. At 9600 baud a byte
// that belongs to the same reply follows within about 1 ms, but a USB serial adapter holds
// received bytes back for up to 16 ms (its latency timer) and may hand them over in two
// parts; 20 ms leaves room for that, the USB frame and our own polling. Overlong replies are
// still caught, and a good reading costs about 40 ms instead of the 70 ms of the deadlines.
inline constexpr uint32_t kLineQuietMs = 20;
// A reading carries 10 bits of glucose.
inline constexpr int kGlucoseMask = 0x3FF;

// Low byte of the sum of the first `count` bytes.
uint8_t Checksum(const uint8_t* bytes, size_t count);

// B0 07 lo hi cs; record 0 is the header. Only the low 16 bits of n travel.
Bytes ReadRecordFrame(int recordNumber);
// B0 00 B0.
Bytes ReadSerialNumberFrame();

// Exactly 11 bytes, 4F F8, checksum over bytes 0-9 in byte 10.
bool IsRecordReply(const Bytes& reply);
// Exactly 8 bytes, 4F FF, checksum over bytes 0-6 in byte 7.
bool IsSerialNumberReply(const Bytes& reply);

// Number of stored readings from an accepted header reply: d4 + 256 * d5.
int StoredReadingCount(const Bytes& headerReply);

// One reading as the meter stores it; the fields are raw decodes and may name an
// impossible date when the meter's memory is damaged.
struct Reading {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int glucose = 0;  // mg/dl, 0..1023
    bool deleted = false;
    bool control = false;
    bool temperature = false;
};

// Decodes an accepted reading reply (record n >= 1).
Reading DecodeReading(const Bytes& reply);

}  // namespace gm550
}  // namespace vessilo
