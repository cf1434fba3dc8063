#include "core/records/record_template.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

#include "core/records/import_record.h"

namespace vessilo {

RecordTemplate::RecordTemplate(std::string_view templateText) : text_(templateText) {
    const std::string_view text = text_;
    std::size_t literalStart = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t open = text.find('[', i);
        if (open == std::string_view::npos) break;
        const std::size_t close = text.find_first_of("[]", open + 1);
        if (close == std::string_view::npos) break;
        if (text[close] == '[') {  // "[a[B]": the second "[" may open a placeholder
            i = close;
            continue;
        }
        const std::string_view name = text.substr(open, close - open + 1);
        int slot = -1;
        for (std::size_t k = 0; k < names_.size(); ++k) {
            if (names_[k] == name) slot = static_cast<int>(k);
        }
        if (slot < 0) {
            slot = static_cast<int>(names_.size());
            names_.push_back(name);
        }
        if (open > literalStart) {
            pieces_.push_back({text.substr(literalStart, open - literalStart), -1});
        }
        pieces_.push_back({{}, slot});
        i = literalStart = close + 1;
    }
    if (literalStart < text.size()) pieces_.push_back({text.substr(literalStart), -1});
    for (const Piece& piece : pieces_) literalSize_ += piece.literal.size();
    // At most half full, so every search ends at an empty bucket.
    std::size_t size = 8;
    while (size < 2 * names_.size()) size *= 2;
    buckets_.assign(size, 0);
    for (std::size_t k = 0; k < names_.size(); ++k) {
        std::size_t b = Hash(names_[k]) & (size - 1);
        while (buckets_[b] != 0) b = (b + 1) & (size - 1);
        buckets_[b] = static_cast<int>(k) + 1;
    }
}

std::size_t RecordTemplate::Hash(std::string_view name) {
    uint32_t h = 2166136261u;
    for (const char c : name) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    return h;
}

int RecordTemplate::Slot(std::string_view placeholder) const {
    const std::size_t mask = buckets_.size() - 1;
    for (std::size_t b = Hash(placeholder) & mask; buckets_[b] != 0; b = (b + 1) & mask) {
        const int slot = buckets_[b] - 1;
        if (names_[static_cast<std::size_t>(slot)] == placeholder) return slot;
    }
    return -1;
}

void RecordTemplate::Join(const std::vector<std::string>& values, std::string& out) const {
    // One size check and plain copies: a string append per piece costs more than the copy.
    auto text = [&values](const Piece& piece) {
        if (piece.slot < 0) return piece.literal;
        const std::size_t slot = static_cast<std::size_t>(piece.slot);
        return slot < values.size() ? std::string_view(values[slot]) : std::string_view();
    };
    std::size_t size = 0;
    for (const Piece& piece : pieces_) size += text(piece).size();
    const std::size_t start = out.size();
    out.resize(start + size);
    char* cursor = &out[0] + start;
    for (const Piece& piece : pieces_) {
        const std::string_view part = text(piece);
        if (!part.empty()) std::memcpy(cursor, part.data(), part.size());
        cursor += part.size();
    }
}

RecordValues& RecordValues::Set(int slot, std::string_view value) {
    if (slot >= 0 && !set_[static_cast<std::size_t>(slot)]) {
        values_[static_cast<std::size_t>(slot)].assign(value);
        set_[static_cast<std::size_t>(slot)] = 1;
    }
    return *this;
}

RecordValues& RecordValues::Set(int slot, std::string&& value) {
    if (slot >= 0 && !set_[static_cast<std::size_t>(slot)]) {
        values_[static_cast<std::size_t>(slot)] = std::move(value);
        set_[static_cast<std::size_t>(slot)] = 1;
    }
    return *this;
}

void RecordValues::Clear() {
    for (std::string& value : values_) value.clear();
    std::fill(set_.begin(), set_.end(), 0);
}

std::string RecordValues::Line() const {
    std::string out;
    out.reserve(layout_->LiteralSize() + [this] {
        std::size_t size = 0;
        for (const std::string& value : values_) size += value.size();
        return size;
    }());
    layout_->Join(values_, out);
    return out;
}

ImportRecordSlots::ImportRecordSlots(const RecordTemplate& layout)
    : no(layout.Slot(placeholder::kNo)),
      date(layout.Slot(placeholder::kDate)),
      time(layout.Slot(placeholder::kTime)),
      data1(layout.Slot(placeholder::kData1)),
      data2(layout.Slot(placeholder::kData2)),
      data3(layout.Slot(placeholder::kData3)),
      datatype(layout.Slot(placeholder::kDatatype)),
      event(layout.Slot(placeholder::kEvent)),
      events(layout.Slot(placeholder::kEvents)),
      desc(layout.Slot(placeholder::kDesc)),
      comment(layout.Slot(placeholder::kComment)),
      flags(layout.Slot(placeholder::kFlags)),
      user(layout.Slot(placeholder::kUser)),
      temp(layout.Slot(placeholder::kTemp)),
      unit(layout.Slot(placeholder::kUnit)),
      parseInfo(layout.Slot(placeholder::kParseInfo)) {}

}  // namespace vessilo
