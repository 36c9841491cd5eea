// window_runner.cpp - setting up the windowed run and handing it to the window backend.
#include "run/window_runner.h"

#include <cstdlib>
#include <memory>
#include <vector>
#include <ostream>
#include <string_view>

#include "autopilot/autopilot.h"
#include "content/scene_library.h"
#include "engine/engine.h"
#include "platform/window/run_windowed.h"
#include "game/level_picture.h"
#include "run/level_pictures.h"
#include "run/run_script.h"
#include "run/run_trace.h"
#include "run/service_setup.h"
#include "script/script.h"
#include "script/script_player.h"

namespace runner {

bool displayAvailable() {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  return (x11 && *x11) || (wayland && *wayland) || (driver && std::string_view(driver) == "offscreen");
}

int runWindowed(const Options& options, std::ostream& errors) {
  if (!openRunTrace(options.trace, errors)) return 2;
  Script script;
  if (!readRunScript(options, errors, script)) return endRun(2);
  RunServices services;
  eng::Engine engine;
  if (!services.setUpCommon(engine, options, errors)) return endRun(2);
  const RunWorld world = installScenesAndPhysics(engine, options.scenesDir);

  platform::WindowOptions window;
  window.width = options.screenWidth;
  window.height = options.screenHeight;
  window.sceneScale = options.sceneScale;
  window.startScene = options.scene;
  if (options.offline) window.networkOverride = false;
  window.currentClips = [scenes = world.scenes]() -> const content::ClipTable* { return &scenes->clips(); };
  window.adNetwork = services.ads();
  window.maxFrames = options.frames > 0 ? static_cast<uint64_t>(options.frames) : 0;
  if (!options.screenshot.empty()) {
    window.screenshotPath = options.screenshot;
    window.screenshotFrame = static_cast<uint64_t>(options.screenshotFrame);
    // Without --frames the run is for the picture: it ends once the picture is taken.
    if (options.frames < 0) window.maxFrames = window.screenshotFrame;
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
