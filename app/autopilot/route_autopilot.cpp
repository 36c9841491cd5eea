// route_autopilot.cpp - finding the level's parts, and driving them frame by frame.
#include "autopilot/route_autopilot.h"

#include <algorithm>
#include <cmath>

#include "autopilot/controller_fields.h"
#include "engine/engine.h"
#include "engine/trace.h"
#include "level/waypoint_path.h"
#include "platform/ui/ui_elements.h"
#include "platform/vehicle/pedal_button.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_input.h"

namespace runner {
namespace {

constexpr float kDefaultWheelBase = 2.7f;
// Beyond this steer the vehicle is far off its line (after a respawn, say): take it slowly.
constexpr float kCalmSteer = 0.3f;

// Tries the object itself before its children, depth first, so the first match in hierarchy order
// wins.
platform::PedalButton* pedalFor(eng::GameObject& root, const std::string& axis) {
  if (auto* p = root.getComponent<platform::PedalButton>())
    if (p->axis == axis) return p;
  for (eng::GameObject* c : root.children())
    if (auto* p = pedalFor(*c, axis)) return p;
  return nullptr;
}

// Takes the mean z of the front wheels minus that of the rear wheels, in the body's own frame, so
// the vehicle's heading and slope don't matter.
float wheelBaseOf(platform::VehicleController& car) {
  const auto wheels = car.resolveWheels();
  const eng::GameObject& body = car.object();
  const glm::quat toLocal = glm::inverse(body.rotation());
  // Dereferences its wheel unchecked, so it may be called only after the loop below has ruled out
  // empty slots.
  auto z = [&](int slot) { return (toLocal * (wheels[slot]->object().position() - body.position())).z; };
  for (auto* w : wheels)
    if (!w) return kDefaultWheelBase;
  const float base = 0.5f * (z(platform::kFrontLeft) + z(platform::kFrontRight)) -
                     0.5f * (z(platform::kRearLeft) + z(platform::kRearRight));
  // Pursuit multiplies by the wheel base: a value near zero or negative would leave the steering
  // dead or reversed.
  return base > 0.1f ? base : kDefaultWheelBase;
}

}  // namespace

// The engine's input system holds a lambda that captures `this`, so it has to be removed before
// the object goes.
RouteAutopilot::~RouteAutopilot() { disengage(); }

bool RouteAutopilot::engage(eng::Engine& engine, std::string& why) {
  // Engaging again on the same engine changes nothing: progress and counters carry on, and the
  // level is not checked again.
  if (engine_ == &engine) return true;
  disengage();
  engine_ = &engine;  // findLevel looks through it
  const LevelParts level = findLevel();
  // Read here only to check that the level can be driven; tick() fills route_ itself.
  autopilot::Route route;
  std::string missing;
  if (!level.gamePlay)
    missing = "no " + tuning_.controllerType + " in this scene";
  else if (!level.route)
    missing = "no level of " + tuning_.controllerType + ".Levels is active with a Route child carrying an EditorPath"
              " (nor of ." + tuning_.parkingField + ")";
  else if (!readRoute(level.route, route) || route.size() < 2)
    missing = level.route->object().path() + ": the route has fewer than two waypoints";
  else if (!platform::VehicleController::active())
    missing = "no active player vehicle";
  if (!missing.empty()) {
    engine_ = nullptr;
    why = missing;
    return false;
  }
  status_ = Status{};
  // Empty handles make the first tick read the route and locate the vehicle from scratch, whatever
  // an earlier drive left behind.
  routeFor_ = vehicleFor_ = routeRead_ = {};
  stuck_.reset();
  backOffUntil_ = -1.0;
  system_ = engine.addSystem(eng::Phase::Input, [this] { tick(); });
  eng::trace().event("autopilot", {{"engaged", true}});
  return true;
}

void RouteAutopilot::disengage() {
  if (!engine_) return;
  // Must run while engine_ is still set, because findLevel returns nothing without it and the
  // pedals would stay held.
  letGo(findLevel());
  engine_->removeSystem(system_);
  engine_ = nullptr;
  system_ = 0;
  eng::trace().event("autopilot", {{"engaged", false}});
}

// --- Finding the level ---------------------------------------------------------------------------

void RouteAutopilot::rememberController(eng::Component& gamePlay) {
  // Caches the level roots and pedal objects as references, so the field dumps and the hierarchy
  // search run once per controller and not every frame.
  gamePlay_ = gamePlay.handle();
  levels_.clear();
  for (size_t i = 0, n = fieldLength(gamePlay, "Levels"); i < n; ++i)
    levels_.emplace_back(fieldObject(gamePlay, "Levels", static_cast<int>(i)));
  parkingLevels_.clear();
  const char* parking = tuning_.parkingField.c_str();
  for (size_t i = 0, n = fieldLength(gamePlay, parking); i < n; ++i)
    parkingLevels_.emplace_back(fieldObject(gamePlay, parking, static_cast<int>(i)));
  // Cleared first, so a controller without some of these controls doesn't inherit the previous
  // one's buttons.
  gasPedal_ = brakePedal_ = leftButton_ = rightButton_ = eng::ObjRef();
  if (eng::GameObject* controls = fieldObject(gamePlay, "controls")) {
    if (auto* p = pedalFor(*controls, "gas")) gasPedal_ = &p->object();
    if (auto* p = pedalFor(*controls, "brake")) brakePedal_ = &p->object();
    if (auto* p = pedalFor(*controls, "left")) leftButton_ = &p->object();
    if (auto* p = pedalFor(*controls, "right")) rightButton_ = &p->object();
  }
}

RouteAutopilot::LevelParts RouteAutopilot::findLevel() {
  LevelParts parts;
  if (!engine_) return parts;
  parts.gamePlay = eng::resolveComponent(gamePlay_);
  if (!parts.gamePlay) {
    // The controller went with its scene (or was never seen): look for the new one.
    parts.gamePlay = engine_->findComponent(tuning_.controllerType);
    if (!parts.gamePlay) return parts;
    rememberController(*parts.gamePlay);
  }
  const eng::Component& gp = *parts.gamePlay;
  parts.controls = fieldObject(gp, "controls");
  if (eng::GameObject* b = fieldObject(gp, "respwanBtn")) parts.respawn = b->getComponent<platform::Button>();
  if (eng::GameObject* g = gasPedal_.get()) parts.gas = g->getComponent<platform::PedalButton>();
  if (eng::GameObject* b = brakePedal_.get()) parts.brake = b->getComponent<platform::PedalButton>();
  if (eng::GameObject* l = leftButton_.get()) parts.left = l->getComponent<platform::PedalButton>();
  if (eng::GameObject* r = rightButton_.get()) parts.right = r->getComponent<platform::PedalButton>();
  // Returns the first active root and sets parts.route on the way. That root ends the search even
  // when it has no Route child, leaving parts.route null.
  auto findRoute = [&parts](const std::vector<eng::ObjRef>& roots) -> eng::GameObject* {
    for (const eng::ObjRef& level : roots) {
      eng::GameObject* root = level.get();
      if (!root || !root->activeInHierarchy()) continue;
      if (eng::GameObject* route = root->findChild("Route")) parts.route = route->getComponent<EditorPath>();
      return root;
    }
    return nullptr;
  };
  // Career levels come first: parking roots are looked at only when no entry of Levels is active.
  if (findRoute(levels_)) return parts;
  if (eng::GameObject* challenge = findRoute(parkingLevels_)) {
    parts.parking = true;
    if (eng::GameObject* back = challenge->findChild("ReverseRoute")) parts.reverseRoute = back->getComponent<EditorPath>();
  }
  return parts;
}

bool RouteAutopilot::readRoute(eng::Component* path, autopilot::Route& out) const {
  out.clear();
  auto* editorPath = dynamic_cast<EditorPath*>(path);
  if (!editorPath) return false;
  // Empty references are skipped, so an index into the result may differ from the index in
  // path_objs. A path with no usable waypoint still returns true, which is why callers also check
  // the size.
  for (const eng::ObjRef& w : editorPath->path_objs)
    if (eng::GameObject* o = w.get()) out.push_back(o->position());
  return true;
}

// --- Driving ---------------------------------------------------------------------------------------

void RouteAutopilot::tick() {
  const LevelParts level = findLevel();
  platform::VehicleController* car = platform::VehicleController::active();
  const bool shown = level.controls && level.controls->activeInHierarchy();
  // Waypoints stand still: a route's positions are read once, when it first comes into play.
  const bool known = level.route && level.route->handle() == routeRead_;
  // A failed read leaves routeRead_ empty, so the test below lets go of the controls and the next
  // frame tries again.
  if (level.route && !known) routeRead_ = readRoute(level.route, route_) ? level.route->handle() : eng::Handle{};
  if (!shown || !car || !level.route || routeRead_ != level.route->handle() || route_.size() < 2) {
    letGo(level);
    return;
  }
  drive(level, *car);
}

void RouteAutopilot::drive(const LevelParts& level, platform::VehicleController& car) {
  const eng::GameObject& body = car.object();
  const glm::vec3 position = body.position();
  const float speed = car.speedKmh();
  const double now = engine_->time();

  // Even at 100 km/h and 30 frames per second a vehicle covers less than 1 m per frame, so a jump
  // of over 6 m means it was placed, not driven. On the first frame after engaging, the empty
  // handles already decide this.
  const bool fresh = level.route->handle() != routeFor_ || car.handle() != vehicleFor_ ||
                     glm::length(position - lastPosition_) > kTeleportMetres;
  progress_ = fresh ? autopilot::locateOnRoute(route_, position)
                    : autopilot::advanceProgress(route_, progress_, position);
  // Stuck time and a back-off begun at the old place mean nothing at the new one.
  if (fresh) {
    stuck_.reset();
    backOffUntil_ = -1.0;
    reversing_ = false;
  }
  routeFor_ = level.route->handle();
  vehicleFor_ = car.handle();
  lastPosition_ = position;

  const bool parking = level.parking;
  const autopilot::SpeedPlan& plan = parking ? tuning_.parkingSpeed : tuning_.speed;
  // Speed is floored at 0 so that rolling backwards doesn't shorten the look-ahead. With the
  // default tuning, 40 km/h looks 8 + 10 = 18 m ahead, and parking at 10 km/h looks 4.5 + 1.5 = 6
  // m ahead.
  const float lookAhead = parking ? tuning_.parkingLookAheadMetres + tuning_.parkingLookAheadPerKmh * std::max(0.0f, speed)
                                  : tuning_.lookAheadMetres + tuning_.lookAheadPerKmh * std::max(0.0f, speed);
  const glm::vec3 target = autopilot::pointAhead(route_, progress_, position, lookAhead);
  const float steer = autopilot::pursuitSteer(position, body.rotation(), target, wheelBaseOf(car), car.maxSteerAngle);
  float targetKmh =
      autopilot::speedTarget(plan, autopilot::bendAhead(route_, progress_, position, tuning_.bendWindowMetres));
  // Turns steer beyond kCalmSteer into a share from 0 to 1: a steer of 0.65 gives 0.35 / 0.7 =
  // 0.5, halfway from cruise to bend speed.
  const float offLine = std::clamp((std::fabs(steer) - kCalmSteer) / (1.0f - kCalmSteer), 0.0f, 1.0f);
  // The slower of the two limits wins, so being off the line slows the vehicle even on a straight
  // road.
  targetKmh = std::min(targetKmh, plan.cruiseKmh + (plan.bendKmh - plan.cruiseKmh) * offLine);
  bool stopping = false;
  if (parking) {
    // Plan the stop on the last waypoint: v = sqrt(2 a d), in km/h.
    const float left = remainingMetres(position) - tuning_.stopWithinMetres;
    stopping = left <= 0.0f;
    // With 2 m left and 1 m/s^2 this gives sqrt(4) = 2 m/s, or 7.2 km/h. The floor at 0 keeps an
    // overshoot from taking the root of a negative number.
    targetKmh = std::min(targetKmh, 3.6f * std::sqrt(2.0f * tuning_.stopDecel * std::max(left, 0.0f)));
  }

  status_.driving = true;
  status_.parking = parking;
  status_.stopping = stopping;
  status_.progress = progress_;
  status_.waypoints = route_.size();
  status_.targetKmh = targetKmh;
  status_.reversing = false;

  // Asked before the stop is handled, because once reversing has begun it has to keep the controls
  // on frames where `stopping` no longer holds.
  if (parking && reverseTrailer(level, car, stopping && std::fabs(speed) < tuning_.crawlKmh)) return;
  if (stopping) {
    // At the end: brake down to a crawl, then hold it on the handbrake with the pedals up.
    const bool crawling = std::fabs(speed) < tuning_.crawlKmh;
    setSteer(level, steer);
    // The brake is held only while rolling forward above a crawl; at zero or negative speed it
    // would drive the vehicle backwards.
    setPedals(level, false, !crawling && speed > 0.0f);
    setHandbrake(crawling);
    // Standing still is intended here and must not count towards being stuck.
    stuck_.reset();
    return;
  }
  // Frees a handbrake that an earlier stop may have left on.
  setHandbrake(false);

  if (now < backOffUntil_) {
    // Reversing swings the nose the other way: opposite lock points it back at the route.
    status_.backingOff = true;
    setSteer(level, -steer);
    setPedals(level, false, true);
    return;
  }
  status_.backingOff = false;

  // Starts from the pedal's present state, which gives a dead band. With a target of 60 km/h and
  // the default tuning, gas goes on below 59 and off above 62, and the brake comes in above 68. In
  // between the gas stays as it was.
  bool gas = level.gas && level.gas->held();
  bool brake = false;
  if (speed < targetKmh - tuning_.gasBelowKmh) gas = true;
  if (speed > targetKmh + tuning_.coastAboveKmh) gas = false;
  if (speed > targetKmh + tuning_.brakeAboveKmh) brake = true;
  setSteer(level, steer);
  setPedals(level, gas, brake);

  // Reads the pedal back after setPedals, so time counts only while the gas is really held and the
  // engine runs.
  const bool pushing = level.gas && level.gas->held() && car.engineRunning();
  if (!stuck_.update(pushing, speed, now)) return;
  if (level.respawn && level.respawn->pressable()) {
    ++status_.respawns;
    eng::trace().event("autopilotStuck", {{"action", "respawn"}, {"progress", progress_}});
    level.respawn->press();  // the vehicle moves at once; the next frame locates it afresh
  } else {
    ++status_.backOffs;
    eng::trace().event("autopilotStuck", {{"action", "backOff"}, {"progress", progress_}});
    // The controls are switched in this same frame as well, since the back-off branch above is not
    // reached again until the next tick.
    backOffUntil_ = now + kBackOffSeconds;
    status_.backingOff = true;
    setSteer(level, -steer);
    setPedals(level, false, true);
  }
}

void RouteAutopilot::setPedals(const LevelParts& level, bool gas, bool brake) {
  if (level.gas) level.gas->setHeld(gas);
  if (level.brake) level.brake->setHeld(brake);
}

void RouteAutopilot::setSteer(const LevelParts& level, float steer) {
  status_.steer = steer;
  if (tuning_.steering == Steering::Buttons) {
    // Only a value written by this autopilot is cleared, and before the buttons are pressed, so it
    // can't wipe out their request.
    if (steering_) platform::VehicleInput::shared().steer = 0.0f;  // switched from analogue mid-drive
    steering_ = false;
    return holdSteerButtons(level, steer);
  }
  // The order matters: releasing a button writes the shared steering request, so the analogue
  // value has to be written afterwards.
  holdSteerButtons(level, 0.0f);  // switched from buttons: let go of them
  platform::VehicleInput::shared().steer = steer;
  // Records that a non-zero value is standing in the shared input, for letGo to clear.
  steering_ = steer != 0.0f;
}

void RouteAutopilot::setHandbrake(bool on) {
  if (on == handbrake_) return;  // a held value: written only when it changes
  platform::VehicleInput::shared().handbrake = on;
  handbrake_ = on;
}

float RouteAutopilot::remainingMetres(const glm::vec3& position) const {
  return autopilot::metresToEnd(route_, progress_, position);
}

// A thumb on a button: full lock while held, nothing in between. The gap between pressing and
// letting go keeps it from chattering on a straight.
void RouteAutopilot::holdSteerButtons(const LevelParts& level, float steer) {
  // Each side passes its own share, so one test serves both. With the defaults, a steer of 0.08
  // keeps a held right button down but doesn't press a released one.
  auto wants = [&](const platform::PedalButton* button, float share) {
    return button && (button->held() ? share > tuning_.releaseBelow : share > tuning_.pressAbove);
  };
  const bool left = wants(level.left, -steer), right = wants(level.right, steer);
  // Both buttons write the one steering request: let go first, so a swap from one side to the
  // other ends with the new side's request, not with the old side's release.
  if (level.left && !left) level.left->setHeld(false);
  if (level.right && !right) level.right->setHeld(false);
  if (level.left && left) level.left->setHeld(true);
  if (level.right && right) level.right->setHeld(true);
}

// Also works with empty LevelParts, since missing controls are skipped. It runs every frame while
// there is nothing to drive, so it must stay harmless when repeated.
void RouteAutopilot::letGo(const LevelParts& level) {
  setPedals(level, false, false);
  setHandbrake(false);
  holdSteerButtons(level, 0.0f);
  // Steering is a held value: write the rest position once, then leave it to other drivers.
  if (steering_) {
    platform::VehicleInput::shared().steer = 0.0f;
    steering_ = false;
  }
  // Progress and the remembered handles are kept, so driving resumes from the same waypoint if the
  // controls were only hidden for a while.
  status_.driving = false;
  status_.backingOff = false;
  stuck_.reset();
  backOffUntil_ = -1.0;
}

}  // namespace runner
