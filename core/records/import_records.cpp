#include "core/records/import_records.h"

#include <algorithm>

#include "core/records/record_template.h"

namespace vessilo {

void ImportRecords::Store(const std::string_view* values, int count, bool blank) {
    order_.push_back(blank_.size());
    blank_.push_back(blank ? 1 : 0);
    for (int f = 0; f < field::kCount; ++f) {
        bounds_.push_back(text_.size());
        if (f >= count) continue;
        const std::string_view value = values[f];
        if (value.find("^^") == std::string_view::npos) {
            text_.append(value);
            continue;
        }
        // Left to right without overlap: "^^^" becomes "^^".
        for (std::size_t i = 0; i < value.size(); ++i) {
            text_ += value[i];
            if (value[i] == '^' && i + 1 < value.size() && value[i + 1] == '^') ++i;
        }
    }
    bounds_.push_back(text_.size());
}

void ImportRecords::Add(const std::string_view* values, int count) {
    Store(values, count, false);
}

void ImportRecords::Add(const RecordValues& record) {
    std::string_view values[field::kCount];
    for (int f = 0; f < field::kCount; ++f) values[f] = record.Value(f);
    Store(values, field::kCount, false);
}

void ImportRecords::AddBlankLine() {
    Store(nullptr, 0, true);
}

void ImportRecords::Reverse() {
    std::reverse(order_.begin(), order_.end());
}

std::string ImportRecords::Line(std::size_t k) const {
    std::string line;
    if (IsBlankLine(k)) return line;
    for (int f = 0; f < field::kCount; ++f) {
        if (f > 0) line += '|';
        line += Field(k, f);
    }
    return line;
}

void ImportRecords::AppendText(std::string& out) const {
    for (std::size_t k = 0; k < Count(); ++k) {
        out += Line(k);
        out += '\r';
    }
}

}  // namespace vessilo
