// heap_release.h - handing freed memory back to the system, so a windowed game's resident size
// follows what it holds rather than the high-water mark of a scene's load.
//
// glibc keeps freed blocks for reuse: large buffers made and dropped while a scene loads (its
// materials, terrain, meshes on their way to the GPU) stay resident after their last use. On
// other C libraries (the browser's) both calls do nothing.
#pragma once
#include <cstddef>

namespace platform {

// --- Policy ---------------------------------------------------------------------------------------
// Blocks of `bytes` and more come from the system and go back to it when freed. glibc's own
// threshold grows with each large block freed, after which such blocks stay on the heap; a
// fixed one never grows. Smaller blocks stay on the heap, and so does up to kKeptHeapTop of
// free space at its top: what a frame makes and drops again (the GL driver's vertex buffers,
// a few hundred kilobytes a draw) is reused, not mapped, faulted in and unmapped every draw;
// the trim after a load hands it back. Threads share two arenas. Call once, early (before the
// window and GL are up, before other threads start).
inline constexpr size_t kLargeBlockBytes = 1024 * 1024;
inline constexpr size_t kKeptHeapTop = 2 * 1024 * 1024;
void keepLargeBlocksOffTheHeap(size_t bytes = kLargeBlockBytes);

// --- After a load -----------------------------------------------------------------------------------
// Returns the heap's free pages to the system (every arena's, not only its top). A few
// milliseconds: for after a scene's first frames, never every frame.
void returnFreedHeapToSystem();

}  // namespace platform
