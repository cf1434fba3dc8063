/*
 * Wraps the system's millisecond tick count and a millisecond sleep.
 */
#include "platform/clock.h"

#include <windows.h>

namespace vessilo {

uint32_t MonotonicTickCount() {
    return static_cast<uint32_t>(GetTickCount());
}

void SleepMilliseconds(uint32_t ms) {
    Sleep(ms);
}

}  // namespace vessilo
