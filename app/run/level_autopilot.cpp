// level_autopilot.cpp - start, drive, notice the end: once a frame, in the input phase.
#include "run/level_autopilot.h"

#include <cstdio>
#include <string>

#include "autopilot/controller_fields.h"
#include "autopilot/route_autopilot.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "platform/ui/ui_elements.h"

namespace runner {
namespace {

// Takes one level from its start button to its completion panel with a small state machine that
// the engine advances once a frame. WaitingForStart leads to Driving, or to Failed when the pilot
// cannot engage, and Driving leads to Complete; the last two are final. The controller, button and
// panel are looked up afresh each frame, so no scene pointer is kept across a load.
constexpr char kLevelControllerName[] = "GamePlay";

}  // namespace

// The registered callback captures `this`, so the destructor has to remove it by the id kept here,
// and the engine must outlive this object.
LevelAutopilot::LevelAutopilot(eng::Engine& engine, int level, std::function<void(double)> onComplete)
    : engine_(engine), level_(level), onComplete_(std::move(onComplete)), pilot_(std::make_unique<RouteAutopilot>()) {
  system_ = engine_.addSystem(eng::Phase::Input, [this] { frame(); });
}

LevelAutopilot::~LevelAutopilot() { engine_.removeSystem(system_); }

void LevelAutopilot::frame() {
  if (stage_ == Stage::Complete || stage_ == Stage::Failed || engine_.loadPending()) return;
  eng::Component* gp = engine_.findComponent(kLevelControllerName);
  if (!gp) return;
  if (stage_ == Stage::WaitingForStart) {
    eng::GameObject* o = fieldObject(*gp, "enginestartBtn");
    platform::Button* start = o ? o->getComponent<platform::Button>() : nullptr;
    if (!start || !start->pressable()) return;
    start->press();
    std::string why;
    if (!pilot_->engage(engine_, why)) {
      eng::warn("autopilot: level " + std::to_string(level_) + " cannot be driven: " + why);
      stage_ = Stage::Failed;
      return;
    }
    // The clock starts once the pilot is engaged, so waiting for the button is not counted:
    // engaged at 12.0 with the panel seen at 102.5 gives 90.5 seconds.
    startedAt_ = engine_.time();
    stage_ = Stage::Driving;
    return;
  }
  eng::GameObject* panel = fieldObject(*gp, "CompletePanel");
  if (!panel || !panel->activeInHierarchy()) return;
  // Set before the callback runs, so code there that asks stage() already sees Complete.
  stage_ = Stage::Complete;
  pilot_->disengage();
  const double seconds = engine_.time() - startedAt_;
  std::printf("autopilot: level %d complete after %.1f s of game time\n", level_, seconds);
  std::fflush(stdout);
  if (onComplete_) onComplete_(seconds);
}

}  // namespace runner
