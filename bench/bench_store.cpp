// bench_store.cpp - how long a progress write holds up the main thread on the SQLite store.
//
// 10,000 SetInt/SetFloat writes over the game's handful of keys, each timed on its own; the
// counters give the median, the 99th percentile and the worst write in milliseconds.
// Goal: p99 <= 0.1 ms and worst <= 1 ms.
//   BM_SqliteStoreWrites       back to back (about 0.2 s: the WAL only grows)
//   BM_SqliteStoreWritesPaced  200 us apart (about 2.5 s), so the background checkpoints, once
//                              a second, run among the writes
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/log.h"
#include "platform/store/sqlite/sqlite_store.h"

namespace {

constexpr int kWrites = 10000;

const char* const kKeys[] = {"Coins",          "SelectedIndex",  "SelectedLevel",  "UnlockedLevels",
                             "UnlockedTruck1", "UnlockedTruck2", "UnlockedTruck3", "One",
                             "feast",          "control type",   "Mode",           "selectedFlag"};
constexpr int kKeyCount = sizeof kKeys / sizeof kKeys[0];

std::string makeTempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "offroad-bench-store-XXXXXX").string();
  if (!mkdtemp(pattern.data())) return {};
  return pattern;
}

double percentile(const std::vector<double>& sorted, double p) {
  const size_t i = static_cast<size_t>(p * static_cast<double>(sorted.size() - 1) + 0.5);
  return sorted[std::min(i, sorted.size() - 1)];
}

void runWrites(benchmark::State& state, std::chrono::microseconds pause) {
  eng::setWarningsQuiet(true);
  std::vector<double> ms;
  ms.reserve(kWrites);
  for (auto _ : state) {
    const std::string dir = makeTempDir();
    if (dir.empty()) {
      state.SkipWithError("cannot make a temp folder");
      return;
    }
    {
      std::string notice;
      auto store = platform::SqliteStore::open(dir + "/prefs.db", &notice);
      if (!store) {
        state.SkipWithError(notice.c_str());
        return;
      }
      for (int i = 0; i < kWrites; ++i) {
        const std::string key = i % 2 ? kKeys[i % kKeyCount] : "musicVol";
        const auto begin = std::chrono::steady_clock::now();
        if (i % 2) {
          store->SetInt(key, i);
        } else {
          store->SetFloat(key, static_cast<float>(i % 100) / 100.0f);
        }
        const auto end = std::chrono::steady_clock::now();
        ms.push_back(std::chrono::duration<double, std::milli>(end - begin).count());
        if (pause.count() > 0) std::this_thread::sleep_for(pause);
      }
      state.PauseTiming();
    }  // closing runs the last checkpoint; not part of any write
    std::filesystem::remove_all(dir);
    state.ResumeTiming();
  }
  std::sort(ms.begin(), ms.end());
  const double p50 = percentile(ms, 0.50);
  const double p99 = percentile(ms, 0.99);
  const double worst = ms.back();
  state.counters["p50_ms"] = p50;
  state.counters["p99_ms"] = p99;
  state.counters["max_ms"] = worst;
  state.counters["writes"] = static_cast<double>(ms.size());
  std::printf("store writes%s: %zu, p50 %.4f ms, p99 %.4f ms, max %.4f ms\n", pause.count() > 0 ? " (paced)" : "",
              ms.size(), p50, p99, worst);
}

void BM_SqliteStoreWrites(benchmark::State& state) { runWrites(state, std::chrono::microseconds(0)); }
void BM_SqliteStoreWritesPaced(benchmark::State& state) { runWrites(state, std::chrono::microseconds(200)); }

}  // namespace

BENCHMARK(BM_SqliteStoreWrites)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SqliteStoreWritesPaced)->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
