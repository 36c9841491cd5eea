// headless_runner.cpp - the headless run from start-up to exit status.
#include "run/headless_runner.h"

#include <memory>
#include <ostream>
#include <vector>

#include "autopilot/autopilot.h"
#include "engine/engine.h"
#include "platform/render/screen_capture.h"
#include "platform/services.h"
#include "run/run_script.h"
#include "run/run_trace.h"
#include "script/script.h"
#include "script/script_player.h"
#include "run/service_setup.h"

namespace runner {

// Runs one headless game from trace opening to exit status, and after the trace is open every
// return passes through endRun with its status. Once the start scene is loaded, control goes
// either to a ScriptPlayer, which advances frames through the shared step callback, or to a plain
// loop calling the same callback. The declaration order of the locals matters, since they are
// destroyed in reverse.
int runHeadless(const Options& options, std::ostream& errors) {
  if (!openRunTrace(options.trace, errors)) return 2;

  Script script;
  if (!readRunScript(options, errors, script)) return endRun(2);

  // The services outlive the engine: scene teardown may still reach the store or the device.
  // Physics goes before the engine, as its installation requires.
  RunServices services;
  eng::Engine engine;
  if (!services.setUpHeadless(engine, options, errors)) return endRun(2);
  const RunWorld world = installScenesAndPhysics(engine, options.scenesDir);

  std::string error;
  if (!engine.loadSceneNow(options.scene, &error)) {
    errors << error << "\n";
    errors << "offroad: cannot start: scene \"" << options.scene << "\" in " << options.scenesDir
           << " cannot be loaded\n";
    return endRun(2);
  }

  const double dt = options.dt;
  // Load errors are looked at after each frame, because a scene change asked for during play can
  // fail long after the start scene loaded; false tells the caller to stop.
  auto step = [&]() -> bool {
    engine.step(dt);
    if (engine.loadError().empty()) return true;
    errors << engine.loadError() << "\n";
    errors << "offroad: a scene load failed at frame " << engine.frame() << "; the run stops\n";
    return false;
  };

  if (!options.script.empty()) {
    std::unique_ptr<Autopilot> autopilot = makeAutopilot();
    ScriptPlayer player(engine, dt, step, autopilot.get());
    player.setScreenshot([&engine](const std::string& path, std::string& why) {
      platform::Renderer* renderer = platform::services().renderer;
      if (!renderer) {
        why = "this run has no renderer";
        return false;
      }
      return platform::captureScreenCamera(engine, *renderer, path, why);
    });
    return endRun(static_cast<int>(player.play(script)));
  }
  // Negative means the default limit and 0 means no limit; with 3, n takes 0, 1 and 2. A quit
  // asked for in one frame is noticed before the next is stepped.
  const int64_t limit = options.frames < 0 ? kDefaultFrameLimit : options.frames;
  for (int64_t n = 0; limit == 0 || n < limit; ++n) {
    if (engine.quitRequested()) break;
    if (!step()) return endRun(2);
  }
  return endRun(0);
}

}  // namespace runner
