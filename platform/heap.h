#pragma once
// The heap of a program that builds a few large texts and record lists one after the other
// and then ends (vessilo-import).

#include <cstddef>

namespace vessilo {

// Call first thing in main. Freed memory stays in the heap for the next stage instead of
// going back to the system, and the first `largePagesBytes` of the heap are offered to the
// system for large pages (transparent huge pages on Linux): the kernel then maps the
// program's memory in a few large steps instead of thousands of 4 kB page faults, which cost
// more than most stages' work. Nothing is mapped before it is used. Where the C library or
// the system has no such thing, nothing changes.
void PrepareHeap(std::size_t largePagesBytes);

}  // namespace vessilo
