// The procedural materials and effects: making every material (what the first level pays
// once without a cache), reading them back from the cache file instead, and the GamePlay
// frame (level 1, 1280 x 720, this machine's GL) with the ground textured against the same
// frame in plain colours, with a full particle pool against none, and in falling rain; and the
// CPU's share of the rain: the streak sprites gathered and sorted each camera.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "art/material_library.h"
#include "content/scene_library.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/object.h"
#include "platform/ads/test_ad_network.h"
#include "platform/analytics/analytics_service.h"
#include "platform/device/headless_device.h"
#include "platform/input/input.h"
#include "platform/render/atmosphere.h"
#include "platform/render/camera.h"
#include "platform/render/gl/gl_renderer.h"
#include "platform/render/world_effects.h"
#include "platform/services.h"
#include "platform/store/memory_store.h"
#include "platform/window/sdl/sdl_window.h"

namespace {

void BM_GenerateMaterials(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(art::generateMaterialLibrary());
}
BENCHMARK(BM_GenerateMaterials)->Unit(benchmark::kMillisecond);

void BM_ReadMaterialCache(benchmark::State& state) {
  eng::setWarningsQuiet(true);
  const std::string path =
      (std::filesystem::temp_directory_path() / ("bench-art-" + std::to_string(getpid()) + ".cache")).string();
  art::loadMaterialLibrary(path);  // writes it
  for (auto _ : state) {
    const art::MaterialLibrary library = art::loadMaterialLibrary(path);
    if (!library.fromCache) return state.SkipWithError("the cache was not read");
  }
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
  std::filesystem::remove(path);
}
BENCHMARK(BM_ReadMaterialCache)->Unit(benchmark::kMillisecond);

class NoAnalytics : public platform::AnalyticsService {
 public:
  void logEvent(const std::string&) override {}
};

// Arg 0: plain ground, no particles; 1: textured ground; 2: textured ground and a full pool
// of dust in front of the camera; 3: textured ground in falling rain.
void BM_GroundFrame(benchmark::State& state) {
  eng::setWarningsQuiet(true);
  eng::setLogEnabled(false);
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  platform::WindowOptions options;
  options.hidden = true;
  std::string why;
  auto window = platform::WindowBackend::open(options, why);
  if (!window) return state.SkipWithError(("no window: " + why).c_str());
  platform::GlFeatureSwitches features;
  features.textures = state.range(0) > 0;
  auto renderer = platform::GlRenderer::create([](int& w, int& h) { w = 1280, h = 720; }, why, features);
  if (!renderer) return state.SkipWithError(why.c_str());

  eng::Engine engine;
  platform::MemoryStore store;
  platform::TestAdNetwork ads;
  NoAnalytics analytics;
  platform::HeadlessDevice device;
  platform::Input input;
  platform::ScopedServices scope(platform::Services{&store, &ads, &analytics, &device, nullptr, renderer.get(), &input});
  store.SetInt("SelectedLevel", 0);
  auto library = std::make_shared<content::SceneLibrary>(std::string(OFFROAD_SOURCE_DIR) + "/scenes");
  engine.setSceneBuilder(content::makeSceneBuilder(library));
  if (!engine.loadSceneNow("GamePlay", &why)) return state.SkipWithError(why.c_str());
  engine.step(1.0 / 60);

  platform::clearWorldEffects();
  if (state.range(0) == 2) {
    platform::Camera* camera = nullptr;
    engine.forEachObject([&](eng::GameObject& o) {
      if (auto* c = o.getComponent<platform::Camera>(); c && !camera && o.activeInHierarchy()) camera = c;
    });
    platform::ParticleBurst dust;
    if (camera) dust.position = camera->object().position() + camera->object().forward() * 8.0f;
    dust.positionJitter = 3.0f;
    dust.size = 1.0f;
    dust.life = 1e6f;
    dust.color = {0.7f, 0.6f, 0.45f, 0.4f};
    platform::WorldEffects& e = platform::worldEffects();
    e.particles.emit(dust, static_cast<int>(e.particles.limit()));
  }
  if (state.range(0) == 3) platform::setWorldAtmosphere(platform::overcastRainAtmosphere());
  platform::Texture pixel(1, 1);
  for (auto _ : state) {
    renderer->renderScreen(engine);
    renderer->readPixels(0, 0, 1, 1, pixel, 0, 0);  // waits for the GPU to finish the frame
    window->present();
  }
  state.counters["drawCalls"] = renderer->frameStats().drawCalls;
  state.counters["particles"] = static_cast<double>(platform::worldEffects().particles.live().size());
  platform::clearWorldEffects();
  platform::clearWorldAtmosphere();
}
BENCHMARK(BM_GroundFrame)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->ArgName("textured")->Unit(benchmark::kMillisecond);

// Every drop of the rain turned into a streak around an eye and sorted with the pool's sprites.
void BM_RainSprites(benchmark::State& state) {
  platform::clearWorldEffects();
  platform::setParticleQuality(1.0f);
  const platform::Atmosphere rain = platform::overcastRainAtmosphere();
  size_t sprites = 0;
  for (auto _ : state) {
    platform::worldEffects().rain.step(1.0f / 60.0f);
    sprites = platform::worldEffectSprites(rain, glm::vec3(12.0f, 4.0f, -30.0f)).size();
    benchmark::DoNotOptimize(sprites);
  }
  state.counters["sprites"] = static_cast<double>(sprites);
}
BENCHMARK(BM_RainSprites)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
