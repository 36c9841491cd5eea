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
#include "run/run_script.h"
#include "run/run_trace.h"
#include "run/service_setup.h"
#include "script/script.h"
#include "script/script_player.h"

namespace runner {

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
  if (!services.setUpCommon(engine, options, errors)) return endRun(2);
  const RunWorld world = installScenesAndPhysics(engine, options.scenesDir);

  platform::WindowOptions window;
  window.width = options.screenWidth;
  window.height = options.screenHeight;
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
  return endRun(platform::runWindowed(engine, services.table(), window));
}

}  // namespace runner
