#include "core/session/run_frame.h"

#include <chrono>

namespace vessilo {

uint32_t RunFrame::Tick() {
    using namespace std::chrono;
    return static_cast<uint32_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void RunFrame::WaitDispatching(uint32_t ms) {
    // The first pass always dispatches: "now" starts before the start.
    const uint32_t start = Tick();
    bool first = true;
    while (!Cancelled()) {
        if (!first && TickReached(Tick(), start + ms)) break;
        first = false;
        DispatchOnce();
    }
}

}  // namespace vessilo
