#include "base/LargePageHeaps.h"

#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace quorvel::memory {

namespace {

#ifdef __GLIBC__
// A thread's heap is made with this much room past its first block, and grows from there a
// little at a time, as blocks are asked for; a huge page is only given where the heap's mapping
// already covers all of its 2 MiB. Room for a part of a long library is made at once so. The
// main heap grows by this much each time, which costs nothing until it is used. Setting the pad
// also keeps the size above which a block gets a mapping of its own where it stands then, as the
// allocator documents; this application makes few blocks that large.
constexpr int roomAtOnce = 8 << 20;
// The allocator's own pad, documented as its default.
constexpr int defaultPad = 128 << 10;
// The allocator reserves the heap of each thread but the main one as a region of this size,
// aligned to it.
constexpr std::uintptr_t threadHeapSize = std::uintptr_t{64} << 20;

std::atomic<int> scopes = 0;
#endif

}  // namespace

LargePageHeaps::LargePageHeaps() {
#ifdef __GLIBC__
    if (scopes.fetch_add(1) == 0) ::mallopt(M_TOP_PAD, roomAtOnce);
#endif
}

LargePageHeaps::~LargePageHeaps() {
#ifdef __GLIBC__
    if (scopes.fetch_sub(1) == 1) ::mallopt(M_TOP_PAD, defaultPad);
#endif
}

void LargePageHeaps::adviseThisThread() {
#ifdef __GLIBC__
    void* probe = std::malloc(1);
    if (!probe) return;
    const auto address = reinterpret_cast<std::uintptr_t>(probe);
    std::free(probe);
    // The main thread's heap lies below the program break; every other heap is mapped apart.
    if (address < reinterpret_cast<std::uintptr_t>(::sbrk(0))) return;
#ifdef MADV_HUGEPAGE
    ::madvise(reinterpret_cast<void*>(address & ~(threadHeapSize - 1)), threadHeapSize,
              MADV_HUGEPAGE);
#endif
#endif
}

}  // namespace quorvel::memory
