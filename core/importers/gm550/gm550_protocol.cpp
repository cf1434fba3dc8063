/*
 * Builds the meter's command frames, checks reply frames and pulls fields out of accepted replies.
 * Each frame starts with a start byte and a kind byte and ends with Checksum over every byte
 * before it. A reply counts only when its length, start, kind and checksum all match. Decoding
 * reads raw bit fields without checking them.
 */
#include "core/importers/gm550/gm550_protocol.h"

namespace vessilo {
namespace gm550 {

namespace {
constexpr uint8_t kCommandStart = 0xB0;
constexpr uint8_t kReadRecord = 0x07;
constexpr uint8_t kReadSerialNumber = 0x00;
constexpr uint8_t kReplyStart = 0x4F;
constexpr uint8_t kRecordReply = 0xF8;
constexpr uint8_t kSerialNumberReply = 0xFF;

// The size test comes first, so once && has passed it the three indexed reads stay inside the
// vector.
bool IsFrame(const Bytes& reply, size_t length, uint8_t kind) {
    return reply.size() == length && reply[0] == kReplyStart && reply[1] == kind &&
           reply[length - 1] == Checksum(reply.data(), length - 1);
}
}  // namespace

uint8_t Checksum(const uint8_t* bytes, size_t count) {
    unsigned sum = 0;
    // The sum is unsigned and only its low byte is kept: B0 07 01 00 sums to 0xB8.
    for (size_t i = 0; i < count; ++i) sum += bytes[i];
    return static_cast<uint8_t>(sum & 0xFF);
}

Bytes ReadRecordFrame(int recordNumber) {
    const unsigned n = static_cast<unsigned>(recordNumber);
    Bytes frame(5);
    frame[0] = kCommandStart;
    frame[1] = kReadRecord;
    // Record 300 (0x012C) goes out low byte first, as 2C 01.
    frame[2] = static_cast<uint8_t>(n & 0xFF);
    frame[3] = static_cast<uint8_t>((n >> 8) & 0xFF);
    frame[4] = Checksum(frame.data(), 4);
    return frame;
}

Bytes ReadSerialNumberFrame() {
    Bytes frame(3);
    frame[0] = kCommandStart;
    frame[1] = kReadSerialNumber;
    frame[2] = Checksum(frame.data(), 2);
    return frame;
}

bool IsRecordReply(const Bytes& reply) {
    return IsFrame(reply, kRecordReplyLength, kRecordReply);
}

bool IsSerialNumberReply(const Bytes& reply) {
    return IsFrame(reply, kSerialNumberReplyLength, kSerialNumberReply);
}

int StoredReadingCount(const Bytes& headerReply) {
    if (headerReply.size() < 6) return 0;
    return headerReply[4] + 256 * headerReply[5];
}

Reading DecodeReading(const Bytes& reply) {
    Reading r;
    // A short reply gives the default Reading with glucose 0, which the record code treats as an
    // empty slot.
    if (reply.size() < kRecordReplyLength) return r;
    const uint8_t d4 = reply[4], d5 = reply[5], d6 = reply[6], d7 = reply[7], d8 = reply[8],
                  d9 = reply[9];
    r.year = 2000 + d7;
    // The high two bits of the month come from d5 and the low two from d4, plus one: d5 0x40 and
    // d4 0xC0 give 1*4+3+1 = 8.
    r.month = ((d5 >> 6) & 0x03) * 4 + ((d4 >> 6) & 0x03) + 1;
    r.day = (d4 & 0x1F) + 1;
    r.hour = d5 & 0x1F;
    r.minute = d6;
    // Ten bits: d8 0x01 and d9 0x2C give 256+44 = 300.
    r.glucose = (d8 & 0x03) * 256 + d9;
    r.deleted = (d8 & 0x20) != 0;
    r.control = (d8 & 0x04) != 0;
    r.temperature = (d8 & 0x10) != 0;
    return r;
}

}  // namespace gm550
}  // namespace vessilo
