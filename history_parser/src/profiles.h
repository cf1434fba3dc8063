#pragma once
// The eleven profiles: four bolus-calculator profiles and seven basal programs.

#include <string>
#include <vector>

#include "history_parser/src/basal_names.h"
#include "history_parser/src/message_reader.h"

namespace vessilo::history {

constexpr int kProfileMessages = 11;
constexpr int kProfilePayload = 205;
constexpr int kProfileEntries = 48;

struct Profile {
    std::string name;
    bool hasName = false;
    bool active = false;
    int32_t value = 0;
    std::string entries;  // each entry as TAB and decimal value
    bool isBasal = false;
};

bool ReadProfile(ParseContext& context, MessageBuffer& buffer, const BasalProgramNames& names,
                 std::vector<Profile>& profiles);

}  // namespace vessilo::history
