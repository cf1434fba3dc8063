#pragma once
// Bounded access to a run of bytes: a read beyond the end yields zero, never a stray byte.

#include <cstdint>

namespace vessilo::history {

class ByteView {
  public:
    ByteView(const uint8_t* data, int length) : data_(data), length_(data ? length : 0) {}

    int Length() const { return length_; }
    const uint8_t* Data() const { return data_; }

    uint8_t U8(int offset) const { return (offset >= 0 && offset < length_) ? data_[offset] : 0; }
    uint16_t U16BE(int offset) const {
        return static_cast<uint16_t>((U8(offset) << 8) | U8(offset + 1));
    }
    uint32_t U32BE(int offset) const {
        return (static_cast<uint32_t>(U16BE(offset)) << 16) | U16BE(offset + 2);
    }
    uint16_t U16LE(int offset) const {
        return static_cast<uint16_t>(U8(offset) | (U8(offset + 1) << 8));
    }
    uint32_t U32LE(int offset) const {
        return U16LE(offset) | (static_cast<uint32_t>(U16LE(offset + 2)) << 16);
    }
    int16_t S16LE(int offset) const { return static_cast<int16_t>(U16LE(offset)); }
    int32_t S32LE(int offset) const { return static_cast<int32_t>(U32LE(offset)); }

  private:
    const uint8_t* data_;
    int length_;
};

// 32-bit signed arithmetic that wraps the way the controller's counters do, without
// undefined behaviour.
inline int32_t Wrap32(int64_t value) {
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value)));
}

}  // namespace vessilo::history
