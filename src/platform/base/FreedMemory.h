#pragma once

#include <cstddef>
#include <cstdlib>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace kvr {

// Gives the memory freed by a large piece of work back to the system: the allocator otherwise keeps
// what it has taken back (tens of MB after a large report) for the process. Nothing else changes.
inline void releaseFreedMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

// Lets the allocator keep blocks of up to `bytes` in its heap, as it does by itself once the
// program has freed a block that large (it then maps no smaller block of its own and trims its heap
// only when twice that is free). Work that takes and frees blocks of several MB over and over (the
// PDF writer compresses every page through buffers of about 10 MB) otherwise gives the heap's top
// back and takes it again every time. No setting of the allocator changes.
inline void keepBlocksInHeap(std::size_t bytes) {
#if defined(__GLIBC__)
    void* block = std::malloc(bytes);
    asm volatile("" : : "r"(block) : "memory"); // the block is really taken
    std::free(block);
#else
    (void)bytes;
#endif
}

} // namespace kvr
