#pragma once
// What bg_vessilo learns at start-up (the invocation, the settings file, the language) and
// keeps for the whole program. A transfer's own state lives in its ImportSession.

#include <string>

namespace vessilo {

inline constexpr const char* kProgramVersion = "1.0.0.11";
inline constexpr const char* kLineEnd = "\r\n";

// Set during start-up unless noted; one instance for the whole program.
struct ProgramState {
    std::string settingsPath;    // program path with ".exe" replaced, else ".ini" appended
    std::string editionKey;      // invocation field 1
    int fileNumber = 0;          // invocation field 2
    int deviceNumber = 0;        // invocation field 4; replaced by the user's pick
    std::string importFilePath;  // invocation field 6; replaced by the file the user picks
    int navigationLimit = 1;     // 0 for the restricted wizard (device -999)
    int busy = 0;                // control events are ignored while 1
};

ProgramState& Program();

}  // namespace vessilo
