// The windowed frame's own costs on whatever GL this machine has (llvmpipe here): drawing the
// real GamePlay scene (each level, 1280 x 720, from its start or from a camera high above the
// map's corner, at a scenery distance, its 3D view at full or half scale, with or without sun
// shadows) with its UI, finished on the GPU, with its draw calls and triangles; the intervals
// between frames of the real windowed run (its frame tick
// and pacing) on the idle main menu and while the autopilot drives level 1; laying out its UI
// with every panel open (the worst case: all of it at once); the 3D view's stretch alone. Draws off screen (SDL_VIDEODRIVER=offscreen) unless a driver is
// chosen.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <glm/gtc/quaternion.hpp>
#include <sstream>
#include <thread>
#include <memory>
#include <string>
#include <vector>

#include "bench_window.h"
#include "frame_trace.h"
#include "windowed_game.h"
#include "content/clip_table.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/object.h"
#include "platform/physics/terrain_collider.h"
#include "platform/render/camera.h"
#include "platform/render/camera_view.h"
#include "platform/render/graphics_quality.h"
#include "platform/render/png_file.h"
#include "platform/render/gl/gl_api.h"
#include "platform/render/gl/gl_render_target.h"
#include "platform/render/renderer.h"
#include "platform/services.h"
#include "world/terrain_map.h"
#include "platform/ui/ui_layout.h"
#include "platform/window/run_windowed.h"
#include "platform/window/sdl/sdl_window.h"
#include "run/command_line.h"
#include "run/level_autopilot.h"
#include "run/service_setup.h"

