#include "core/records/record_template.h"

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
        int slot = Slot(name);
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
}

int RecordTemplate::Slot(std::string_view placeholder) const {
    for (std::size_t k = 0; k < names_.size(); ++k) {
        if (names_[k] == placeholder) return static_cast<int>(k);
    }
    return -1;
}

void RecordTemplate::Join(const std::vector<std::string>& values, std::string& out) const {
    for (const Piece& piece : pieces_) {
        if (piece.slot < 0) {
            out.append(piece.literal);
        } else if (static_cast<std::size_t>(piece.slot) < values.size()) {
            out.append(values[static_cast<std::size_t>(piece.slot)]);
        }
    }
}

RecordValues& RecordValues::Set(std::string_view placeholder, std::string_view value) {
    const int slot = layout_->Slot(placeholder);
    if (slot >= 0 && !set_[static_cast<std::size_t>(slot)]) {
        values_[static_cast<std::size_t>(slot)].assign(value);
        set_[static_cast<std::size_t>(slot)] = true;
    }
    return *this;
}

void RecordValues::Clear() {
    for (std::string& value : values_) value.clear();
    set_.assign(set_.size(), false);
}

std::string RecordValues::Line() const {
    std::string out;
    layout_->Join(values_, out);
    return out;
}

}  // namespace vessilo
