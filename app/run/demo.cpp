// demo.cpp - the career demo: set-up, then level by level start, drive, complete, next.
#include "run/demo.h"

#include <chrono>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "autopilot/controller_fields.h"
#include "run/demo_report.h"
#include "engine/engine.h"
#include "engine/refs.h"
#include "game/progress_keys.h"
#include "platform/store/pref_store.h"
#include "platform/ui/ui_elements.h"
#include "autopilot/route_autopilot.h"
#include "run/run_trace.h"
#include "run/service_setup.h"
#include "script/targets.h"

namespace runner {
namespace {

using Clock = std::chrono::steady_clock;

constexpr char kController[] = "GamePlay";
constexpr char kScene[] = "GamePlay";

double secondsSince(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

// A level's trigger zones as they were when its engine started.
struct ZoneSnapshot {
  struct Zone {
    eng::ObjRef object;
    std::string tag;
  };
  std::vector<Zone> zones;

  // The zones of the active level root: the children of its "Zones" object.
  static ZoneSnapshot take(const eng::Component& gamePlay) {
    ZoneSnapshot s;
    for (size_t i = 0, n = fieldLength(gamePlay, "Levels"); i < n; ++i) {
      eng::GameObject* root = fieldObject(gamePlay, "Levels", static_cast<int>(i));
      if (!root || !root->activeInHierarchy()) continue;
      if (eng::GameObject* zones = root->findChild("Zones"))
        for (eng::GameObject* z : zones->children()) s.zones.push_back({z, z->tag()});
      break;
    }
    return s;
  }
  // Passed: its tag has been used up, or its sequence put it away (coins, endings).
  int passed() const {
    int n = 0;
    for (const Zone& z : zones) {
      const eng::GameObject* o = z.object.get();
      if (!o || !o->activeSelf() || o->tag() != z.tag) ++n;
    }
    return n;
  }
};

class CareerDemo {
 public:
  CareerDemo(eng::Engine& engine, double dt, std::ostream& out, std::ostream& errors)
      : engine_(engine), dt_(dt), out_(out), errors_(errors) {
    subscription_ = engine_.subscribeSceneLoaded([this](const std::string&, eng::LoadMode) {
      levelGameStart_ = engine_.time();
      levelWallStart_ = Clock::now();
    });
  }
  ~CareerDemo() { engine_.unsubscribeSceneLoaded(subscription_); }

  // Plays every level; the result holds the levels completed.
  int play(CareerResult& result) {
    const Clock::time_point began = Clock::now();
    int status = 0;
    for (int n = 1; n <= kCareerLevels; ++n) {
      LevelResult level;
      status = playLevel(n, level);
      if (status != 0) break;
      result.levels.push_back(level);
      out_ << progressLine(level) << std::endl;
      if (n < kCareerLevels && !pressNext()) {
        status = 1;
        break;
      }
    }
    result.levelCount = kCareerLevels;
    result.coins = platform::prefs().GetInt(frame::kCoins);
    result.gameSeconds = engine_.time();
    result.wallSeconds = secondsSince(began);
    return broken_ ? 2 : status;
  }

 private:
  // Frames until `holds`, or until the level has had its time; false (reported) when it did not
  // hold, or a frame failed.
  bool stepUntil(const std::string& waitingFor, const std::function<bool()>& holds) {
    while (!holds()) {
      if (engine_.time() - levelGameStart_ > kDemoLevelLimitSeconds) {
        errors_ << "offroad: demo: " << waitingFor << " did not happen within " << kDemoLevelLimitSeconds
                << " s of game time\n";
        return false;
      }
      engine_.step(dt_);
      if (!engine_.loadError().empty()) {
        errors_ << engine_.loadError() << "\n";
        errors_ << "offroad: demo: a scene load failed at frame " << engine_.frame() << "; the demo stops\n";
        broken_ = true;
        return false;
      }
    }
    return true;
  }

  // Kept by handle between frames: looking it up walks every object, which cost the career
  // a sixth of its time when done each frame. A controller that went with its scene no longer
  // resolves and is looked up afresh.
  eng::Component* controller() const {
    eng::Component* gp = eng::resolveComponent(controller_);
    if (!gp) {
      gp = engine_.findComponent(kController);
      controller_ = gp ? gp->handle() : eng::Handle{};
    }
    // During the frame that applies a reload the old controller may still be found.
    return gp && !engine_.loadPending() ? gp : nullptr;
  }

  platform::Button* engineStartButton() const {
    eng::Component* gp = controller();
    eng::GameObject* o = gp ? fieldObject(*gp, "enginestartBtn") : nullptr;
    platform::Button* b = o ? o->getComponent<platform::Button>() : nullptr;
    return b && b->pressable() ? b : nullptr;
  }

  bool completePanelShown() const {
    eng::Component* gp = controller();
    eng::GameObject* panel = gp ? fieldObject(*gp, "CompletePanel") : nullptr;
    return panel && panel->activeInHierarchy();
  }

  int playLevel(int n, LevelResult& result) {
    const std::string name = "level " + std::to_string(n);
    if (!stepUntil("the engine start of " + name, [&] { return engineStartButton() != nullptr; })) return 1;
    eng::Component* gp = controller();
    result.level = fieldInt(*gp, "LevelNo").value_or(n);
    if (result.level != n) {
      errors_ << "offroad: demo: expected level " << n << ", the level screen shows " << result.level << "\n";
      return 1;
    }
    const ZoneSnapshot zones = ZoneSnapshot::take(*gp);
    engineStartButton()->press();
    std::string why;
    if (!pilot_.engage(engine_, why)) {
      errors_ << "offroad: demo: " << name << ": the autopilot cannot drive: " << why << "\n";
      return 1;
    }
    if (!stepUntil("the completion of " + name, [&] { return completePanelShown(); })) return 1;
    result.zones = static_cast<int>(zones.zones.size());
    result.zonesPassed = zones.passed();
    result.coins = platform::prefs().GetInt(frame::kCoins);
    result.gameSeconds = engine_.time() - levelGameStart_;
    result.wallSeconds = secondsSince(levelWallStart_);
    return 0;
  }

  bool pressNext() {
    Target next;
    std::string why;
    parseTarget("GamePlay.NextBtn", true, next, why);
    platform::Button* b = findBoundButton(engine_, next, why);
    if (!b || !b->press()) {
      errors_ << "offroad: demo: the completion panel's Next cannot be pressed: " << why << "\n";
      return false;
    }
    return true;
  }

  eng::Engine& engine_;
  mutable eng::Handle controller_;  // the level controller last found
  double dt_;
  std::ostream& out_;
  std::ostream& errors_;
  RouteAutopilot pilot_;
  int subscription_ = 0;
  bool broken_ = false;  // a scene failed to load: a content fault, not a driving one
  double levelGameStart_ = 0.0;
  Clock::time_point levelWallStart_ = Clock::now();
};

}  // namespace

int runDemo(const Options& options, std::ostream& out, std::ostream& errors) {
  if (!openRunTrace(options.trace, errors)) return 2;
  Options fresh = options;
  fresh.prefs = ":memory:";  // the demo never touches a player's progress

  RunServices services;
  eng::Engine engine;
  if (!services.setUpHeadless(engine, fresh, errors)) return endRun(2);
  const RunWorld world = installScenesAndPhysics(engine, fresh.scenesDir);
  services.store()->SetInt(frame::kSelectedLevel, 0);

  CareerResult result;
  int status = 0;
  {
    CareerDemo demo(engine, fresh.dt, out, errors);
    std::string error;
    if (!engine.loadSceneNow(kScene, &error)) {
      errors << error << "\n";
      errors << "offroad: demo: scene \"" << kScene << "\" in " << fresh.scenesDir << " cannot be loaded\n";
      return endRun(2);
    }
    status = demo.play(result);
  }
  out << summaryLine(result) << std::endl;
  return endRun(status);
}

}  // namespace runner
