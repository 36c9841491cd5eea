// heap_release.cpp - glibc's mallopt and malloc_trim; nothing elsewhere.
#include "platform/window/heap_release.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace platform {

void keepLargeBlocksOffTheHeap(size_t bytes) {
#if defined(__GLIBC__)
  mallopt(M_MMAP_THRESHOLD, static_cast<int>(bytes));
  // A fixed threshold also fixes glibc's trim threshold at 128 KB: the heap's top would be
  // given back and taken again for each such block a frame frees and makes.
  mallopt(M_TRIM_THRESHOLD, static_cast<int>(kKeptHeapTop));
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
