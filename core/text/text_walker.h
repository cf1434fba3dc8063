#pragma once
// Linear passes over large texts (a transfer block of a megabyte, a history text): split
// once into views and walk them. Never call Field(text, i, ...) in a loop over i.
// All views point into the caller's text, which must outlive them.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace vessilo {

// All items between separators: k separators give k + 1 items ("" gives one empty item),
// the same items as Field(text, 1..k+1, separator).
std::vector<std::string_view> SplitItems(std::string_view text, char separator);

// The pieces that end with a separator, as a reader of "lines 1 .. number of separators"
// sees them: "a\rb\r" gives a, b; "a\rb" gives a alone (the unterminated rest is dropped).
std::vector<std::string_view> SplitTerminated(std::string_view text, char separator);

// The first `count` items of `text` (as SplitItems gives them) into fields[0 .. count - 1],
// "" for those the text lacks. The walk stops after the last wanted item, so a reader of a
// few leading fields pays for those alone. Returns how many items the text had, at most
// `count`. `fields` must hold `count` views.
int SplitLeadingItems(std::string_view text, char separator, std::string_view* fields, int count);

// Copies `text` to `out` (which has room for it) and returns the end of the copy.
inline char* CopyText(std::string_view text, char* out) {
    if (!text.empty()) std::memcpy(out, text.data(), text.size());
    return out + text.size();
}

// Walks the items of a text one by one without allocating.
// Items are the same as SplitItems; a text always has at least one item.
class ItemCursor {
  public:
    ItemCursor(std::string_view text, char separator) : text_(text), separator_(separator) {}
    // Next item into `item`; false once all items were handed out.
    bool Next(std::string_view& item);
    // Everything not handed out yet ("" after the last item).
    std::string_view Rest() const { return done_ ? std::string_view() : text_.substr(pos_); }

  private:
    std::string_view text_;
    char separator_;
    std::size_t pos_ = 0;
    bool done_ = false;
};

// One line split into its fields once; Field(n) follows the rules of Field() in text_ops.h
// (1-based, "" for n <= 0 or beyond the last item). Reuse one instance across lines to keep
// its storage.
class FieldSplit {
  public:
    FieldSplit() = default;
    FieldSplit(std::string_view line, char separator) { Reset(line, separator); }
    void Reset(std::string_view line, char separator);
    int Count() const { return static_cast<int>(items_.size()); }
    std::string_view Field(int n) const {
        return (n >= 1 && n <= Count()) ? items_[static_cast<std::size_t>(n - 1)]
                                        : std::string_view();
    }
    const std::vector<std::string_view>& Items() const { return items_; }

  private:
    std::vector<std::string_view> items_;
};

}  // namespace vessilo
