#pragma once
// The controller settings image: the user settings shown as lines, and the few values the
// header shows (identifier, logs reset count, configuration word).

#include <string>
#include <vector>

#include "history_parser/src/message_reader.h"

namespace vessilo::history {

struct UserSetting {
    std::string name;
    std::string value;
};

// Reads the settings image; fills the context's uid, logsReset and zevConfig and the user
// settings. On a variable outside the image, lastError tells so and the result is false.
bool ReadSettingsImage(ParseContext& context, MessageBuffer& buffer,
                       std::vector<UserSetting>& settings);

}  // namespace vessilo::history
