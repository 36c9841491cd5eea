// window_runner.cpp - setting up the windowed run and handing it to the window backend.
#include "window_runner.h"

#include <cstdlib>
#include <memory>
#include <ostream>
#include <string_view>

#include "content/scene_library.h"
#include "engine/engine.h"
#include "platform/physics/install_physics.h"
#include "platform/window/run_windowed.h"
#include "run_trace.h"
#include "service_setup.h"

namespace runner {

// Decides from the environment whether a window can be opened, and runs the game in one by
// building the services, engine, scene library and physics in turn before handing them to the
// window backend.
bool displayAvailable() {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  // A variable that is set but empty counts as no display. The offscreen driver needs none, so it
  // is accepted by itself.
  return (x11 && *x11) || (wayland && *wayland) || (driver && std::string_view(driver) == "offscreen");
}

int runWindowed(const Options& options, std::ostream& errors) {
  if (!openRunTrace(options.trace, errors)) return 2;
  RunServices services;
  eng::Engine engine;
  if (!services.setUpCommon(engine, options, errors)) return endRun(2);
  // Shared between the scene builder and the clip callback below, which holds its own reference so
  // that the library outlives each use.
  auto library = std::make_shared<content::SceneLibrary>(options.scenesDir);
  engine.setSceneBuilder(content::makeSceneBuilder(library));
  // Held in a local declared after the engine, so physics is torn down before the engine is.
  std::unique_ptr<platform::PhysicsInstallation> physics = platform::installPhysics(engine);

  platform::WindowOptions window;
  window.width = options.screenWidth;
  window.height = options.screenHeight;
  window.startScene = options.scene;
  if (options.offline) window.networkOverride = false;
  window.currentClips = [library]() -> const content::ClipTable* { return &library->clips(); };
  window.adNetwork = services.ads();
  // Negative counts become 0 here instead of wrapping to a huge unsigned number.
  window.maxFrames = options.frames > 0 ? static_cast<uint64_t>(options.frames) : 0;
  if (!options.screenshot.empty()) {
    window.screenshotPath = options.screenshot;
    window.screenshotFrame = static_cast<uint64_t>(options.screenshotFrame);
    // Without --frames the run is for the picture: it ends once the picture is taken.
    if (options.frames < 0) window.maxFrames = window.screenshotFrame;
  }
  return endRun(platform::runWindowed(engine, services.table(), window));
}

}  // namespace runner
