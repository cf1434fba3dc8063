#include "core/records/import_records.h"

#include <algorithm>
#include <cstring>

#include "core/records/record_template.h"

namespace vessilo {

void ImportRecords::Store(const std::string_view* values, int count, bool blank) {
    order_.push_back(blank_.size());
    blank_.push_back(blank ? 1 : 0);
    // The values side by side: one resize of the text and one insert of the bounds per
    // record rather than an append per field.
    const std::size_t start = text_.size();
    std::size_t length = 0;
    for (int f = 0; f < count; ++f) length += values[f].size();
    text_.resize(start + length);
    std::size_t bound[kBounds];
    std::size_t end = start;
    for (int f = 0; f < field::kCount; ++f) {
        bound[f] = end;
        if (f >= count || values[f].empty()) continue;
        std::memcpy(&text_[end], values[f].data(), values[f].size());
        end += values[f].size();
    }
    bound[field::kCount] = end;
    // Doubled carets are rare: look for them once over the record (a pair across two values
    // only costs the careful copy below).
    if (std::string_view(text_).substr(start).find("^^") != std::string_view::npos) {
        text_.resize(start);
        for (int f = 0; f < field::kCount; ++f) {
            bound[f] = text_.size();
            if (f >= count) continue;
            // Left to right without overlap: "^^^" becomes "^^".
            const std::string_view value = values[f];
            for (std::size_t i = 0; i < value.size(); ++i) {
                text_ += value[i];
                if (value[i] == '^' && i + 1 < value.size() && value[i + 1] == '^') ++i;
            }
        }
        bound[field::kCount] = text_.size();
    }
    bounds_.insert(bounds_.end(), bound, bound + kBounds);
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

void ImportRecords::Reserve(std::size_t records, std::size_t textBytes) {
    text_.reserve(textBytes);
    bounds_.reserve(records * kBounds);
    order_.reserve(records);
    blank_.reserve(records);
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
