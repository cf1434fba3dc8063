#pragma once
// The period of a report or export from the command line: --days N, or --from and --to as
// dates (YYYY-MM-DD, both days included, either end open).

#include <optional>
#include <string>

#include "core/store/store.h"

namespace vessilo::store_commands {

// Seconds of 00:00:00 of a date "YYYY-MM-DD" (a real calendar day, as the report reads
// them); nullopt otherwise.
std::optional<int64_t> DateStart(const std::string& text);

// "YYYY-MM-DD hh:mm:ss" of device-time seconds.
std::string TimeText(int64_t seconds);

}  // namespace vessilo::store_commands
