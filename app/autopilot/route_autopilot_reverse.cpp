// route_autopilot_reverse.cpp - backing a parking challenge's trailer along its reverse route.
#include <algorithm>
#include <cmath>

#include "autopilot/route_autopilot.h"
#include "engine/engine.h"
#include "engine/trace.h"
#include "level/waypoint_path.h"
#include "platform/vehicle/pedal_button.h"
#include "platform/vehicle/trailer_link.h"
#include "platform/vehicle/vehicle_controller.h"

namespace runner {
namespace {

// Backs an attached trailer along the level's reverse route, one control decision per call. Each
// call finds the trailer link, places the trailer's axle on a cached copy of the route, steers
// towards a point ahead of it and picks the pedals from the distance left. The cached route, the
// progress and the reversing flag carry over between calls: backing begins only from a stop, and a
// lost link or route clears the flag. A false return means no steer or pedal was set.
glm::vec2 flat(const glm::vec3& v) { return {v.x, v.z}; }

float headingOf(const eng::GameObject& o) {
  const glm::vec3 f = o.rotation() * glm::vec3(0.0f, 0.0f, 1.0f);
  return std::atan2(f.x, f.z);
}

const platform::TrailerLink* trailerOf(const platform::VehicleController& car) {
  for (const eng::Handle& h : platform::TrailerLink::enabledLinks()) {
    const auto* link = dynamic_cast<const platform::TrailerLink*>(eng::resolveComponent(h));
    if (link && link->attached() && link->towingVehicle() == &car) return link;
  }
  return nullptr;
}

// The vehicle's wheel base and its hitch's distance behind the rear axle, from where its
// wheels sit; a vehicle without four wheels counts as a common jeep.
autopilot::TrailerGeometry geometryOf(platform::VehicleController& car, const platform::TrailerLink& link) {
  autopilot::TrailerGeometry g;
  g.maxSteerDeg = car.maxSteerAngle;
  const auto wheels = car.resolveWheels();
  const eng::GameObject& body = car.object();
  // Undoes the body's rotation, so wheel offsets read as forward or backward whichever way the
  // vehicle faces.
  const glm::quat toLocal = glm::inverse(body.rotation());
  // Half the default 2.7 m wheel base, behind the body's origin.
  float rear = -1.35f;
  if (std::all_of(wheels.begin(), wheels.end(), [](auto* w) { return w != nullptr; })) {
    auto z = [&](int slot) { return (toLocal * (wheels[slot]->object().position() - body.position())).z; };
    const float front = 0.5f * (z(platform::kFrontLeft) + z(platform::kFrontRight));
    rear = 0.5f * (z(platform::kRearLeft) + z(platform::kRearRight));
    // Axles that coincide or come out swapped keep the default wheel base.
    if (front - rear > 0.1f) g.wheelBase = front - rear;
  }
  // Both lie on the body's z axis, forward positive: rear -1.35 and hitch -2.4 give 1.05 m. A
  // hitch ahead of the axle counts as 0.
  g.hitchBehind = std::max(0.0f, rear - link.hitch.z);
  const glm::vec3 hitch = body.position() + body.rotation() * link.hitch;
  // The floor keeps the bar, which reverseSteer divides by, well away from zero.
  g.bar = std::max(0.5f, glm::length(flat(hitch) - flat(link.object().position())));
  return g;
}

}  // namespace

bool RouteAutopilot::reverseTrailer(const LevelParts& level, platform::VehicleController& car, bool stopped) {
  const platform::TrailerLink* link = trailerOf(car);
  auto* path = dynamic_cast<EditorPath*>(level.reverseRoute);
  if (!link || !path) {
    reversing_ = false;
    return false;
  }
  // Waypoints are copied once per route; a different route also drops the run, so the vehicle must
  // stop again before backing along it.
  if (level.reverseRoute->handle() != reverseRead_) {
    reverseRoute_.clear();
    for (const eng::ObjRef& w : path->path_objs)
      if (eng::GameObject* o = w.get()) reverseRoute_.push_back(o->position());
    reverseRead_ = level.reverseRoute->handle();
    reversing_ = false;
  }
  if (reverseRoute_.size() < 2) return false;
  const eng::GameObject& towed = link->object();
  const glm::vec3 axle = towed.position();
  if (!reversing_) {
    if (!stopped) return false;
    reversing_ = true;
    reverseProgress_ = autopilot::locateOnRoute(reverseRoute_, axle);
    eng::trace().event("autopilotReverse", {{"progress", reverseProgress_}});
  }
  reverseProgress_ = autopilot::advanceProgress(reverseRoute_, reverseProgress_, axle);
  const glm::vec3 target = autopilot::pointAhead(reverseRoute_, reverseProgress_, axle, tuning_.reverseLookAheadMetres);
  const autopilot::TrailerPose pose{flat(axle), headingOf(towed), headingOf(car.object())};
  const float steer = autopilot::reverseSteer(pose, flat(target), geometryOf(car, *link), tuning_.reverse);

  const float left = autopilot::metresToEnd(reverseRoute_, reverseProgress_, axle) - tuning_.stopWithinMetres;
  const float backing = -car.speedKmh();
  // Highest speed that can still brake to rest in the distance left, v = sqrt(2ad), in km/h: 2
  // m/s² over 4 m gives 4 m/s, or 14.4. Past the end the max keeps the root at 0.
  const float wanted = std::min(tuning_.reverseKmh, 3.6f * std::sqrt(2.0f * tuning_.stopDecel * std::max(left, 0.0f)));
  status_.reversing = true;
  status_.stopping = left <= 0.0f;
  status_.targetKmh = -wanted;
  status_.progress = reverseProgress_;
  status_.waypoints = reverseRoute_.size();
  stuck_.reset();
  setSteer(level, steer);
  if (left <= 0.0f) {
    // At the end: the gas pedal brakes a vehicle rolling backwards; then the handbrake holds it.
    const bool crawling = std::fabs(backing) < tuning_.crawlKmh;
    setPedals(level, !crawling && backing > 0.0f, false);
    setHandbrake(crawling);
    return true;
  }
  setHandbrake(false);
  // The brake pedal drives backwards, and its last state holds inside a band. With wanted 6 and
  // gasBelowKmh 2 it goes down below 5 and up above 8.
  bool back = level.brake && level.brake->held();
  if (backing < wanted - tuning_.gasBelowKmh * 0.5f) back = true;
  if (backing > wanted + tuning_.gasBelowKmh) back = false;
  setPedals(level, backing > wanted + tuning_.brakeAboveKmh * 0.5f, back);
  return true;
}

}  // namespace runner
