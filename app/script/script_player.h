// script_player.h - runs a checked script against the running game, between frames.
//
// Commands that act (press, slide, pref, network, ads, load...) run at once between two
// frames; `key` and `click` are queued and seen by the next frame; `wait`, `frames` and `await`
// advance frames through the runner's step function. Every command writes a "cmd" trace line;
// every check writes an "expect" line with its result, and a failed one also prints
// "file:line: ..." with what was seen on standard error.
//
// Outcomes: a failed check or a command that could not be carried out (no active vehicle for
// `enter`, no autopilot for `drive auto`, a `dump` of nothing, a `shot`
// that cannot be written) marks the run failed and the
// script goes on, so one run reports every failure. A scene that fails to load, or an entry no
// player could make (zone_entry.h), stops the script at once with status 2.
// `press`, `slide` and `click` touch nothing while a rewarded video plays, as in the window
// (pointer_reach.h); the trace says "pressIgnored" (or slideIgnored, clickIgnored) and why. Once the game has asked to quit, no further frames run: waits do nothing
// and awaits judge the state as it is, so checks after a quit still count.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "script/script.h"
#include "script/zone_entry.h"

namespace eng {
class Engine;
class GameObject;
}  // namespace eng

namespace runner {

class Autopilot;

enum class RunStatus { Ok = 0, Failed = 1, Broken = 2 };

class ScriptPlayer {
 public:
  // `step` runs one frame and returns false when the run cannot go on (a scene failed to
  // load); `dt` is the wall-clock length of one frame, for converting seconds to frames.
  ScriptPlayer(eng::Engine& engine, double dt, std::function<bool()> step, Autopilot* autopilot);

  // Where `shot` gets its picture: the window's, or the headless capture. Without one, `shot`
  // fails as a command that cannot be carried out.
  using Screenshot = std::function<bool(const std::string& path, std::string& error)>;
  void setScreenshot(Screenshot screenshot) { screenshot_ = std::move(screenshot); }

  // Plays every command in order. Ok, Failed (some check or command failed) or Broken (stopped
  // by a scene error).
  RunStatus play(const Script& script);

  // Frames needed for `seconds` of wall-clock time: ceil(seconds / dt), forgiving rounding
  // noise so that 1.0 s at 1/60 s is 60 frames, not 61.
  static int64_t framesFor(double seconds, double dt);

 private:
  void run(const Command& cmd);
  bool advance(int64_t frames);
  template <class Holds>
  bool advanceUntil(int64_t maxFrames, Holds holds);

  void press(const Command& cmd);
  void slide(const Command& cmd);
  void click(const Command& cmd);
  void enter(const Command& cmd);
  void enterTag(const Command& cmd);
  void deliverEntry(const Command& cmd, eng::GameObject& zone);
  void network(const Command& cmd);
  void adsRewarded(const Command& cmd);
  void adsInterstitial(const Command& cmd);
  void pref(const Command& cmd);
  void drive(const Command& cmd);
  void dump(const Command& cmd);
  void shot(const Command& cmd);
  void expectActive(const Command& cmd);
  void awaitActive(const Command& cmd);
  void awaitScene(const Command& cmd);
  void expectPref(const Command& cmd);
  void expectAbsent(const Command& cmd);
  void expectText(const Command& cmd);

  // Writes the "expect" trace line; on failure marks the run and prints file:line.
  void report(const Command& cmd, bool ok, const std::string& seen);
  // A command that could not be done: traced as "commandFailed", printed, run marked failed.
  void commandFailed(const Command& cmd, const std::string& why);

  eng::Engine& engine_;
  double dt_;
  std::function<bool()> step_;
  Autopilot* autopilot_;
  Screenshot screenshot_;
  const Script* script_ = nullptr;
  bool failed_ = false;
  bool broken_ = false;
  ZoneEntries entries_;
};

}  // namespace runner
