#pragma once
// The names of the basal programs and which one is active.

#include <string>
#include <vector>

#include "history_parser/src/message_reader.h"

namespace vessilo::history {

struct BasalProgramNames {
    std::vector<std::string> names;  // name i belongs to basal program i (log id 15 + i)
    int active = -1;
};

// Reads the basal-program-names message into names (replacing what it held).
bool ReadBasalProgramNames(ParseContext& context, MessageBuffer& buffer, BasalProgramNames& names);

}  // namespace vessilo::history
