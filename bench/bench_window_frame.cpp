// The windowed frame's own costs on whatever GL this machine has (llvmpipe here): drawing the
// real GamePlay scene (level 1, 1280 x 720) with its UI, finished on the GPU; laying out its UI
// with every panel open (the worst case: all of it at once); and making the clips a scene
// declares. Draws off screen (SDL_VIDEODRIVER=offscreen) unless a driver is
// chosen.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "content/clip_table.h"
#include "content/scene_library.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/object.h"
#include "platform/ads/test_ad_network.h"
#include "platform/analytics/analytics_service.h"
#include "platform/audio/clip_synth.h"
#include "platform/device/headless_device.h"
#include "platform/input/input.h"
#include "platform/render/renderer.h"
#include "platform/services.h"
#include "platform/store/memory_store.h"
#include "platform/ui/ui_layout.h"
#include "platform/window/sdl/sdl_window.h"

namespace {

class NoAnalytics : public platform::AnalyticsService {
 public:
  void logEvent(const std::string&) override {}
};

// The GamePlay scene from the game's own scene folder, level 1 with the first jeep.
struct GamePlayWorld {
  eng::Engine engine;
  platform::MemoryStore store;
  platform::TestAdNetwork ads;
  NoAnalytics analytics;
  platform::HeadlessDevice device;
  platform::Input input;
  std::unique_ptr<platform::ScopedServices> scope;
  std::string error;

  bool load(platform::Renderer* renderer) {
    scope = std::make_unique<platform::ScopedServices>(
        platform::Services{&store, &ads, &analytics, &device, nullptr, renderer, &input});
    store.SetInt("SelectedLevel", 0);
    store.SetInt("SelectedIndex", 0);
    auto library = std::make_shared<content::SceneLibrary>(std::string(OFFROAD_SOURCE_DIR) + "/scenes");
    engine.setSceneBuilder(content::makeSceneBuilder(library));
    if (!engine.loadSceneNow("GamePlay", &error)) return false;
    engine.step(1.0 / 60);
    return true;
  }
};

void BM_DrawGamePlayFrame(benchmark::State& state) {
  eng::setWarningsQuiet(true);
  eng::setLogEnabled(false);
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  platform::WindowOptions options;
  options.hidden = true;
  std::string why;
  auto window = platform::WindowBackend::open(options, why);
  if (!window) return state.SkipWithError(("no window: " + why).c_str());
  GamePlayWorld world;
  if (!world.load(&window->renderer())) return state.SkipWithError(world.error.c_str());
  platform::Texture pixel(1, 1);
  platform::Renderer& renderer = window->renderer();
  for (auto _ : state) {
    window->drawFrame(world.engine, {}, 1.0f / 60);
    renderer.setActiveTarget(nullptr);
    renderer.readPixels(0, 0, 1, 1, pixel, 0, 0);  // waits for the GPU to finish the frame
    window->present();
  }
  state.SetLabel(window->describe());
}
BENCHMARK(BM_DrawGamePlayFrame)->Unit(benchmark::kMillisecond);

void BM_LayOutGamePlayUi(benchmark::State& state) {
  eng::setWarningsQuiet(true);
  eng::setLogEnabled(false);
  platform::NullRenderer renderer(1280, 720);
  GamePlayWorld world;
  if (!world.load(&renderer)) return state.SkipWithError(world.error.c_str());
  if (eng::GameObject* canvas = world.engine.find("Canvas")) {
    std::vector<eng::GameObject*> all;
    world.engine.forEachObject([&](eng::GameObject& o) { all.push_back(&o); });
    for (eng::GameObject* o : all)
      for (eng::GameObject* p = o; p; p = p->parent())
        if (p == canvas) o->setActive(true);
  }
  size_t boxes = 0;
  for (auto _ : state) {
    platform::UiLayout layout = platform::UiLayout::compute(world.engine, 1280, 720);
    boxes = layout.boxes().size();
    benchmark::DoNotOptimize(layout);
  }
  state.counters["boxes"] = static_cast<double>(boxes);
}
BENCHMARK(BM_LayOutGamePlayUi)->Unit(benchmark::kMicrosecond);

void BM_SynthesiseClip(benchmark::State& state) {
  content::ClipSpec spec;
  spec.name = "music";
  spec.tone = 220;
  spec.seconds = static_cast<float>(state.range(0));
  const bool loop = state.range(1) != 0;
  for (auto _ : state) benchmark::DoNotOptimize(platform::synthesizeClip(spec, loop, 44100, 2));
}
// A two-second one-shot (synthesised whole) and an eight-second loop (one segment).
BENCHMARK(BM_SynthesiseClip)->Args({2, 0})->Args({8, 1})->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
