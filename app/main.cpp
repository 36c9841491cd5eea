// main.cpp - the `offroad` program: picks the check, the windowed or the headless run.
#include <iostream>

#include "platform/files/sdl/sdl_file_locator.h"
#include "run/command_line.h"
#include "run/demo.h"
#include "run/headless_runner.h"
#include "run/scene_check.h"
#include "run/window_runner.h"

int main(int argc, char** argv) {
  // Before the command line: its defaults name the game's scenes and the player's store.
  platform::SdlFileLocator files;
  platform::installFileLocator(&files);
  runner::Options options;
  if (auto status = runner::parseCommandLine(argc, argv, options, std::cout, std::cerr)) return *status;
  if (options.check) return runner::checkScenes(options.scenesDir, std::cout, std::cerr);
  if (options.demo) return runner::runDemo(options, std::cout, std::cerr);
  // Scripts run in the window too (at their fixed step) when there is a display.
  if (!options.headless) {
    if (runner::displayAvailable()) return runner::runWindowed(options, std::cerr);
    if (options.script.empty())
      std::cerr << "offroad: no display ($DISPLAY and $WAYLAND_DISPLAY are unset); running headless\n";
  }
  return runner::runHeadless(options, std::cerr);
}
