// command_line.cpp - command line parsing with CLI11, and the checks CLI11 leaves to us.
#include "run/command_line.h"

#include <CLI/CLI.hpp>
#include <cctype>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <ostream>

#include "platform/files/file_locations.h"
#include "platform/store/sqlite/open_store.h"
#include "run/window_runner.h"
#include "script/script_commands.h"

namespace runner {
namespace {

// Turns the argument list into a checked Options, or into an exit status. CLI11 fills the flags
// and plain strings directly, while the numeric options arrive as text and are converted here, so
// that each refusal can name its option. The checks then run in order and the first failure ends
// the parse with 2; those that compare options come after the values they need are converted.
// Folder and store defaults are filled in last, where the options left them empty.
constexpr int kAutopilotLevels = 5;  // the career's levels

// Takes digits only, over the whole text: "720p" stops at the p and "+720" at the sign, so both
// fail. Five characters are enough for 16384. `out` may already be overwritten when this returns
// false, as with "0".
bool parseSide(const std::string& s, int& out) {
  if (s.empty() || s.size() > 5) return false;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && end == s.data() + s.size() && out >= 1 && out <= 16384;
}

// Why a --screenshot cannot be taken as asked, if it cannot.
std::optional<std::string> screenshotProblem(const Options& o, bool framesGiven) {
  const std::string what = "--screenshot " + o.screenshot;
  if (o.headless || !o.script.empty() || o.demo || o.check)
    return what + ": screenshots are taken of windowed runs; drop --headless, --script, --demo and --check";
  // A limit of 0 means none, so it passes; a limit equal to the screenshot frame passes too, since
  // the picture is taken after that frame.
  if (framesGiven && o.frames > 0 && o.frames < o.screenshotFrame)
    return what + ": the run ends after frame " + std::to_string(o.frames) + ", before the screenshot frame " +
           std::to_string(o.screenshotFrame);
  const std::filesystem::path path(o.screenshot);
  std::string ext = path.extension().string();
  // Lower-cased so that "shot.PNG" is accepted; the unsigned char cast is needed because tolower
  // is undefined for negative values.
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (ext != ".png") return what + ": the screenshot is a PNG; name a file ending in .png";
  std::error_code ec;
  // A bare file name has an empty parent path, which stands for the current folder.
  const std::filesystem::path folder = path.parent_path().empty() ? "." : path.parent_path();
  // With an error code passed, a failed lookup reads as "not a directory" instead of throwing.
  if (!std::filesystem::is_directory(folder, ec)) return what + ": no such folder " + folder.string();
  if (std::filesystem::is_directory(path, ec)) return what + ": that is a folder";
  if (!displayAvailable())
    return what + ": there is no display to draw in ($DISPLAY and $WAYLAND_DISPLAY are unset); run under a " +
           "display server such as Xvfb, or draw without one with SDL_VIDEODRIVER=offscreen";
  return std::nullopt;
}

}  // namespace

// Splits at the first x, so "1280x720x2" leaves "720x2" as the height and fails. Both sides are
// parsed into locals first: a bad text leaves width and height as they were.
bool parseScreenSize(const std::string& text, int& width, int& height) {
  const size_t x = text.find('x');
  if (x == std::string::npos) return false;
  int w = 0, h = 0;
  if (!parseSide(text.substr(0, x), w) || !parseSide(text.substr(x + 1), h)) return false;
  width = w;
  height = h;
  return true;
}

std::optional<int> parseCommandLine(int argc, const char* const* argv, Options& out, std::ostream& info,
                                    std::ostream& errors) {
  CLI::App app("Off-road driving game. Without --headless it opens a window when a display is available.",
               "offroad");
  // Read as text and converted after the parse; an empty string means the option was not given and
  // the default in `out` stands.
  std::string screen, dt, frames, screenshotFrame, scale, autopilotLevel;
  app.add_flag("--headless", out.headless, "run without a window, with a fixed frame step");
  app.add_option("--scene", out.scene, "scene to start in (default MainMenu)");
  app.add_option("--scenes", out.scenesDir, "folder of scene files (default: the game's scenes)");
  // The option is kept so that its count can later tell an empty name that was given from no name
  // at all.
  CLI::Option* prefs = app.add_option("--prefs", out.prefs, "progress store file, or :memory: for none (default: the user's data folder)");
  app.add_option("--script", out.script, "script to play: in a window when there is a display (real renderer), else headless; both at the fixed --dt step");
  app.add_option("--trace", out.trace, "write the trace to FILE, or - for standard output");
  app.add_option("--dt", dt, "headless and scripted runs: wall-clock seconds a frame (default 1/60); an unscripted window follows real time");
  app.add_option("--screen", screen, "screen size WxH (default 1280x720)");
  app.add_option("--scale", scale,
                 "windowed: draw the 3D view at this share of the window's size, 0.25 to 1 (default: chosen "
                 "from the frame times)");
  app.add_option("--frames", frames,
                 "stop after N frames; 0 for no limit (default: none in a window; headless without a script, 600)");
  app.add_flag("--offline", out.offline, "pretend there is no network");
  app.add_flag("--check", out.check, "check every scene file in the scenes folder and exit");
  app.add_flag("--demo", out.demo,
               "headless: play the career by autopilot from a fresh in-memory store and print each level's figures");
  app.add_option("--autopilot-level", autopilotLevel,
                 "windowed: drive career level N (1-5) by autopilot from a fresh in-memory store, skipping the menus");
  app.add_option("--screenshot", out.screenshot,
                 "windowed: save a PNG of the window to FILE; the run ends there unless --frames is given");
  app.add_option("--screenshot-frame", screenshotFrame,
                 "the frame after which --screenshot is taken (default " + std::to_string(kDefaultScreenshotFrame) +
                     ")");
  app.add_flag("--start-times", out.startTimes,
               "windowed: print when each start-up step ends (window, scene, first-frame, probe) as \"start-up STEP "
               "SECONDS\", on the steady clock");
  app.footer("Script commands (one a line, # starts a comment):\n" + scriptCommandHelp());
  app.set_version_flag("--version", std::string("offroad ") + OFFROAD_VERSION);

  try {
    // CLI11 reports help and version by throwing as well. Both types derive from ParseError, so
    // their handlers must come before it, or --help would end with status 2.
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    info << app.help();
    return 0;
  } catch (const CLI::CallForVersion& e) {
    info << e.what() << "\n";
    return 0;
  } catch (const CLI::ParseError& e) {
    errors << "offroad: " << e.what() << "\nRun offroad --help for the options.\n";
    return 2;
  }

  auto bad = [&](const std::string& message) {
    errors << "offroad: " << message << "\n";
    return std::optional<int>(2);
  };
  if (!dt.empty()) {
    char* end = nullptr;
    out.dt = std::strtod(dt.c_str(), &end);
    // Refuses text with no number at its start, anything left after the number, and the "inf" and
    // "nan" that strtod accepts.
    if (end == dt.c_str() || *end != '\0' || !std::isfinite(out.dt) || out.dt <= 0)
      return bad("--dt " + dt + ": expected a positive number of seconds, such as 0.0166667");
  }
  if (!screen.empty() && !parseScreenSize(screen, out.screenWidth, out.screenHeight))
    return bad("--screen " + screen + ": expected WIDTHxHEIGHT with sides from 1 to 16384, such as 1280x720");
  if (!scale.empty()) {
    char* end = nullptr;
    const double s = std::strtod(scale.c_str(), &end);
    // The lower bound also keeps out 0, which in Options means that the scale is chosen from the
    // frame times.
    if (end == scale.c_str() || *end != '\0' || !std::isfinite(s) || s < 0.25 || s > 1)
      return bad("--scale " + scale + ": expected a share of the window from 0.25 to 1, such as 0.5");
    out.sceneScale = static_cast<float>(s);
  }
  if (!frames.empty()) {
    // A minus sign does parse, so "-1" is caught by the range test; it must not get through,
    // because -1 in Options marks a limit that was not given.
    auto [end, ec] = std::from_chars(frames.data(), frames.data() + frames.size(), out.frames);
    if (ec != std::errc() || end != frames.data() + frames.size() || out.frames < 0)
      return bad("--frames " + frames + ": expected a whole number of 0 or more");
  }
  if (!screenshotFrame.empty()) {
    auto [end, ec] = std::from_chars(screenshotFrame.data(), screenshotFrame.data() + screenshotFrame.size(),
                                     out.screenshotFrame);
    if (ec != std::errc() || end != screenshotFrame.data() + screenshotFrame.size() || out.screenshotFrame < 1)
      return bad("--screenshot-frame " + screenshotFrame + ": expected a whole number of 1 or more");
    if (out.screenshot.empty()) return bad("--screenshot-frame needs --screenshot FILE");
  }
  if (!out.screenshot.empty()) {
    // Must follow the conversion of --frames and --screenshot-frame, whose numbers it compares.
    if (auto problem = screenshotProblem(out, !frames.empty())) return bad(*problem);
  }
  if (!autopilotLevel.empty()) {
    // parseSide refuses 0 and anything that is not a number, but allows up to 16384; the second
    // test narrows that to the career, so 6 parses and is then refused.
    if (!parseSide(autopilotLevel, out.autopilotLevel) || out.autopilotLevel > kAutopilotLevels)
      return bad("--autopilot-level " + bounded(autopilotLevel) + ": expected a career level from 1 to " +
                 std::to_string(kAutopilotLevels));
    if (out.headless || out.demo || out.check || !out.script.empty())
      return bad("--autopilot-level drives in a window; drop --headless, --demo, --check and --script");
  }
  if (out.demo && !out.script.empty()) return bad("--demo cannot be combined with --script: the demo drives by itself");
  if (out.demo && !frames.empty()) return bad("--demo cannot be combined with --frames: the demo ends with the career");
  if (!frames.empty() && !out.script.empty())
    return bad("--frames cannot be combined with --script: the script decides how long the run lasts");
  // Options starts with a scene name, so an empty one was passed that way.
  if (out.scene.empty()) return bad("--scene: the scene name is empty");
  // Filled in before the folder test, so the default folder is checked just like a given one.
  if (out.scenesDir.empty()) out.scenesDir = platform::scenesFolder();
  std::error_code ec;
  if (!std::filesystem::is_directory(out.scenesDir, ec)) return bad("--scenes " + out.scenesDir + ": no such folder");
  // Pipes and /dev/null are scripts too; only what is missing or a folder is refused here.
  if (!out.script.empty()) {
    // Looked up once, and both tests below use that same result; a missing path comes back as a
    // "not found" status rather than an exception.
    const auto status = std::filesystem::status(out.script, ec);
    if (!std::filesystem::exists(status)) return bad("--script " + bounded(out.script) + ": no such file");
    if (std::filesystem::is_directory(status)) return bad("--script " + bounded(out.script) + ": that is a folder");
  }
  // An empty name must not quietly mean the player's own store.
  if (prefs->count() > 0 && out.prefs.empty())
    return bad("--prefs: the store file name is empty (name a file, or :memory: for none)");
  // An empty name that was given has been refused above, so empty here means that --prefs was
  // absent.
  if (out.prefs.empty()) out.prefs = platform::defaultStorePath();
  return std::nullopt;
}

}  // namespace runner
