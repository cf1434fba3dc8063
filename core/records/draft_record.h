#pragma once
// One import record being made, field by field, before it is stored. A value is either a
// view (of a literal, or of the line being mapped, which outlives the record) or a text the
// record owns. Short owned texts (numbers, dates, times: most of them) are copied into room
// the draft carries; longer ones into strings that keep their buffers, so a draft reused
// line after line stops allocating. Store copies the values into the records.

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "core/records/import_records.h"

namespace vessilo {

class DraftRecord {
  public:
    DraftRecord() = default;
    // Its values may point into its own room.
    DraftRecord(const DraftRecord&) = delete;
    DraftRecord& operator=(const DraftRecord&) = delete;

    void Clear() {
        values_.fill({});
        owned_ = 0;
        roomUsed_ = 0;
    }
    // `value` must outlive the next Store or Line.
    void Set(int f, std::string_view value) {
        values_[Index(f)] = value;
        owned_ &= ~Bit(f);
    }
    // The field's own text, emptied, to be written into.
    std::string& Own(int f) {
        owned_ |= Bit(f);
        std::string& text = texts_[Index(f)];
        text.clear();
        return text;
    }
    // The field's own copy of `value`.
    void Own(int f, std::string_view value) {
        if (value.size() > kRoom - roomUsed_) {
            Own(f).assign(value);
            return;
        }
        char* const at = room_ + roomUsed_;
        if (!value.empty()) std::memcpy(at, value.data(), value.size());
        roomUsed_ += value.size();
        Set(f, std::string_view(at, value.size()));
    }
    std::string_view Value(int f) const {
        return (owned_ & Bit(f)) != 0 ? std::string_view(texts_[Index(f)]) : values_[Index(f)];
    }

    void StoreIn(ImportRecords& records) const {
        // The views as they stand, then the few fields held in strings.
        std::array<std::string_view, field::kCount> values = values_;
        for (std::uint32_t bits = owned_, f = 0; bits != 0; bits >>= 1, ++f) {
            if ((bits & 1) != 0) values[f] = texts_[f];
        }
        records.Add(values.data(), field::kCount);
    }
    // The record as a line of the transfer block (without CR).
    std::string Line() const {
        std::string line;
        for (int f = 0; f < field::kCount; ++f) {
            if (f > 0) line += '|';
            line += Value(f);
        }
        return line;
    }

  private:
    static std::size_t Index(int f) { return static_cast<std::size_t>(f); }
    static std::uint32_t Bit(int f) { return std::uint32_t{1} << f; }
    std::array<std::string_view, field::kCount> values_{};
    std::array<std::string, field::kCount> texts_;
    std::uint32_t owned_ = 0;
    // Room for the short texts of one record; a text that does not fit takes a string.
    static constexpr std::size_t kRoom = 96;
    char room_[kRoom];
    std::size_t roomUsed_ = 0;
};

}  // namespace vessilo
