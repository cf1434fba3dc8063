#pragma once
// The scanners the writers use to find, eight bytes at a time, the few characters they must
// treat apart (quotes, separators, control characters).

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace vessilo::open_data {

// Scanning texts eight bytes at a time for the few characters a writer must treat apart
// (quotes, separators, control characters); each test is exact for the word as a whole.
namespace word {
inline constexpr uint64_t kOnes = 0x0101010101010101u;
inline constexpr uint64_t kHighs = 0x8080808080808080u;
inline uint64_t Load(const char* at) {
    uint64_t value;
    std::memcpy(&value, at, sizeof value);
    return value;
}
// Nonzero when some byte is below `limit` (at most 128).
inline uint64_t Below(uint64_t value, unsigned limit) {
    return (value - kOnes * limit) & ~value & kHighs;
}
// Nonzero when some byte is `c`.
inline uint64_t Has(uint64_t value, char c) {
    const uint64_t x = value ^ (kOnes * static_cast<unsigned char>(c));
    return (x - kOnes) & ~x & kHighs;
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
}  // namespace word

}  // namespace vessilo::open_data
