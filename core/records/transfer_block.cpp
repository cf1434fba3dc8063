#include "core/records/transfer_block.h"

#include "core/records/import_record.h"
#include "core/text/list_ops.h"

namespace vessilo {

RecordLayout::RecordLayout(std::string_view fieldNameLine) : line_(fieldNameLine) {}

int RecordLayout::Position(std::string_view name) const {
    // A linear scan of the names asked so far; absent names are cached too, with position 0.
    for (const auto& [known, position] : known_) {
        if (known == name) return position;
    }
    const int position = FieldPosition(line_, name, "|");
    known_.emplace_back(name, position);
    return position;
}

TransferBlock::TransferBlock(std::string_view block) : lines_(SplitTerminated(block, '\r')) {}

std::string_view TransferBlock::Line(int i) const {
    // Lines are 1-based, so i maps to lines_[i - 1].
    if (i < 1 || i > LineCount()) return {};
    return lines_[static_cast<std::size_t>(i - 1)];
}

bool TransferBlock::IsImportFormat() const {
    return Line(1).find(kImportFormatLine) != std::string_view::npos;
}

std::string TransferBlock::HeaderValue(std::string_view key) const {
    return GetKeyValue(key, Header(), "^");
}

}  // namespace vessilo
