#pragma once
// Adds what one import read to a store, for the programs that import (vessilo-import
// --store FILE, vessilo read --store [FILE]).

#include <cstdint>
#include <string>

#include "core/open_data/open_data_model.h"

namespace vessilo::store_commands {

struct StoreImportResult {
    bool ok = false;
    std::string message;  // what was added, or why nothing was
};

// `path` "" is the person's own store (its folder made with mode 0700 when missing).
// `importedAtUtcMs` and `programVersion` are recorded with the import.
StoreImportResult AddImportToStore(const std::string& path, const open_data::Document& document,
                                   int64_t importedAtUtcMs, const std::string& programVersion);

}  // namespace vessilo::store_commands
