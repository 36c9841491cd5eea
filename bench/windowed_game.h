// windowed_game.h - the game as a real windowed run sets it up, for the benchmarks that drive
// runWindowed: its services on an in-memory store, its scenes and physics from the game's scene
// folder, a level selected, and the window options every such run shares.
#pragma once
#include <sstream>
#include <string>

#include "content/clip_table.h"
#include "engine/engine.h"
#include "platform/window/run_windowed.h"
#include "run/command_line.h"
#include "run/service_setup.h"

namespace bench {

struct WindowedGame {
  runner::Options options;
  runner::RunServices services;
  eng::Engine engine;
  runner::RunWorld world;
  std::string error;

  // Sets the services and the scenes up with `level` (0 the first) selected; false, with
  // `error` saying why, when the services cannot start.
  bool setUp(int level) {
    options.prefs = ":memory:";
    options.scenesDir = std::string(OFFROAD_SOURCE_DIR) + "/scenes";
    std::ostringstream errors;
    if (!services.setUpCommon(engine, options, errors)) {
      error = errors.str();
      return false;
    }
    world = runner::installScenesAndPhysics(engine, options.scenesDir);
    services.table().store->SetInt("SelectedLevel", level);
    return true;
  }

  // A hidden window starting in `scene`, with the scene's clips and the test adverts.
  platform::WindowOptions windowOptions(const std::string& scene) const {
    platform::WindowOptions window;
    window.hidden = true;
    window.startScene = scene;
    window.currentClips = [scenes = world.scenes]() -> const content::ClipTable* { return &scenes->clips(); };
    window.adNetwork = services.ads();
    return window;
  }

  int run(const platform::WindowOptions& window) { return platform::runWindowed(engine, services.table(), window); }
};

}  // namespace bench
