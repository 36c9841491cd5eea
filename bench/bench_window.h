// bench_window.h - what the windowed benchmarks share: a hidden window on this machine's GL
// (off screen unless SDL_VIDEODRIVER chooses a driver) and the real GamePlay scene (level 1,
// the first jeep) with its services. A header, not a .cpp: every bench/*.cpp is a program.
#pragma once
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "content/scene_library.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "platform/ads/test_ad_network.h"
#include "platform/analytics/analytics_service.h"
#include "platform/device/headless_device.h"
#include "platform/input/input.h"
#include "platform/services.h"
#include "platform/store/memory_store.h"
#include "platform/window/sdl/sdl_window.h"

namespace bench {

// The value a share `p` (0..1) of `v` lies at or below, nearest rank; 0 for none.
inline double percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5))];
}

class NoAnalytics : public platform::AnalyticsService {
 public:
  void logEvent(const std::string&) override {}
};

// A hidden window, logs and warnings quiet; none, and the benchmark skipped saying why, when
// this machine cannot open one.
inline std::unique_ptr<platform::WindowBackend> openHiddenWindow(benchmark::State& state) {
  eng::setWarningsQuiet(true);
  eng::setLogEnabled(false);
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  platform::WindowOptions options;
  options.hidden = true;
  std::string why;
  auto window = platform::WindowBackend::open(options, why);
  if (!window) state.SkipWithError(("no window: " + why).c_str());
  return window;
}

// The GamePlay scene from the game's own scene folder, a level (0 the first) with the first
// jeep, one frame stepped.
struct GamePlayWorld {
  eng::Engine engine;
  platform::MemoryStore store;
  platform::TestAdNetwork ads;
  NoAnalytics analytics;
  platform::HeadlessDevice device;
  platform::Input input;
  std::unique_ptr<platform::ScopedServices> scope;
  std::string error;

  bool load(platform::Renderer* renderer, int level = 0) {
    scope = std::make_unique<platform::ScopedServices>(
        platform::Services{&store, &ads, &analytics, &device, nullptr, renderer, &input});
    store.SetInt("SelectedLevel", level);
    store.SetInt("SelectedIndex", 0);
    auto library = std::make_shared<content::SceneLibrary>(std::string(OFFROAD_SOURCE_DIR) + "/scenes");
    engine.setSceneBuilder(content::makeSceneBuilder(library));
    if (!engine.loadSceneNow("GamePlay", &error)) return false;
    engine.step(1.0 / 60);
    return true;
  }
};

}  // namespace bench
