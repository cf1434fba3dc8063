// The eight-byte tests mark exactly the bytes they name: the field walk takes the positions
// of the marks, the writers stop at the first one.
#include "core/text/byte_scan.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

namespace vessilo {
namespace {

template <typename Marked>
uint64_t Marks(const unsigned char (&bytes)[8], Marked marked) {
    uint64_t marks = 0;
    for (int i = 0; i < 8; ++i) {
        if (marked(bytes[i])) marks |= uint64_t{0x80} << (8 * i);
    }
    return marks;
}

TEST(ByteScan, MarksExactlyTheBytesNamed) {
    std::mt19937 random(8);
    // Bytes next to the ones looked for, where a borrow or carry would spill into them.
    const unsigned char kNear[] = {0x00, 0x01, 0x09, 0x0a, 0x0b, 0x1f, 0x20, 0x21,
                                   0x22, 0x23, 0x5c, 0x7f, 0x80, 0x81, 0xfe, 0xff};
    for (int round = 0; round < 200000; ++round) {
        unsigned char bytes[8];
        for (unsigned char& b : bytes) {
            b = random() % 2 ? kNear[random() % sizeof kNear]
                             : static_cast<unsigned char>(random());
        }
        const uint64_t value = word::Load(reinterpret_cast<const char*>(bytes));
        const unsigned char wanted = kNear[random() % sizeof kNear];
        const unsigned limit = 1 + random() % 128;
        ASSERT_EQ(word::Has(value, static_cast<char>(wanted)),
                  Marks(bytes, [=](unsigned char b) { return b == wanted; }))
            << "round " << round;
        ASSERT_EQ(word::Below(value, limit),
                  Marks(bytes, [=](unsigned char b) { return b < limit; }))
            << "round " << round << " limit " << limit;
    }
}

TEST(ByteScan, CopyPlainStopsAtTheFirstStop) {
    const word::ByteSet stops(",\"", 0x20);
    const auto stopsIn = [](uint64_t w) {
        return word::Below(w, 0x20) | word::Has(w, ',') | word::Has(w, '"');
    };
    std::mt19937 random(9);
    for (int round = 0; round < 20000; ++round) {
        std::string text(random() % 40, 'a');
        for (char& c : text) c = "ab,\"\x01\x7f\xe9 "[random() % 8];
        char out[64];
        const size_t copied = word::CopyPlain(out, text, stopsIn, stops);
        const size_t first = text.find_first_of(std::string(",\"\x01", 3));
        ASSERT_EQ(copied, first == std::string::npos ? text.size() : first) << text;
        ASSERT_EQ(std::string(out, copied), text.substr(0, copied));
    }
}

}  // namespace
}  // namespace vessilo
