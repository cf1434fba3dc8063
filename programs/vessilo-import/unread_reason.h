#pragma once
// Why records were not read, where the import knows it.

#include <string>

#include "core/open_data/open_data_model.h"

namespace vessilo::batch {

// " (REASON)" for the first reason the document records, with what to do about a file
// that ends part-way; "" where none is known.
std::string UnreadReason(const open_data::Document& document);

}  // namespace vessilo::batch
