// The procedural materials and effects: making every material (what the first level pays
// once without a cache), reading them back from the cache file instead, and the GamePlay
// frame (level 1, 1280 x 720, this machine's GL) with the ground textured against the same
// frame in plain colours, with a full particle pool against none, in falling rain, and with the
// sun's shadow map of each size against none; choosing the shadow casters on the CPU; and the
// CPU's share of the rain: the streak sprites gathered and sorted each camera.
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
#include "platform/render/atmosphere.h"
#include "platform/render/camera.h"
#include "platform/render/camera_view.h"
#include "platform/render/gl/gl_renderer.h"
#include "platform/render/shadow_casters.h"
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

// look 0: plain ground, no particles; 1: textured ground; 2: textured ground and a full pool
// of dust in front of the camera; 3: textured ground in falling rain. shadowSize: the sun's
// shadow map, texels a side (0: none).
void drawGroundFrames(benchmark::State& state, int look, int shadowSize) {
  auto window = bench::openHiddenWindow(state);
  if (!window) return;
  platform::GlFeatureSwitches features;
  features.textures = look > 0;
  features.shadows = shadowSize > 0;
  features.shadowMapSize = shadowSize;
  std::string why;
  auto renderer = platform::GlRenderer::create([](int& w, int& h) { w = 1280, h = 720; }, why, features);
  if (!renderer) return state.SkipWithError(why.c_str());
  bench::GamePlayWorld world;
  if (!world.load(renderer.get())) return state.SkipWithError(world.error.c_str());
  eng::Engine& engine = world.engine;

  platform::clearWorldEffects();
  if (look == 2) {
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
  if (look == 3) platform::setWorldAtmosphere(platform::overcastRainAtmosphere());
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
// Without shadows, as the ground's own cost.
void BM_GroundFrame(benchmark::State& state) { drawGroundFrames(state, static_cast<int>(state.range(0)), 0); }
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

// The textured ground with the sun's shadow map of 0 (none), 1024 (GL ES) or 2048 (desktop)
// texels a side: the shadow pass and the lit shaders' lookups.
void BM_ShadowMapFrame(benchmark::State& state) { drawGroundFrames(state, 1, static_cast<int>(state.range(0))); }
BENCHMARK(BM_ShadowMapFrame)->Arg(0)->Arg(1024)->Arg(2048)->ArgName("mapSize")->Unit(benchmark::kMillisecond);

// Choosing the shadow casters of the GamePlay frame (level 1, sunny) from its gathered list:
// the CPU side of the shadow pass, without GL.
void BM_GatherShadowCasters(benchmark::State& state) {
  eng::setWarningsQuiet(true);
  eng::setLogEnabled(false);
  platform::NullRenderer renderer(1280, 720);
  bench::GamePlayWorld world;
  if (!world.load(&renderer)) return state.SkipWithError(world.error.c_str());
  eng::Engine& engine = world.engine;
  platform::Camera* camera = platform::screenCamera(engine);
  if (!camera) return state.SkipWithError("no camera");
  platform::setWorldAtmosphere(platform::sunnyDayAtmosphere());
  platform::RenderList list = platform::gatherRenderList(engine, *camera, 1280, 720);
  size_t opaque = 0, casters = 0;
  for (auto _ : state) {
    list.pass(platform::RenderPass::ShadowDepth).clear();
    platform::gatherShadowCasters(list);
    benchmark::DoNotOptimize(list.pass(platform::RenderPass::ShadowDepth).data());
  }
  for (const auto& b : list.pass(platform::RenderPass::Opaque)) opaque += b.instances.size();
  for (const auto& b : list.pass(platform::RenderPass::ShadowDepth)) casters += b.instances.size();
  state.counters["opaqueInstances"] = static_cast<double>(opaque);
  state.counters["casters"] = static_cast<double>(casters);
  platform::clearWorldAtmosphere();
}
BENCHMARK(BM_GatherShadowCasters)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
