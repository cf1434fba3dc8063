#pragma once
// Why no meter answered: the ports that could not be opened and what to do about each.

#include <optional>
#include <string>

namespace vessilo::batch {

// `port`: the port the user named, else the whole search. One message, UTF-8.
std::string NoMeterMessage(std::optional<int> port);

}  // namespace vessilo::batch
