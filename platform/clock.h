#pragma once
// Millisecond clock and sleeping.

#include <cstdint>

namespace vessilo {

// Monotonic milliseconds since an arbitrary start, 32-bit: it wraps after about 49.7 days,
// so compare ticks only by their difference (see TickReached in core/session/run_frame.h).
uint32_t MonotonicTickCount();

void SleepMilliseconds(uint32_t ms);

}  // namespace vessilo