namespace {

using bench::GamePlayWorld;

// The screen camera moved 220 m above a corner of the level's ground, looking across to the far
// one: every chunk and most scenery in view, as a cut-scene's wide shot.
void lookFromAbove(eng::Engine& engine) {
  const platform::TerrainCollider* ground = nullptr;
  engine.forEachObject([&](eng::GameObject& o) {
    if (auto* t = o.getComponent<platform::TerrainCollider>(); t && t->map() && o.activeInHierarchy()) ground = t;
  });
  platform::Camera* camera = platform::screenCamera(engine);
  if (!ground || !camera) return;
  const glm::mat4 toWorld = ground->object().worldMatrix();
  const float w = ground->map()->width(), d = ground->map()->depth();
  const glm::vec3 from = glm::vec3(toWorld * glm::vec4(-0.05f * w, 220.0f, -0.05f * d, 1.0f));
  const glm::vec3 to = glm::vec3(toWorld * glm::vec4(0.6f * w, 0.0f, 0.6f * d, 1.0f));
  camera->object().setPosition(from);
  camera->object().setRotation(glm::quatLookAtLH(glm::normalize(to - from), glm::vec3(0, 1, 0)));
}

// Args: level (0 the first), scenery distance in metres, 1 for the camera high above.
// OFFROAD_BENCH_SHOTS names a folder for a picture of each case's last frame.
void BM_DrawGamePlayFrame(benchmark::State& state) {
  auto window = bench::openHiddenWindow(state);
  if (!window) return;
  GamePlayWorld world;
  if (!world.load(&window->renderer(), static_cast<int>(state.range(0)))) return state.SkipWithError(world.error.c_str());
  window->pinSceneScale(static_cast<float>(state.range(3)) / 100.0f);
  platform::Texture pixel(1, 1);
  platform::Renderer& renderer = window->renderer();
  renderer.setSceneryDistance(static_cast<float>(state.range(1)));
  renderer.setShadowsEnabled(state.range(4) != 0);
  renderer.setLowDetail(state.range(5) != 0);
  if (state.range(2) != 0) lookFromAbove(world.engine);
  for (auto _ : state) {
    window->drawFrame(world.engine, {}, 1.0f / 60);
    renderer.setActiveTarget(nullptr);
    renderer.readPixels(0, 0, 1, 1, pixel, 0, 0);  // waits for the GPU to finish the frame
    window->present();
  }
  if (const char* dir = std::getenv("OFFROAD_BENCH_SHOTS")) {
    platform::Texture shot(1280, 720);
    renderer.readPixels(0, 0, 1280, 720, shot, 0, 0);
    std::string error;
    platform::writePng(std::string(dir) + "/level" + std::to_string(state.range(0)) + "-scenery" +
                           std::to_string(state.range(1)) + (state.range(2) ? "-above" : "") +
                           (state.range(5) ? "-low" : "") + ".png",
                       shot, error);
  }
  state.counters["drawCalls"] = window->frameStats().drawCalls;
  state.counters["triangles"] = static_cast<double>(window->frameStats().triangles);
  state.counters["scale"] = window->sceneScale();
  state.SetLabel(window->describe());
}
// Args: the level; the scenery distance in metres; 1 for the camera high above the map's corner;
// the 3D view's scale in percent (stretched over the window, the UI full size); 1 with the sun's
// shadow map, 0 without (the difference is the shadow pass and the lit shaders' lookups); 1 for
// the low detail shaders (renderer.h setLowDetail). The CPU column is the whole process's, the
// software rasteriser's threads included: on a busy machine a steadier figure of the work a
// frame takes than its time. The last rows are the weakest tier as the
// probe picks it on a software rasteriser: half scale, 150 m of scenery, no shadows, low detail.
BENCHMARK(BM_DrawGamePlayFrame)
    ->ArgsProduct({{0, 1, 2, 3, 4}, {1000}, {0, 1}, {100}, {1}, {0}})
    ->Args({0, 300, 0, 100, 1, 0})
    ->Args({0, 150, 0, 100, 1, 0})
    ->Args({0, 1000, 0, 50, 1, 0})
    ->Args({0, 1000, 0, 100, 0, 0})
    ->Args({0, 1000, 0, 50, 0, 0})
    ->Args({0, 1000, 0, 100, 0, 1})
    ->Args({0, 1000, 0, 50, 0, 1})
    ->ArgsProduct({{0, 1, 2, 3, 4}, {150}, {0}, {50}, {0}, {1}})
    ->ArgNames({"level", "scenery", "above", "scale_pct", "shadows", "low"})
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

// The 3D view's stretch alone: a half-size view over a 1280 x 720 window, filtered (0) or pixel
// for 2 x 2 block (1, the low-detail tier's), finished on the GPU. Process CPU: the
// rasteriser's threads included.
void BM_StretchView(benchmark::State& state) {
  auto window = bench::openHiddenWindow(state);
  if (!window) return;
  platform::GlSceneTarget target;
  target.setScale(0.5f);
  int w = 0, h = 0;
  const unsigned fbo = target.begin(1280, 720, w, h);
  if (!fbo) return state.SkipWithError("no off-screen target");
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glClearColor(0.3f, 0.5f, 0.2f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  unsigned char pixel[4];
  for (auto _ : state) {
    target.begin(1280, 720, w, h);
    target.finish(1280, 720, state.range(0) != 0);
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);  // waits for the GPU
  }
}
BENCHMARK(BM_StretchView)->Arg(0)->Arg(1)->ArgName("doubled")->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

using bench::percentile;
using bench::WindowedGame;

// The real windowed run for `frames` frames of `scene`: its frame tick, pacing and presents.
// Args: driving (the level driven by the autopilot once it has pressed the engine start, as
// --autopilot-level does; 0 the idle main menu), the level, and the tier: 0 what this machine's quality probe picks, 1 full quality
// (shadows, all particles and scenery, normal detail; the scale still falls to 0.5 at most).
// Counters: the frame interval's median and p99 over the measured frames (`frames`), the 3D scale it settles at (the mean over
// the last 100 frames) and the last frame's draw calls and triangles. OFFROAD_FRAME_TRACE names
// a folder for a table of every frame's figures (frame_trace.h).
void BM_WindowFrameIntervals(benchmark::State& state) {
  eng::setWarningsQuiet(true);
  eng::setLogEnabled(false);
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  const bool driving = state.range(0) != 0;
  const int level = static_cast<int>(state.range(1));
  const bool full = state.range(2) != 0;
  // Driving: the frames after the autopilot has pressed the engine start and driven a second
  // (the camera settles behind the moving car); the menu: from its second second on.
  constexpr uint64_t kSettleFrames = 60, kMeasuredFrames = 240;
  // A level's intro runs its own game time before the start button shows (over a minute on
  // the fourth); a start that takes longer than this fails the case.
  constexpr uint64_t kMostFrames = 12000;
  std::vector<double> intervals;
  std::vector<platform::WindowOptions::FrameFigures> figures;
  bench::FrameTrace trace;
  const char* traceFolder = std::getenv("OFFROAD_FRAME_TRACE");
  const bool tracing = traceFolder != nullptr;
  uint64_t firstMeasured = kSettleFrames + 1;  // the first frame whose interval counts
  int status = 0;
  for (auto _ : state) {
    WindowedGame game;
    if (!game.setUp(level)) return state.SkipWithError(game.error.c_str());
    if (full)
      platform::writeGraphicsQuality(*game.services.table().store, platform::GraphicsQuality{true, 1.0f, 1000.0f, 0.5f, false});
    platform::WindowOptions window = game.windowOptions(driving ? "GamePlay" : "MainMenu");
    window.maxFrames = driving ? kMostFrames : kSettleFrames + kMeasuredFrames;
    window.frameIntervals = &intervals;
    window.afterPresent = [&](const platform::WindowOptions::FrameFigures& f) {
      figures.push_back(f);
      if (tracing) trace.add(f);
    };
    // As a player drives: the engine start pressed once it takes a press, then the route.
    std::unique_ptr<runner::LevelAutopilot> pilot;
    if (driving) pilot = std::make_unique<runner::LevelAutopilot>(game.engine, level + 1);
    window.afterStep = [&](uint64_t frame) {
      if (!pilot) return;
      if (pilot->stage() != runner::LevelAutopilot::Stage::Driving) {
        firstMeasured = frame + kSettleFrames + 1;
        return;
      }
      if (frame + 1 >= firstMeasured + kMeasuredFrames) game.engine.quit();
    };
    status = game.run(window);
    if (pilot && pilot->stage() != runner::LevelAutopilot::Stage::Driving)
      return state.SkipWithError("the autopilot did not drive the level");
  }
  if (status != 0) return state.SkipWithError("the windowed run failed");
  if (tracing)
    trace.write(std::string(traceFolder) + "/frames-driving" + std::to_string(state.range(0)) + "-level" +
                    std::to_string(level) + "-full" + std::to_string(state.range(2)) + ".csv",
                intervals);
  // What comes before loads, starts and settles the scene: not the cadence. intervals[i] and
  // figures[i] are frame i + 1's.
  const auto keepFrom = [&](auto& v) {
    v.erase(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(std::min<size_t>(v.size(), firstMeasured - 1)));
  };
  keepFrom(intervals);
  keepFrom(figures);
  if (intervals.size() + 1 < kMeasuredFrames) return state.SkipWithError("the run ended before its measured frames");
  state.counters["median_ms"] = percentile(intervals, 0.5) * 1e3;
  state.counters["p99_ms"] = percentile(intervals, 0.99) * 1e3;
  state.counters["min_ms"] = percentile(intervals, 0.0) * 1e3;
  state.counters["max_ms"] = percentile(intervals, 1.0) * 1e3;
  state.counters["frames"] = static_cast<double>(intervals.size());
  state.counters["cores"] = std::thread::hardware_concurrency();
  if (figures.size() > 100) {
    double scale = 0;
    for (size_t i = figures.size() - 100; i < figures.size(); ++i) scale += figures[i].sceneScale;
    state.counters["scale"] = scale / 100;
    state.counters["drawCalls"] = figures.back().drawCalls;
    state.counters["triangles"] = static_cast<double>(figures.back().triangles);
  }
}
BENCHMARK(BM_WindowFrameIntervals)
    ->Args({0, 0, 0})
    ->ArgsProduct({{1}, {0, 1, 2, 3, 4}, {0, 1}})
    ->ArgNames({"driving", "level", "full"})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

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

}  // namespace

BENCHMARK_MAIN();
