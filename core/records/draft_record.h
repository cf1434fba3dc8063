#pragma once
// One import record being made, field by field, before it is stored. A value is either a
// view (of a literal, or of the line being mapped, which outlives the record) or a text the
// record owns; the owned texts keep their buffers, so a draft reused line after line stops
// allocating. Store copies the values into the records.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/records/import_records.h"

namespace vessilo {

class DraftRecord {
  public:
    void Clear() {
        values_.fill({});
        owned_ = 0;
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
    void Own(int f, std::string_view value) { Own(f).assign(value); }
    std::string_view Value(int f) const {
        return (owned_ & Bit(f)) != 0 ? std::string_view(texts_[Index(f)]) : values_[Index(f)];
    }

    void StoreIn(ImportRecords& records) const {
        std::string_view values[field::kCount];
        for (int f = 0; f < field::kCount; ++f) values[f] = Value(f);
        records.Add(values, field::kCount);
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
};

}  // namespace vessilo
