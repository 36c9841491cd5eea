// The software rasteriser's workers, each put on a core of its own: found by name, placed in
// order on the process's allowed cores, and left alone when they outnumber the cores or when
// spare cores are left over.
#include <gtest/gtest.h>

#if defined(__linux__)
#include <pthread.h>
#include <sched.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/window/driver_threads.h"

namespace {

// Threads named as the driver names its workers, each waiting until told to end.
class NamedWorkers {
 public:
  NamedWorkers(const std::vector<std::string>& names) {
    for (const std::string& name : names) {
      threads_.emplace_back([this] {
        while (!stop_) std::this_thread::yield();
      });
      pthread_setname_np(threads_.back().native_handle(), name.c_str());
    }
  }
  ~NamedWorkers() {
    stop_ = true;
    for (std::thread& t : threads_) t.join();
  }
  // The cores thread `i` may run on.
  std::vector<int> coresOf(size_t i) {
    cpu_set_t set;
    CPU_ZERO(&set);
    pthread_getaffinity_np(threads_[i].native_handle(), sizeof set, &set);
    std::vector<int> cores;
    for (int c = 0; c < CPU_SETSIZE; ++c)
      if (CPU_ISSET(c, &set)) cores.push_back(c);
    return cores;
  }

 private:
  std::atomic<bool> stop_{false};
  std::vector<std::thread> threads_;
};

// The process's allowed cores, narrowed to `count` for the test's length (and back after).
class AllowedCores {
 public:
  explicit AllowedCores(int count) {
    sched_getaffinity(0, sizeof saved_, &saved_);
    cpu_set_t narrowed;
    CPU_ZERO(&narrowed);
    for (int c = 0; c < CPU_SETSIZE && static_cast<int>(cores.size()) < count; ++c)
      if (CPU_ISSET(c, &saved_)) {
        CPU_SET(c, &narrowed);
        cores.push_back(c);
      }
    sched_setaffinity(0, sizeof narrowed, &narrowed);
  }
  ~AllowedCores() { sched_setaffinity(0, sizeof saved_, &saved_); }
  std::vector<int> cores;

 private:
  cpu_set_t saved_;
};

TEST(DriverThreads, EachRasteriserGetsACoreOfItsOwnAndOtherThreadsKeepAll) {
  AllowedCores allowed(2);
  if (allowed.cores.size() < 2) GTEST_SKIP() << "needs two cores";
  // Made after the narrowing, so every thread starts with both cores.
  NamedWorkers workers({"llvmpipe-1", "audio", "llvmpipe-0"});
  EXPECT_EQ(platform::spreadRasteriserThreads(), 2);
  EXPECT_EQ(workers.coresOf(2), std::vector<int>{allowed.cores[0]}) << "worker 0 on the first core";
  EXPECT_EQ(workers.coresOf(0), std::vector<int>{allowed.cores[1]}) << "worker 1 on the second";
  EXPECT_EQ(workers.coresOf(1), allowed.cores) << "a thread of another name keeps every core";
}

TEST(DriverThreads, NothingIsPlacedWithoutWorkersWithTooFewCoresOrWithSpareOnes) {
  {
    AllowedCores allowed(2);
    NamedWorkers none({"audio", "llvmpip"});
    EXPECT_EQ(platform::spreadRasteriserThreads(), 0);
  }
  {
    AllowedCores allowed(1);
    NamedWorkers workers({"llvmpipe-0", "llvmpipe-1"});
    EXPECT_EQ(platform::spreadRasteriserThreads(), 0);
    EXPECT_EQ(workers.coresOf(0), allowed.cores) << "left to the scheduler";
  }
  AllowedCores allowed(4);
  if (allowed.cores.size() < 4) GTEST_SKIP() << "needs four cores";
  NamedWorkers workers({"llvmpipe-0", "llvmpipe-1"});
  EXPECT_EQ(platform::spreadRasteriserThreads(), 0);
  EXPECT_EQ(workers.coresOf(1), allowed.cores) << "spare cores: left to the scheduler";
}

TEST(DriverThreads, OneCoreMoreThanWorkersStillGivesEachItsOwn) {
  AllowedCores allowed(3);
  if (allowed.cores.size() < 3) GTEST_SKIP() << "needs three cores";
  NamedWorkers workers({"llvmpipe-0", "llvmpipe-1"});
  EXPECT_EQ(platform::spreadRasteriserThreads(), 2);
  EXPECT_EQ(workers.coresOf(0), std::vector<int>{allowed.cores[0]});
  EXPECT_EQ(workers.coresOf(1), std::vector<int>{allowed.cores[1]});
}

}  // namespace
#endif
