/*
 * Splits separator-delimited text into string views that point into the caller's text, so nothing
 * is copied and the text must outlive every view. SplitItems, ItemCursor::Next and WalkItems share
 * one rule: each separator ends an item, and the rest after the last separator is always one more
 * item, even when it is empty. SplitTerminated drops that rest. WalkItems is the fast path behind
 * SplitLeadingItems and FieldSplit::Reset: a callback that returns false stops it early.
 */
#include "core/text/text_walker.h"

#include <cstdint>
#include <cstring>

#include "core/text/byte_scan.h"

namespace vessilo {

// "a,,b" gives a, "", b; a text without the separator, the empty text included, gives one item.
std::vector<std::string_view> SplitItems(std::string_view text, char separator) {
    std::vector<std::string_view> items;
    std::size_t start = 0;
    for (;;) {
        std::size_t end = text.find(separator, start);
        if (end == std::string_view::npos) {
            items.push_back(text.substr(start));
            return items;
        }
        items.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

std::vector<std::string_view> SplitTerminated(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    for (;;) {
        std::size_t end = text.find(separator, start);
        // A text without any separator gives no pieces at all.
        if (end == std::string_view::npos) return pieces;
        pieces.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

namespace {

#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
constexpr bool kWordWalk = true;
#else
constexpr bool kWordWalk = false;
#endif

// Calls `item(start, stop)` for the items of [text, end) in order until it returns false.
// Fields of a record are a few characters, often none: eight bytes are tested at a time and
// every separator found in them is handed out, with no search call per field.
template <typename Item>
void WalkItems(const char* text, const char* end, char separator, Item item) {
    const char* start = text;
    const char* at = text;
    if (kWordWalk) {
        for (; end - at >= 8; at += 8) {
            for (uint64_t bits = word::Has(word::Load(at), separator); bits != 0;
                 bits &= bits - 1) {
                const char* const stop = at + __builtin_ctzll(bits) / 8;
                if (!item(start, stop)) return;
                start = stop + 1;
            }
        }
    }
    // The byte loop picks up where the word loop stopped, so it covers the last seven bytes or
    // fewer, or the whole text when the word walk is off.
    for (; at != end; ++at) {
        if (*at != separator) continue;
        if (!item(start, at)) return;
        start = at + 1;
    }
    // The last item is reported even when empty, but never after the callback has asked to stop.
    item(start, end);
}

}  // namespace

int SplitLeadingItems(std::string_view text, char separator, std::string_view* fields, int count) {
    int found = 0;
    if (count > 0) {
        WalkItems(text.data(), text.data() + text.size(), separator,
                  [fields, count, &found](const char* start, const char* stop) {
                      fields[found++] =
                          std::string_view(start, static_cast<std::size_t>(stop - start));
                      // Stopping once `count` items are stored keeps the writes inside fields[0 ..
                      // count-1]: with count 2, "a\tb\tc" stores a and b, and c is never visited.
                      return found < count;
                  });
    }
    for (int k = found; k < count; ++k) fields[k] = std::string_view();
    return found;
}

bool ItemCursor::Next(std::string_view& item) {
    if (done_) return false;
    std::size_t end = text_.find(separator_, pos_);
    // "a," gives "a", then "", then false, because done_ is set only on the unterminated rest.
    if (end == std::string_view::npos) {
        item = text_.substr(pos_);
        done_ = true;
        return true;
    }
    item = text_.substr(pos_, end - pos_);
    pos_ = end + 1;
    return true;
}

void FieldSplit::Reset(std::string_view line, char separator) {
    // clear() keeps the vector's capacity, so reusing one FieldSplit across lines avoids
    // reallocating.
    items_.clear();
    WalkItems(line.data(), line.data() + line.size(), separator,
              [this](const char* start, const char* stop) {
                  items_.emplace_back(start, static_cast<std::size_t>(stop - start));
                  return true;
              });
}

}  // namespace vessilo
