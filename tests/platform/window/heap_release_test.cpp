// Freed memory going back to the system: large blocks past the fixed threshold are the system's
// again as soon as they are freed, however many came before, a frame's mid-size blocks are
// reused from the heap, and a trim hands back the free pages of a heap whose small blocks were
// let go; many threads share two arenas.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/window/heap_release.h"

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)  // the sanitizer has its own allocator
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <barrier>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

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

// Pages this process has faulted in so far.
long pageFaults() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt + usage.ru_majflt;
}

// A frame's own blocks (the GL driver makes and frees one of about 200 KB for each segment of
// a large draw) are reused from the heap: neither mapped and unmapped, nor the heap's top given
// back and taken again each time, which cost the main menu's frame a thousand page faults.
TEST(HeapRelease, AFramesMidSizeBlocksAreReusedFromTheHeap) {
  platform::keepLargeBlocksOffTheHeap();
  for (const size_t bytes : {size_t{150} << 10, size_t{200} << 10, size_t{900} << 10}) {
    SCOPED_TRACE(bytes);
    const size_t mapped = mallinfo2().hblkhd;
    auto draw = [&] {
      auto block = std::make_unique<char[]>(bytes);
      std::fill_n(block.get(), bytes, 'v');
      EXPECT_EQ(mallinfo2().hblkhd, mapped) << "not a mapping of its own";
    };
    draw();
    const long before = pageFaults();
    for (int i = 0; i < 20; ++i) draw();
    const long pages = static_cast<long>(bytes / static_cast<size_t>(sysconf(_SC_PAGESIZE)));
    EXPECT_LT(pageFaults() - before, pages) << "each block found its pages still there";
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

// Arenas glibc has made so far (the main one included), from malloc_info's report.
int arenaCount() {
  char* text = nullptr;
  size_t size = 0;
  FILE* f = open_memstream(&text, &size);
  if (!f) return -1;
  malloc_info(0, f);
  std::fclose(f);
  const std::string report(text, size);
  std::free(text);
  int n = 0;
  for (size_t at = report.find("<heap nr="); at != std::string::npos; at = report.find("<heap nr=", at + 1)) ++n;
  return n;
}

TEST(HeapRelease, ManyThreadsShareTwoArenas) {
  platform::keepLargeBlocksOffTheHeap();
  // Eight threads allocating at once: without the limit each would get an arena of its own.
  constexpr int kThreads = 8;
  std::barrier together(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&together] {
      together.arrive_and_wait();
      auto block = std::make_unique<char[]>(2000);
      block[0] = 1;
      together.arrive_and_wait();
    });
  for (std::thread& t : threads) t.join();
  EXPECT_LE(arenaCount(), 2);
}

}  // namespace

#endif  // glibc
