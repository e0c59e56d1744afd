#pragma once

namespace quorvel::memory {

// While one lives, a thread that makes its heap (at its first allocation) gets one with several
// MiB of room, and threads that decode a large file at once ask for huge pages on theirs.
// Decoding a large library touches thousands of fresh pages, and where a page fault is dear (a
// virtual machine that shadows the page tables) faulting them one small page at a time costs
// more than the decoding and slows every other thread of the process, the event loop's
// included. Only a hint: where the allocator or the system does not take it, nothing changes
// but the speed.
class LargePageHeaps {
public:
    LargePageHeaps();
    ~LargePageHeaps();
    LargePageHeaps(const LargePageHeaps&) = delete;
    LargePageHeaps& operator=(const LargePageHeaps&) = delete;

    // Asks for huge pages on the calling thread's own heap; the main thread's heap, which the
    // whole application shares, is left as it is. Call it on each decoding thread before it
    // allocates much.
    static void adviseThisThread();
};

}  // namespace quorvel::memory
