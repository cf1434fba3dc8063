#pragma once
// Everything the library keeps between calls: the parse context and the library-wide state
// that goes with it. One file at a time, one thread.

#include <memory>
#include <string>
#include <vector>

#include "history_parser/src/alarm_history.h"
#include "history_parser/src/basal_names.h"
#include "history_parser/src/day_iteration.h"
#include "history_parser/src/insulin_history.h"
#include "history_parser/src/message_reader.h"
#include "history_parser/src/parse_context.h"
#include "history_parser/src/profiles.h"
#include "history_parser/src/settings_image.h"

namespace vessilo::history {

struct LibraryState {
    std::unique_ptr<ParseContext> context;
    std::unique_ptr<InsulinHistory> history;
    std::unique_ptr<AlarmHistory> alarms;
    std::vector<UserSetting> settings;
    std::vector<Profile> profiles;
    std::unique_ptr<BasalProgramNames> basalNames;
    bool started = false;
    MessageBuffer message;
    DayIteration days;
    std::string line;  // the line being handed out, reused for every line
    // The logs of a closed file, kept for the next one: their storage is large, and
    // mapping it afresh for every file is what made opening a file slow.
    std::unique_ptr<InsulinHistory> spareHistory;
    std::unique_ptr<AlarmHistory> spareAlarms;
};

LibraryState& Library();

// Creates a fresh context over the caller's bytes (closing any previous one).
void OpenContext(LibraryState& state, const uint8_t* data, int size);
// False when there was no context.
bool CloseContext(LibraryState& state);

}  // namespace vessilo::history
