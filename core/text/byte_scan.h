#pragma once
// Eight bytes at a time: the one search for the few bytes a pass must stop at (separators,
// quotes, control characters), shared by the field walk and the export writers. Every test
// marks exactly the bytes it names, so a caller may also take their positions.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace vessilo::word {

inline constexpr uint64_t kOnes = 0x0101010101010101u;
inline constexpr uint64_t kLow7 = 0x7f7f7f7f7f7f7f7fu;
inline constexpr uint64_t kHighs = 0x8080808080808080u;
inline uint64_t Load(const char* at) {
    uint64_t value;
    std::memcpy(&value, at, sizeof value);
    return value;
}
// The high bit of each byte below `limit` (1 .. 128), and no other bit. No carry crosses
// bytes: the low seven bits plus 128 - limit stay below 256.
inline uint64_t Below(uint64_t value, unsigned limit) {
    return ~(((value & kLow7) + kOnes * (128 - limit)) | value) & kHighs;
}
// The high bit of each byte equal to `c`, and no other bit (lowest set bit: the first such
// byte on a little-endian machine).
inline uint64_t Has(uint64_t value, char c) {
    const uint64_t x = value ^ (kOnes * static_cast<unsigned char>(c));
    return ~(((x & kLow7) + kLow7) | x | kLow7);
}
// A table of the bytes a writer must treat apart, for the bytes after the last whole word.
struct ByteSet {
    bool has[256] = {};
    constexpr explicit ByteSet(const char* bytes, unsigned below = 0) {
        for (unsigned c = 0; c < below; ++c) has[c] = true;
        for (; *bytes != 0; ++bytes) has[static_cast<unsigned char>(*bytes)] = true;
    }
    bool operator()(char c) const { return has[static_cast<unsigned char>(c)]; }
};

// Copies `text` to `at` (room for all of it) up to the first byte `stops` accepts; returns
// how many bytes were copied. `stopsIn(word)` tells whether eight bytes may hold one.
template <class StopsIn>
size_t CopyPlain(char* at, std::string_view text, StopsIn stopsIn, const ByteSet& stops) {
    const char* from = text.data();
    const size_t size = text.size();
    size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        const uint64_t w = Load(from + i);
        if (stopsIn(w)) break;
        std::memcpy(at + i, &w, sizeof w);
    }
    if (i + 8 > size && size - i >= 4) {
        // Four to seven bytes left: two overlapping halves tested as one word.
        uint32_t low, high;
        std::memcpy(&low, from + i, sizeof low);
        std::memcpy(&high, from + size - 4, sizeof high);
        if (!stopsIn(uint64_t{low} | uint64_t{high} << 32)) {
            std::memcpy(at + i, &low, sizeof low);
            std::memcpy(at + size - 4, &high, sizeof high);
            return size;
        }
    }
    for (; i < size && !stops(from[i]); ++i) at[i] = from[i];
    return i;
}
}  // namespace vessilo::word
