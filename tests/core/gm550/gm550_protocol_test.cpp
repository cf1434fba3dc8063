/*
 * Checks the byte-level side of the meter protocol: the command frames built for a record number
 * and for the serial number, the checks that accept or refuse a reply, and the decoding of the
 * stored-reading count and of one reading. Each test feeds fixed byte vectors straight to a free
 * function and compares the result, so none of them needs a port or a session. In every frame and
 * accepted reply shown, the last byte equals the low byte of the sum of all bytes before it. The
 * refused replies break length, start byte, kind byte or that sum, one at a time.
 */
#include "core/importers/gm550/gm550_protocol.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace vessilo {
namespace gm550 {
namespace {

// The record number goes out low byte first, so 300 (0x012C) gives 0x2C, 0x01. The last byte
// follows as the sum: 0xB0 + 0x07 + 0x2C + 0x01 = 0x1E4, kept as 0xE4. The 65535 case shows the
// sum wrapping at 256.
TEST(Gm550Frames, RecordAndSerialNumberCommands) {
    struct Case {
        int n;
        Bytes frame;
    } cases[] = {
        {0, {0xB0, 0x07, 0x00, 0x00, 0xB7}},
        {1, {0xB0, 0x07, 0x01, 0x00, 0xB8}},
        {300, {0xB0, 0x07, 0x2C, 0x01, 0xE4}},
        {65535, {0xB0, 0x07, 0xFF, 0xFF, 0xB5}},
    };
    for (const Case& c : cases) EXPECT_EQ(ReadRecordFrame(c.n), c.frame) << "record " << c.n;
    EXPECT_EQ(ReadSerialNumberFrame(), (Bytes{0xB0, 0x00, 0xB0}));
}

// A valid eleven-byte record reply whose data bytes are the same as the "example" case of the
// Readings test.
const Bytes kExample = {0x4F, 0xF8, 0x00, 0x00, 0x0E, 0x4E, 0x1E, 0x0B, 0x00, 0x5F, 0x2B};

TEST(Gm550Replies, RecordReplyChecks) {
    Bytes shortReply(kExample.begin(), kExample.end() - 1);
    Bytes longReply = kExample;
    longReply.push_back(0x00);
    Bytes wrongStart = kExample;
    wrongStart[0] = 0x4E;
    wrongStart[10] = 0x2A;  // checksum kept right, so only the start byte is wrong
    Bytes serialKind = kExample;
    serialKind[1] = 0xFF;
    // Raising the kind byte from 0xF8 to 0xFF adds 7 to the sum, so the last byte moves from 0x2B
    // to 0x32 and only the kind is wrong.
    serialKind[10] = 0x32;
    Bytes badChecksum = kExample;
    badChecksum[10] = 0x2C;
    Bytes bitFlip = kExample;
    // One flipped bit in the last data byte, with the old last byte kept, must be caught by the
    // sum alone.
    bitFlip[9] ^= 0x01;

    EXPECT_TRUE(IsRecordReply(kExample));
    // Empty and one-byte inputs must be refused like the others, without reading past their end.
    for (const Bytes& bad : {shortReply, longReply, wrongStart, serialKind, badChecksum, bitFlip,
                             Bytes{}, Bytes{0x4F}})
        EXPECT_FALSE(IsRecordReply(bad)) << bad.size() << " bytes";
}

TEST(Gm550Replies, SerialNumberReplyChecks) {
    const Bytes good = {0x4F, 0xFF, 'G', '5', '5', '0', '1', 0x60};
    Bytes badChecksum = good;
    badChecksum[7] = 0x61;
    Bytes recordKind = good;
    recordKind[1] = 0xF8;
    // 0xF8 is seven less than 0xFF, so 0x60 becomes 0x59 and the sum still holds; only the kind
    // byte makes this reply wrong.
    recordKind[7] = 0x59;
    EXPECT_TRUE(IsSerialNumberReply(good));
    EXPECT_FALSE(IsSerialNumberReply(badChecksum));
    EXPECT_FALSE(IsSerialNumberReply(recordKind));
    EXPECT_FALSE(IsSerialNumberReply(Bytes(good.begin(), good.end() - 1)));
    // A valid serial-number reply must not pass as a record reply, because both its kind byte and
    // its eight-byte length differ from a record reply.
    EXPECT_FALSE(IsRecordReply(good));
}

// The count comes from bytes 4 and 5, low byte first, so 0xF4, 0x01 gives 500. The second case
// shows that bytes 2, 3 and 6 take no part. None of the three replies ends in a matching sum, so
// the count is read without that check.
TEST(Gm550Decoding, HeaderCount) {
    EXPECT_EQ(StoredReadingCount({0x4F, 0xF8, 0x00, 0x00, 0xF4, 0x01, 0, 0, 0, 0, 0x34}), 500);
    EXPECT_EQ(StoredReadingCount({0x4F, 0xF8, 0xAA, 0xBB, 0x00, 0x00, 0xCC, 0, 0, 0, 0}), 0);
    EXPECT_EQ(StoredReadingCount({0x4F, 0xF8, 0x00, 0x00, 0xFF, 0xFF, 0, 0, 0, 0, 0}), 65535);
}

struct DecodeCase {
    const char* what;
    Bytes data;  // d2 .. d9
    Reading expected;
};

TEST(Gm550Decoding, Readings) {
    const DecodeCase cases[] = {
        {"example",
         {0x00, 0x00, 0x0E, 0x4E, 0x1E, 0x0B, 0x00, 0x5F},
         {2011, 5, 15, 14, 30, 95, false, false, false}},
        {"first of January, midnight",
         {0, 0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01},
         {2000, 1, 1, 0, 0, 1, false, false, false}},
        {"December 31st, 23:59, glucose 700",
         {0, 0, 0xDE, 0x97, 0x3B, 0x1A, 0x02, 0xBC},
         {2026, 12, 31, 23, 59, 700, false, false, false}},
        {"all marks, highest glucose",
         {0, 0, 0x0E, 0x4E, 0x1E, 0x0B, 0x37, 0xFF},
         {2011, 5, 15, 14, 30, 1023, true, true, true}},
        {"deleted only",
         {0, 0, 0x0E, 0x4E, 0x1E, 0x0B, 0x20, 0x5F},
         {2011, 5, 15, 14, 30, 95, true, false, false}},
        {"control only",
         {0, 0, 0x0E, 0x4E, 0x1E, 0x0B, 0x04, 0x5F},
         {2011, 5, 15, 14, 30, 95, false, true, false}},
        {"temperature only",
         {0, 0, 0x0E, 0x4E, 0x1E, 0x0B, 0x10, 0x5F},
         {2011, 5, 15, 14, 30, 95, false, false, true}},
        // d2, d3, bit 5 of d4, bits 7-5 of d5 and bits 7, 6, 3 of d8 carry nothing.
        {"unused bits set",
         {0xFF, 0xFF, 0x2E, 0x6E, 0x1E, 0x0B, 0xC8, 0x5F},
         {2011, 5, 15, 14, 30, 95, false, false, false}},
        // Damaged memory decodes to impossible values; the mapping refuses them.
        {"impossible clock",
         {0, 0, 0xFF, 0xDF, 0xFF, 0xFF, 0x00, 0x10},
         {2255, 16, 32, 31, 255, 16, false, false, false}},
    };
    for (const DecodeCase& c : cases) {
        // Filled in place: gcc 12 warns falsely about inserting into a short vector.
        Bytes reply(2 + c.data.size() + 1, 0);
        reply[0] = 0x4F;
        reply[1] = 0xF8;
        std::copy(c.data.begin(), c.data.end(), reply.begin() + 2);
        const Reading r = DecodeReading(reply);
        const Reading& e = c.expected;
        EXPECT_EQ(r.year, e.year) << c.what;
        EXPECT_EQ(r.month, e.month) << c.what;
        EXPECT_EQ(r.day, e.day) << c.what;
        EXPECT_EQ(r.hour, e.hour) << c.what;
        EXPECT_EQ(r.minute, e.minute) << c.what;
        EXPECT_EQ(r.glucose, e.glucose) << c.what;
        EXPECT_EQ(r.deleted, e.deleted) << c.what;
        EXPECT_EQ(r.control, e.control) << c.what;
        EXPECT_EQ(r.temperature, e.temperature) << c.what;
    }
}

}  // namespace
}  // namespace gm550
}  // namespace vessilo
