#include "platform/heap.h"

#include <cstdint>
#include <cstdlib>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace vessilo {

namespace {
// Held to the end, and volatile so that the allocation is not left out as unused.
void* volatile heapBeforeLargePages = nullptr;
}  // namespace

// Measured on the batch import of a full history with its exports: the same instructions,
// but without this nearly twice the CPU time, most of it the kernel's page faults.
void PrepareHeap(std::size_t largePagesBytes) {
#if defined(__GLIBC__)
    // Blocks up to 256 MB come from the heap, not from mappings of their own, and the heap is
    // not trimmed below 512 MB.
    mallopt(M_MMAP_THRESHOLD, 256 << 20);
    mallopt(M_TRIM_THRESHOLD, 512 << 20);
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    // The heap is grown by the whole amount once and the block freed again: it stays the
    // heap's free top, where the next allocations are carved from, now marked for large
    // pages. Only whole large pages inside it can be marked.
    if (largePagesBytes == 0 || largePagesBytes > (std::size_t{256} << 20)) return;
    void* block = std::malloc(largePagesBytes);
    if (block == nullptr) return;
    const std::uintptr_t large = std::uintptr_t{2} << 20;
    const std::uintptr_t start = reinterpret_cast<std::uintptr_t>(block);
    const std::uintptr_t begin = (start + large - 1) & ~(large - 1);
    const std::uintptr_t end = (start + largePagesBytes) & ~(large - 1);
    // A system without them refuses; the heap is then as it was.
    if (end > begin) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
    std::free(block);
    // The heap up to the first large page is taken by one block that is never used, so that
    // the allocations to come start on a large page (each block's 16-byte header sits just
    // before it). An address space of up to 2 MB, no memory.
    if (begin - start > 64) heapBeforeLargePages = std::malloc(begin - start - 8);
#endif
#else
    (void)largePagesBytes;
#endif
}

}  // namespace vessilo
