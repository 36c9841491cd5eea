// driver_threads.cpp - finding the rasteriser threads in /proc and setting their affinity (Linux).
#include "platform/window/driver_threads.h"

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <dirent.h>
#include <sched.h>
#include <sys/types.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>
#endif

namespace platform {

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
namespace {

constexpr char kRasteriserPrefix[] = "llvmpipe-";

// (worker number, thread id) of every rasteriser thread of this process.
std::vector<std::pair<int, pid_t>> rasteriserThreads() {
  std::vector<std::pair<int, pid_t>> found;
  DIR* tasks = opendir("/proc/self/task");
  if (!tasks) return found;
  while (const dirent* e = readdir(tasks)) {
    if (e->d_name[0] == '.') continue;
    FILE* f = std::fopen(("/proc/self/task/" + std::string(e->d_name) + "/comm").c_str(), "r");
    if (!f) continue;
    char name[64] = {};
    const bool read = std::fgets(name, sizeof name, f) != nullptr;
    std::fclose(f);
    if (!read || std::strncmp(name, kRasteriserPrefix, sizeof kRasteriserPrefix - 1) != 0) continue;
    found.emplace_back(std::atoi(name + sizeof kRasteriserPrefix - 1), static_cast<pid_t>(std::atol(e->d_name)));
  }
  closedir(tasks);
  std::sort(found.begin(), found.end());
  return found;
}

}  // namespace

int spreadRasteriserThreads() {
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return 0;
  std::vector<int> cores;
  for (int c = 0; c < CPU_SETSIZE; ++c)
    if (CPU_ISSET(c, &allowed)) cores.push_back(c);
  const std::vector<std::pair<int, pid_t>> threads = rasteriserThreads();
  // More cores than the workers and the game's thread can fill: a worker woken finds an idle
  // one, and fixing it to one of the first cores would only crowd them.
  if (threads.empty() || threads.size() > cores.size() || cores.size() > threads.size() + 1) return 0;
  int placed = 0;
  for (size_t i = 0; i < threads.size(); ++i) {
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(cores[i], &one);
    if (sched_setaffinity(threads[i].second, sizeof one, &one) == 0) ++placed;
  }
  return placed;
}
#else
int spreadRasteriserThreads() { return 0; }
#endif

}  // namespace platform
