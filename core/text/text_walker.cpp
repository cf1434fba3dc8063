#include "core/text/text_walker.h"

namespace vessilo {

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
        if (end == std::string_view::npos) return pieces;
        pieces.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

bool ItemCursor::Next(std::string_view& item) {
    if (done_) return false;
    std::size_t end = text_.find(separator_, pos_);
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
    items_.clear();
    std::size_t start = 0;
    for (;;) {
        std::size_t end = line.find(separator, start);
        if (end == std::string_view::npos) {
            items_.push_back(line.substr(start));
            return;
        }
        items_.push_back(line.substr(start, end - start));
        start = end + 1;
    }
}

}  // namespace vessilo
