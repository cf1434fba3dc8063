#pragma once
// The import records of one transfer, typed: the sixteen fields of the record template,
// held in one buffer, in the order the transfer gives them. The importers fill it and the
// host import file is written from it; the record lines of the transfer block are only
// made when somebody wants that text.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vessilo {

class RecordValues;

// The fields of an import record, in the record template's order.
namespace field {
enum : int {
    kNo,
    kDate,
    kTime,
    kData1,
    kData2,
    kData3,
    kDatatype,
    kEvent,
    kEvents,
    kDesc,
    kComment,
    kFlags,
    kUser,
    kTemp,
    kUnit,
    kParseInfo,
    kCount
};
}  // namespace field

class ImportRecords {
  public:
    // Appends a record from values in field order (`count` of them, the rest empty). Every
    // doubled "^" of a value becomes one, as the transfer does to all of its text.
    void Add(const std::string_view* values, int count);
    // The same from the values of a record made on the standard record template.
    void Add(const RecordValues& record);
    // Appends an empty line: a record without fields, written as "" in the block.
    void AddBlankLine();
    // Room for `records` records holding `textBytes` characters of values in all.
    void Reserve(std::size_t records, std::size_t textBytes);
    // Turns the order round (the history importer makes its records newest first).
    void Reverse();

    std::size_t Count() const { return order_.size(); }
    bool Empty() const { return order_.empty(); }
    // Field `f` of record `k` (0-based, in order); "" for a blank line.
    std::string_view Field(std::size_t k, int f) const {
        const std::size_t at = order_[k] * kBounds + static_cast<std::size_t>(f);
        return std::string_view(text_).substr(bounds_[at], bounds_[at + 1] - bounds_[at]);
    }
    bool IsBlankLine(std::size_t k) const { return blank_[order_[k]] != 0; }

    // Record `k` as the block writes it: the fields joined with "|" ("" for a blank line).
    std::string Line(std::size_t k) const;
    // Every record's line followed by CR.
    void AppendText(std::string& out) const;

  private:
    static constexpr std::size_t kBounds = field::kCount + 1;
    std::string text_;                 // every value, one after the other
    std::vector<std::size_t> bounds_;  // per stored record: where each field starts, then its end
    std::vector<std::size_t> order_;   // stored records in their order
    std::vector<char> blank_;          // per stored record
    void Store(const std::string_view* values, int count, bool blank);
};

}  // namespace vessilo
