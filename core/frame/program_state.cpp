#include "core/frame/program_state.h"

#include <chrono>

namespace vessilo {

ProgramState& Program() {
    static ProgramState state;
    return state;
}

FrameHooks& Hooks() {
    static FrameHooks hooks;
    return hooks;
}

uint32_t TickCount() {
    if (Hooks().tickCount) return Hooks().tickCount();
    using namespace std::chrono;
    return static_cast<uint32_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void DispatchOnce() {
    if (Hooks().dispatchOnce) Hooks().dispatchOnce();
}

void RepaintWindow() {
    if (Hooks().repaint) Hooks().repaint();
}

void WaitDispatching(uint32_t ms) {
    // The first pass always dispatches: "now" starts before the start.
    const uint32_t start = TickCount();
    bool first = true;
    while (Program().cancel == 0) {
        if (!first && TickReached(TickCount(), start + ms)) break;
        first = false;
        DispatchOnce();
    }
}

void SetProgress(int position, int maximum, int hide) {
    if (Hooks().progress) Hooks().progress(position, maximum, hide);
}

void SetStatusText(const std::string& text) {
    if (Hooks().status) Hooks().status(text);
}

}  // namespace vessilo
