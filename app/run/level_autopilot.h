// level_autopilot.h - one career level driven by the autopilot in a windowed run
// (--autopilot-level N; the page's ?autopilot=1&level=N), for watching it and timing frames.
//
// The runner starts such a run from a fresh in-memory store with "SelectedLevel" N-1 and the
// level scene loaded, so the menus are skipped and no player's progress is touched. Each frame,
// in the input phase, the driver waits for the engine start button to take a press, presses it
// and engages the route autopilot; when the completion panel shows it says so once on
// standard output (and to `onComplete`) and lets the level stand.
#pragma once
#include <functional>
#include <memory>


namespace eng {
class Engine;
}

namespace runner {

class RouteAutopilot;

class LevelAutopilot {
 public:
  // Hooks itself into `engine` until destroyed. `onComplete` (optional) gets the game seconds
  // from the engine start to the completion panel.
  LevelAutopilot(eng::Engine& engine, int level, std::function<void(double)> onComplete = {});
  ~LevelAutopilot();
  LevelAutopilot(const LevelAutopilot&) = delete;
  LevelAutopilot& operator=(const LevelAutopilot&) = delete;

  enum class Stage { WaitingForStart, Driving, Complete, Failed };
  Stage stage() const { return stage_; }

 private:
  void frame();

  eng::Engine& engine_;
  int level_;
  std::function<void(double)> onComplete_;
  std::unique_ptr<RouteAutopilot> pilot_;
  int system_ = 0;
  Stage stage_ = Stage::WaitingForStart;
  double startedAt_ = 0.0;
};

}  // namespace runner
