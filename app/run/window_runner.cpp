// window_runner.cpp - setting up the windowed run and handing it to the window backend.
#include "run/window_runner.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>
#include <ostream>
#include <string_view>

#include "autopilot/autopilot.h"
#include "content/scene_library.h"
#include "engine/engine.h"
#include "game/level_picture.h"
#include "game/progress_keys.h"
#include "platform/window/run_windowed.h"
#include "run/level_autopilot.h"
#include "run/level_pictures.h"
#include "run/page_bridge.h"
#include "run/run_script.h"
#include "run/run_trace.h"
#include "run/service_setup.h"
#include "script/script.h"
#include "script/script_player.h"

namespace runner {
namespace {
constexpr char kLevelScene[] = "GamePlay";  // where the career levels are played
}  // namespace

bool displayAvailable() {
#ifdef __EMSCRIPTEN__
  return true;  // the page's canvas
#else
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  return (x11 && *x11) || (wayland && *wayland) || (driver && std::string_view(driver) == "offscreen");
#endif
}

int runWindowed(const Options& options, std::ostream& errors) {
  if (!openRunTrace(options.trace, errors)) return 2;
  Script script;
  if (!readRunScript(options, errors, script)) return endRun(2);
  RunServices services;
  eng::Engine engine;
  Options run = options;
  if (run.autopilotLevel > 0) run.prefs = ":memory:";  // a fresh profile; the player's is not touched
  if (!services.setUpCommon(engine, run, errors)) return endRun(2);
  const RunWorld world = installScenesAndPhysics(engine, options.scenesDir);
  PageBridge page(engine, *services.store());
  std::unique_ptr<LevelAutopilot> levelPilot;
  if (options.autopilotLevel > 0) {
    services.store()->SetInt(frame::kSelectedLevel, options.autopilotLevel - 1);
    levelPilot = std::make_unique<LevelAutopilot>(engine, options.autopilotLevel);
  }

  platform::WindowOptions window;
  window.width = options.screenWidth;
  window.height = options.screenHeight;
  window.sceneScale = options.sceneScale;
  window.startScene = options.autopilotLevel > 0 ? std::string(kLevelScene) : options.scene;
  if (options.offline) window.networkOverride = false;
  window.afterPresent = [&page](const platform::WindowOptions::FrameFigures& f) {
    page.framePresented(f.sceneScale, f.drawCalls, f.triangles);
  };
  window.currentClips = [scenes = world.scenes]() -> const content::ClipTable* { return &scenes->clips(); };
  window.adNetwork = services.ads();
  window.maxFrames = options.frames > 0 ? static_cast<uint64_t>(options.frames) : 0;
  if (!options.screenshot.empty()) {
    window.screenshotPath = options.screenshot;
    window.screenshotFrame = static_cast<uint64_t>(options.screenshotFrame);
    // Without --frames the run is for the picture: it ends once the picture is taken.
    if (options.frames < 0) window.maxFrames = window.screenshotFrame;
  }
  if (options.startTimes) {
    window.startStep = [](const char* step) {
      const double now = std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
      std::printf("start-up %s %.6f\n", step, now);
      std::fflush(stdout);
    };
  }
  std::unique_ptr<Autopilot> autopilot;
  if (!options.script.empty()) {
    // The script's own fixed step, as headless; the window shows every frame it runs.
    autopilot = makeAutopilot();
    window.fixedStep = options.dt;
    window.scripted = [&](const platform::ScriptedFrames& frames) {
      ScriptPlayer player(engine, options.dt, frames.step, autopilot.get());
      player.setScreenshot(frames.screenshot);
      return static_cast<int>(player.play(script));
    };
  }
  // The level grids show each world's picture, made by this window's renderer and kept beside
  // the progress (a run in memory keeps them in memory).
  installLevelPictures(options.scenesDir, levelPictureFolderFor(options.prefs));
  const int status = platform::runWindowed(engine, services.table(), window);
  frame::setLevelPictureSource({});
  return endRun(status);
}

}  // namespace runner
