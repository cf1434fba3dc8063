/*
 * Decodes one profile message into a Profile. It takes a signed value at byte 9 and 48 signed
 * little-endian entries from byte 13, and names the profile from the log id in byte 0.
 */
#include "history_parser/src/profiles.h"

#include "history_parser/src/text_format.h"

namespace vessilo::history {

bool ReadProfile(ParseContext& context, MessageBuffer& buffer, const BasalProgramNames& names,
                 std::vector<Profile>& profiles) {
    if (!ReadMessage(context, buffer)) return false;
    const ByteView message = buffer.View();
    if (message.Length() != kProfilePayload) return false;
    Profile profile;
    profile.value = message.S32LE(9);
    profile.entries.reserve(kProfileEntries * 6);
    // Entry i sits at 13 + 4 i, so the last one, entry 47, fills bytes 201..204 of the 205-byte
    // payload.
    for (int i = 0; i < kProfileEntries; ++i) {
        profile.entries += '\t';
        AppendInt(profile.entries, message.S32LE(13 + 4 * i));
    }
    const int logId = message.U8(0);
    if (logId >= kLogFirstBasal && logId < kLogFirstBasal + 7) {
        const size_t program = static_cast<size_t>(logId - kLogFirstBasal);
        profile.name = program < names.names.size() ? names.names[program] : std::string();
        profile.hasName = !profile.name.empty();
        // A basal program is active when its index equals names.active; id 17, for example, gives
        // index 2.
        profile.active = static_cast<int>(program) == names.active;
        profile.isBasal = true;
    } else if (logId == kLogTarget) {
        profile.name = "Target BG";
    } else {
        // "eLogICRatio" gives "ICRatio"; an id that names no log gives no name (and no line).
        const std::string logName = LogName(logId);
        profile.name = logName.size() > 4 ? logName.substr(4) : std::string();
    }
    // Profiles past the twentieth are dropped, yet the read still succeeds.
    if (profiles.size() < 20) profiles.push_back(profile);
    return true;
}

}  // namespace vessilo::history
