#pragma once
// The open-data JSON document: one object, keys in a fixed order, one data object per line,
// so that the same import always gives the same bytes and two exports diff line by line.

#include <string>

#include "core/open_data/open_data_model.h"
#include "core/open_data/text_sink.h"

namespace vessilo::open_data {

inline constexpr const char* kFormatName = "vessilo-open-data";
inline constexpr int kFormatVersion = 1;

std::string WriteJson(const Document& document);
// The same bytes through `output`, a buffer at a time.
void WriteJson(const Document& document, TextOutput& output);

}  // namespace vessilo::open_data
