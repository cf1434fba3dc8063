/*
 * Turns a template text into literal pieces and named slots once, so that records can later be
 * joined by plain copies. The constructor scans for "[NAME]" placeholders and gives each distinct
 * name one slot. It then builds an open-addressing hash table so Slot can look a name up quickly.
 * RecordValues keeps one string and one set flag per slot, and the first Set of a slot wins. It
 * holds a pointer to its template, so the template must outlive it. ImportRecordSlots looks the
 * sixteen placeholders up once, and the -1 it gets for a missing name is ignored by Set and Value.
 */
#include "core/records/record_template.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

#include "core/records/import_record.h"
#include "core/text/text_walker.h"

namespace vessilo {

RecordTemplate::RecordTemplate(std::string_view templateText) : text_(templateText) {
    // Substrings are taken from the member copy, not from templateText, so names_, pieces_ and
    // tail_ stay valid for as long as this object.
    const std::string_view text = text_;
    std::size_t literalStart = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t open = text.find('[', i);
        if (open == std::string_view::npos) break;
        // A "[" with no later "[" or "]" ends the scan, and everything from literalStart onwards
        // becomes tail_ text.
        const std::size_t close = text.find_first_of("[]", open + 1);
        if (close == std::string_view::npos) break;
        // In "[a[B]" the first search stops at the second "[", so the scan restarts there: "[B]"
        // becomes the slot and "[a" stays in the literal.
        if (text[close] == '[') {  // "[a[B]": the second "[" may open a placeholder
            i = close;
            continue;
        }
        // The name keeps its brackets, such as "[DATE]", which is the form Slot is called with.
        const std::string_view name = text.substr(open, close - open + 1);
        int slot = -1;
        for (std::size_t k = 0; k < names_.size(); ++k) {
            if (names_[k] == name) slot = static_cast<int>(k);
        }
        if (slot < 0) {
            slot = static_cast<int>(names_.size());
            names_.push_back(name);
        }
        // For "A[X]|[Y]" this gives the pieces ("A", X) and ("|", Y), with an empty tail.
        pieces_.push_back({text.substr(literalStart, open - literalStart), slot});
        i = literalStart = close + 1;
    }
    tail_ = text.substr(literalStart);
    literalSize_ = tail_.size();
    for (const Piece& piece : pieces_) literalSize_ += piece.literal.size();
    // At most half full, so every search ends at an empty bucket.
    std::size_t size = 8;
    while (size < 2 * names_.size()) size *= 2;
    // The table size is a power of two of at least 8 and at least twice the names, so masking with
    // size - 1 replaces a modulo. With 5 names, 8 < 10 gives 16 buckets.
    buckets_.assign(size, 0);
    for (std::size_t k = 0; k < names_.size(); ++k) {
        std::size_t b = Hash(names_[k]) & (size - 1);
        while (buckets_[b] != 0) b = (b + 1) & (size - 1);
        // Stored as k + 1 because 0 marks an empty bucket.
        buckets_[b] = static_cast<int>(k) + 1;
    }
}

const RecordTemplate& StandardRecordTemplate() {
    // A function-local static, so it is built on the first call and shared after that.
    static const RecordTemplate layout(kRecordTemplate);
    return layout;
}

std::size_t RecordTemplate::Hash(std::string_view name) {
    uint32_t h = 2166136261u;
    // Each byte is xored in and the result multiplied, wrapping at 32 bits; callers keep only the
    // low bits through the mask.
    for (const char c : name) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    return h;
}

int RecordTemplate::Slot(std::string_view placeholder) const {
    const std::size_t mask = buckets_.size() - 1;
    // Linear probing stops at the first empty bucket, and one always exists because the table is
    // at most half full.
    for (std::size_t b = Hash(placeholder) & mask; buckets_[b] != 0; b = (b + 1) & mask) {
        const int slot = buckets_[b] - 1;
        if (names_[static_cast<std::size_t>(slot)] == placeholder) return slot;
    }
    return -1;
}

void RecordTemplate::Join(const std::vector<std::string>& values, std::string& out) const {
    auto valueOf = [&values](int slot) {
        const std::size_t k = static_cast<std::size_t>(slot);
        // A slot beyond the given values joins as empty text.
        return k < values.size() ? std::string_view(values[k]) : std::string_view();
    };
    // One size pass, then plain copies: a string append per piece costs more than the copy.
    std::size_t size = literalSize_;
    for (const Piece& piece : pieces_) size += valueOf(piece.slot).size();
    const std::size_t start = out.size();
    // One resize for the whole line; the loop then writes through a raw cursor that is moved along
    // by each copy.
    out.resize(start + size);
    char* cursor = &out[0] + start;
    for (const Piece& piece : pieces_) {
        if (piece.literal.size() == 1) {  // the usual separator
            *cursor++ = piece.literal[0];
        } else {
            cursor = CopyText(piece.literal, cursor);
        }
        cursor = CopyText(valueOf(piece.slot), cursor);
    }
    CopyText(tail_, cursor);
}

RecordValues& RecordValues::Set(int slot, std::string_view value) {
    // A second Set of the same slot changes nothing, and -1 is ignored.
    if (slot >= 0 && !set_[static_cast<std::size_t>(slot)]) {
        values_[static_cast<std::size_t>(slot)].assign(value);
        set_[static_cast<std::size_t>(slot)] = 1;
    }
    return *this;
}

RecordValues& RecordValues::Set(int slot, std::string&& value) {
    if (slot >= 0 && !set_[static_cast<std::size_t>(slot)]) {
        // The value is only moved from when the slot is actually taken.
        values_[static_cast<std::size_t>(slot)] = std::move(value);
        set_[static_cast<std::size_t>(slot)] = 1;
    }
    return *this;
}

void RecordValues::Clear() {
    for (std::string& value : values_) value.clear();
    // Clearing the flags lets the next record's first Set of each slot take effect again.
    std::fill(set_.begin(), set_.end(), 0);
}

std::string RecordValues::Line() const {
    std::string out;
    layout_->Join(values_, out);
    return out;
}

// A placeholder the layout lacks gives -1, which Set and Value then ignore.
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
