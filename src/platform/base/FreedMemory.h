#pragma once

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

} // namespace kvr
