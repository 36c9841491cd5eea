// heap_release.cpp - glibc's mallopt and malloc_trim; nothing elsewhere.
#include "platform/window/heap_release.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace platform {

void keepLargeBlocksOffTheHeap(size_t bytes) {
#if defined(__GLIBC__)
  mallopt(M_MMAP_THRESHOLD, static_cast<int>(bytes));
  // The rasteriser's, the sound's and the material makers' threads share two arenas: each
  // arena keeps freed pages of its own, and one a thread held half a megabyte idle.
  mallopt(M_ARENA_MAX, 2);
#else
  (void)bytes;
#endif
}

void returnFreedHeapToSystem() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

}  // namespace platform
