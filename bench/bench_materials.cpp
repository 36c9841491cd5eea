// The procedural materials and effects: making every material (what the first level pays
// once without a cache), reading them back from the cache file instead, and the GamePlay
// frame (level 1, 1280 x 720, this machine's GL) with the ground textured against the same
// frame in plain colours, with a full particle pool against none.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "art/material_library.h"
#include "bench_window.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/object.h"
#include "platform/render/camera.h"
#include "platform/render/gl/gl_renderer.h"
#include "platform/render/world_effects.h"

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

// Arg 0: plain ground, no particles; 1: textured ground; 2: textured ground and a full pool
// of dust in front of the camera.
void BM_GroundFrame(benchmark::State& state) {
  auto window = bench::openHiddenWindow(state);
  if (!window) return;
  platform::GlFeatureSwitches features;
  features.textures = state.range(0) > 0;
  std::string why;
  auto renderer = platform::GlRenderer::create([](int& w, int& h) { w = 1280, h = 720; }, why, features);
  if (!renderer) return state.SkipWithError(why.c_str());
  bench::GamePlayWorld world;
  if (!world.load(renderer.get())) return state.SkipWithError(world.error.c_str());
  eng::Engine& engine = world.engine;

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
  platform::Texture pixel(1, 1);
  for (auto _ : state) {
    renderer->renderScreen(engine);
    renderer->readPixels(0, 0, 1, 1, pixel, 0, 0);  // waits for the GPU to finish the frame
    window->present();
  }
  state.counters["drawCalls"] = renderer->frameStats().drawCalls;
  state.counters["particles"] = static_cast<double>(platform::worldEffects().particles.live().size());
  platform::clearWorldEffects();
}
BENCHMARK(BM_GroundFrame)->Arg(0)->Arg(1)->Arg(2)->ArgName("textured")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
