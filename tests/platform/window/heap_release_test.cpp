// Freed memory going back to the system: large blocks past the fixed threshold are the system's
// again as soon as they are freed, however many came before, and a trim hands back the free
// pages of a heap whose small blocks were let go.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/window/heap_release.h"

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)  // the sanitizer has its own allocator
#include <malloc.h>
#include <unistd.h>

#include <fstream>

namespace {

// Resident bytes of this process.
size_t residentBytes() {
  std::ifstream statm("/proc/self/statm");
  size_t pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

TEST(HeapRelease, LargeBlocksStayOffTheHeapAfterOthersAreFreed) {
  platform::keepLargeBlocksOffTheHeap();
  constexpr size_t kBlock = 4u << 20;
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    // glibc's own threshold would rise past kBlock after the first free, putting the next
    // such block on the heap, where it stays resident when freed.
    const size_t before = mallinfo2().hblkhd;
    auto block = std::make_unique<char[]>(kBlock);
    block[0] = 1;
    EXPECT_GE(mallinfo2().hblkhd, before + kBlock) << "taken from the system";
    block.reset();
    EXPECT_LT(mallinfo2().hblkhd, before + kBlock) << "and given straight back";
  }
}

TEST(HeapRelease, ATrimHandsBackTheFreePagesOfTheHeap) {
  // 48 MB in small blocks, all freed but the last, which pins the heap's top so it cannot
  // simply shrink: only a trim returns the pages under it.
  std::vector<std::unique_ptr<char[]>> blocks(48 * 1024);
  for (auto& b : blocks) {
    b = std::make_unique<char[]>(1000);
    std::fill_n(b.get(), 1000, 'x');
  }
  for (size_t i = 0; i + 1 < blocks.size(); ++i) blocks[i].reset();
  const size_t before = residentBytes();
  platform::returnFreedHeapToSystem();
  const size_t after = residentBytes();
  EXPECT_LT(after + (24u << 20), before) << "before " << before << " after " << after;
}

}  // namespace

#endif  // glibc
