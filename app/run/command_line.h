// command_line.h - the `offroad` command line.
//
//   offroad [--headless] [--scene NAME] [--scenes DIR] [--prefs FILE|:memory:] [--script FILE]
//           [--trace FILE|-] [--dt S] [--screen WxH] [--scale S] [--frames N] [--offline] [--check]
//           [--demo] [--autopilot-level N] [--screenshot FILE [--screenshot-frame N]] [--start-times]
//           [--help] [--version]
// Every value is checked before anything runs; a bad one is reported naming the option and
// the program exits with status 2.
#pragma once
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>

namespace runner {

// One second of play at 60 frames a second: the first scene has settled by then.
inline constexpr int64_t kDefaultScreenshotFrame = 60;

struct Options {
  bool headless = false;
  std::string scene = "MainMenu";
  std::string scenesDir;  // default: platform::scenesFolder(), the scenes the game ships with
  std::string prefs;      // default: platform::defaultStorePath()
  std::string script;
  std::string trace;      // "" off, "-" standard output
  double dt = 1.0 / 60.0;
  int screenWidth = 1280;
  int screenHeight = 720;
  float sceneScale = 0;  // windowed: the 3D view's share of the window; 0 chosen from frame times
  // Frame limit, 0 for none. -1 (not given) means none in a window, and kDefaultFrameLimit for
  // a headless run without a script so that it always ends; a script ends its own run.
  int64_t frames = -1;
  bool offline = false;
  bool check = false;
  bool demo = false;  // play the career by autopilot (demo.h); always headless
  // Windowed: career level 1-5 driven by the autopilot (level_autopilot.h) from a fresh
  // in-memory store; 0 for none.
  int autopilotLevel = 0;
  // A PNG of the window after frame `screenshotFrame` of a windowed run, which then ends
  // there unless --frames runs it on.
  std::string screenshot;
  int64_t screenshotFrame = kDefaultScreenshotFrame;
  // Windowed: each start-up step's end printed to standard output as "start-up STEP SECONDS",
  // the seconds on the steady clock (CLOCK_MONOTONIC), which a launching program shares.
  bool startTimes = false;
};

// Ten seconds of play at the default step: long enough to see a scene start and settle.
inline constexpr int64_t kDefaultFrameLimit = 600;

// Parses and checks the arguments. Returns nullopt to go on with `out` filled, or the exit
// status to end with at once: 0 after --help or --version (printed to `info`), 2 after a bad
// argument (reported to `errors`).
std::optional<int> parseCommandLine(int argc, const char* const* argv, Options& out, std::ostream& info,
                                    std::ostream& errors);

// "1280x720" -> 1280, 720. Each side 1..16384.
bool parseScreenSize(const std::string& text, int& width, int& height);

}  // namespace runner
