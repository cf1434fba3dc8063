/*
 * Holds the library's single state and opens and closes the parse context over the caller's bytes.
 * Opening always closes first, then reuses the logs kept from the last close or creates them,
 * clears them and registers them as the context's handlers for their log ids. Closing clears the
 * per-file results and moves the logs into the spare slots for the next file.
 */
#include "history_parser/src/library_state.h"

namespace vessilo::history {

LibraryState& Library() {
    // A function-local static, created on the first call and shared by every later one.
    static LibraryState state;
    return state;
}

void OpenContext(LibraryState& state, const uint8_t* data, int size) {
    CloseContext(state);
    state.context = std::make_unique<ParseContext>();
    state.context->data = data;
    // Null data or a size that is not positive gives a size of zero.
    state.context->size = data ? (size > 0 ? size : 0) : 0;
    state.history =
        state.spareHistory ? std::move(state.spareHistory) : std::make_unique<InsulinHistory>();
    state.alarms =
        state.spareAlarms ? std::move(state.spareAlarms) : std::make_unique<AlarmHistory>();
    // Reused logs still hold the previous file's records, so they are always cleared.
    state.history->Clear();
    state.alarms->Clear();
    state.basalNames = std::make_unique<BasalProgramNames>();
    // The handler table points at the logs that state owns, so the context must not outlive them.
    state.context->logHandlers[kLogHist] = state.history.get();
    state.context->logHandlers[kLogAlarm] = state.alarms.get();
    state.started = false;
}

bool CloseContext(LibraryState& state) {
    state.profiles.clear();
    state.settings.clear();
    state.started = false;
    state.days = DayIteration();
    // The per-file lists and iteration are reset even when there was no context.
    if (!state.context) return false;
    state.spareHistory = std::move(state.history);
    state.spareAlarms = std::move(state.alarms);
    state.basalNames.reset();
    state.context.reset();
    return true;
}

}  // namespace vessilo::history
