/*
 * Provides the millisecond tick and sleeping on POSIX, through the monotonic clock and nanosleep.
 */
#include "platform/clock.h"

#include <time.h>

#include <cerrno>

namespace vessilo {

uint32_t MonotonicTickCount() {
    struct timespec ts;
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    // Computed in 64 bits, then truncated, so the tick wraps back to 0 after 2^32 ms instead of
    // overflowing in the arithmetic.
    const uint64_t ms =
        static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
    return static_cast<uint32_t>(ms);  // wraps like the Windows tick count
}

void SleepMilliseconds(uint32_t ms) {
    struct timespec left;
    left.tv_sec = static_cast<time_t>(ms / 1000);
    left.tv_nsec = static_cast<long>(ms % 1000) * 1000000L;
    // When a signal interrupts it, nanosleep writes the unslept rest into `left`, so the loop
    // resumes with only that remainder; any other error ends the sleep.
    while (::nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
}

}  // namespace vessilo
