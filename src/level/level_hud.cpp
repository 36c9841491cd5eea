// level_hud.cpp - the HUD's readings from the level's vehicle, zones and route.
#include "level/level_hud.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/engine.h"
#include "engine/object.h"
#include "engine/registry.h"
#include "level/game_play.h"
#include "level/waypoint_path.h"
#include "platform/vehicle/vehicle_controller.h"

namespace level {
namespace {

bool endsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// The first root in list order that is active in the hierarchy wins. Null, when there is no
// GamePlay or no active root, makes refresh drop its cached route and fuel state.
eng::GameObject* shownLevel() {
  const GamePlay* gp = GamePlay::Instance.get();
  if (!gp) return nullptr;
  for (const eng::ObjRef& root : gp->Levels)
    if (eng::GameObject* o = root.get(); o && o->activeInHierarchy()) return o;
  return nullptr;
}

glm::vec2 flat(const glm::vec3& p) { return {p.x, p.z}; }

}  // namespace

// Projects `at` onto each segment and keeps the closest hit, adding the lengths walked before it.
// For the route (0,0), (0,10), (10,10) and the point (4,9), the first segment is 4 away and the
// second 1 away at t = 0.4, so the result is 10 + 4 = 14. Fewer than two points give 0.
float distanceAlong(const std::vector<glm::vec2>& route, glm::vec2 at) {
  float best = 0.0f, bestGap = INFINITY, walked = 0.0f;
  for (size_t i = 0; i + 1 < route.size(); ++i) {
    const glm::vec2 a = route[i], b = route[i + 1];
    const glm::vec2 ab = b - a;
    const float len = glm::length(ab);
    // A repeated waypoint makes a segment of length zero; t = 0 avoids dividing by it.
    const float t = len > 0.0f ? std::clamp(glm::dot(at - a, ab) / (len * len), 0.0f, 1.0f) : 0.0f;
    const float gap = glm::length(at - (a + ab * t));
    if (gap < bestGap) bestGap = gap, best = walked + t * len;
    walked += len;
  }
  return best;
}

}  // namespace level

void LevelHud::update() { refresh(); }

void LevelHud::refresh() {
  level::HudReadings& r = readings_;
  eng::GameObject* root = level::shownLevel();
  // The route is read once per shown level and kept, so waypoints moved later are not noticed. A
  // change of root also refills the tank by zeroing both fuel counters.
  if (!root || root->handle() != levelRoot_) {
    r = {};
    furthest_ = drained_ = 0.0f;
    levelRoot_ = root ? root->handle() : eng::Handle{};
    if (eng::GameObject* route = root ? root->findChild("Route") : nullptr)
      if (auto* path = route->getComponent<EditorPath>())
        for (const eng::ObjRef& w : path->path_objs)
          if (eng::GameObject* p = w.get()) r.route.push_back(level::flat(p->position()));
  }
  // These are recounted every frame, so they must start from zero or they would pile up.
  r.coins = r.coinsTotal = r.checkpoints = r.checkpointsTotal = 0;
  r.checkpointAt.clear();
  r.checkpointPassed.clear();
  bool outOfFuelZone = false, outOfFuel = false;
  float outOfFuelAt = 0.0f;
  if (eng::GameObject* zones = root ? root->findChild("Zones") : nullptr) {
    for (eng::GameObject* z : zones->children()) {
      const std::string& name = z->name();
      if (level::endsWith(name, "_Coins")) {
        ++r.coinsTotal;
        if (!z->activeSelf()) ++r.coins;
      } else if (level::endsWith(name, "_checkPoint")) {
        ++r.checkpointsTotal;
        const bool passed = z->tag() != "checkPoint";
        if (passed) ++r.checkpoints;
        r.checkpointAt.push_back(level::flat(z->position()));
        r.checkpointPassed.push_back(passed);
      } else if (level::endsWith(name, "_NoFuel")) {
        outOfFuelZone = true;
        outOfFuel = z->tag() != "NoFuel";
        outOfFuelAt = level::distanceAlong(r.route, level::flat(z->position()));
      }
    }
  }
  const platform::VehicleController* v = platform::VehicleController::active();
  r.hasVehicle = v != nullptr;
  r.speedKmh = v ? std::abs(v->speedKmh()) : 0.0f;
  r.topSpeedKmh = v ? v->maxSpeed : 0.0f;
  if (v) {
    r.vehicleAt = level::flat(v->object().position());
    const glm::vec3 f = v->object().forward();
    r.vehicleHeading = std::atan2(f.x, f.z);
    // The maximum keeps the gauge from rising again when the vehicle backs up.
    if (!r.route.empty()) furthest_ = std::max(furthest_, level::distanceAlong(r.route, r.vehicleAt));
  }
  if (outOfFuelZone) {
    // The tank lasts to the zone; from the episode's start it runs down to empty.
    const float before = outOfFuelAt > 0.0f ? std::clamp(1.0f - 0.9f * furthest_ / outOfFuelAt, 0.1f, 1.0f) : 1.0f;
    if (outOfFuel) drained_ += object().engine().deltaTime();
    // With the zone at 200 m and 100 m reached, `before` is 1 - 0.45 = 0.55; two of the four drain
    // seconds halve that to 0.275.
    r.fuel = before * std::clamp(1.0f - drained_ / kDrainSeconds, 0.0f, 1.0f);
  } else {
    float length = 0.0f;
    for (size_t i = 0; i + 1 < r.route.size(); ++i) length += glm::length(r.route[i + 1] - r.route[i]);
    // Halfway along the route this gives 1 - 0.6 * 0.5 = 0.7. A route without length leaves the
    // tank full.
    r.fuel = length > 0.0f ? 1.0f - kTripUse * std::clamp(furthest_ / length, 0.0f, 1.0f) : 1.0f;
  }
}

OFFROAD_COMPONENT(LevelHud) {}
