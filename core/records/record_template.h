#pragma once
// Record templates turned once into literal pieces and field slots, so a record is built by
// setting values per slot and joining once, instead of a replace-all pass over the whole
// record for every placeholder. Values go in exactly as given: a value that happens to hold
// a placeholder's text stays as it is.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vessilo {

class RecordTemplate {
  public:
    // Every "[NAME]" of `templateText` becomes a slot; the same name twice is one slot that
    // is written at both places. Other text, "[" and "]" included, is literal.
    explicit RecordTemplate(std::string_view templateText);

    // The slot of a placeholder such as "[DATE]"; -1 when the template lacks it.
    int Slot(std::string_view placeholder) const;
    int SlotCount() const { return static_cast<int>(names_.size()); }
    // Characters of the template outside its placeholders: what a join writes besides values.
    std::size_t LiteralSize() const { return literalSize_; }

    // Appends the template to `out` with every slot's value; slots never set stay empty.
    void Join(const std::vector<std::string>& values, std::string& out) const;

  private:
    // Literal text followed by a slot's value; the template's text after its last slot is
    // tail_.
    struct Piece {
        std::string_view literal;  // into text_
        int slot;
    };
    std::string text_;
    std::vector<std::string_view> names_;  // into text_
    std::vector<Piece> pieces_;
    std::string_view tail_;  // into text_
    std::size_t literalSize_ = 0;
    // Open-addressing table of the names: slot + 1 per bucket, 0 for an empty bucket.
    std::vector<int> buckets_;
    static std::size_t Hash(std::string_view name);
};

// The standard record template (kRecordTemplate), made once: its slots are the record fields
// in their order, so slot k is field k of ImportRecords.
const RecordTemplate& StandardRecordTemplate();

// The values of one record being built. A slot keeps the first value it is given, which is
// how the producers' fill order has always decided between two fills of one placeholder.
class RecordValues {
  public:
    explicit RecordValues(const RecordTemplate& layout)
        : layout_(&layout), values_(static_cast<std::size_t>(layout.SlotCount())),
          set_(static_cast<std::size_t>(layout.SlotCount()), 0) {}

    // Sets the slot unless it already has a value; a placeholder the template lacks is
    // ignored.
    RecordValues& Set(std::string_view placeholder, std::string_view value) {
        return Set(layout_->Slot(placeholder), value);
    }
    // The same by slot number (RecordTemplate::Slot, looked up once); -1 is ignored.
    RecordValues& Set(int slot, std::string_view value);
    RecordValues& Set(int slot, std::string&& value);  // takes the text over
    RecordValues& Set(int slot, const std::string& value) {
        return Set(slot, std::string_view(value));
    }
    RecordValues& Set(int slot, const char* value) { return Set(slot, std::string_view(value)); }
    // The value of a slot ("" for -1 or a slot not set).
    std::string_view Value(int slot) const {
        return slot >= 0 ? std::string_view(values_[static_cast<std::size_t>(slot)])
                         : std::string_view();
    }
    // Overwrites the slot's value, set or not; -1 is ignored. For passes that rewrite one
    // value of a finished record.
    void Replace(int slot, std::string_view value) {
        if (slot < 0) return;
        values_[static_cast<std::size_t>(slot)].assign(value);
        set_[static_cast<std::size_t>(slot)] = 1;
    }
    // Empties every slot.
    void Clear();
    // The record line (without CR).
    std::string Line() const;
    void AppendLine(std::string& out) const { layout_->Join(values_, out); }

  private:
    const RecordTemplate* layout_;
    std::vector<std::string> values_;
    std::vector<char> set_;  // bytes, not bits: tested for every value set
};

// The slots of the sixteen import-record placeholders in one record template (-1 for those it
// lacks), looked up once for a whole pass.
struct ImportRecordSlots {
    explicit ImportRecordSlots(const RecordTemplate& layout);
    int no, date, time, data1, data2, data3, datatype, event, events, desc, comment, flags,
        user, temp, unit, parseInfo;
};

}  // namespace vessilo
