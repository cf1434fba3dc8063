#pragma once
// The store's device times as "store info" writes them.

#include <cstdint>
#include <string>

namespace vessilo::store_commands {

// "YYYY-MM-DD hh:mm:ss" of device-time seconds.
std::string TimeText(int64_t seconds);

}  // namespace vessilo::store_commands
