// zone_entry.cpp - trigger entries for the script, through the physics service.
#include "script/zone_entry.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/object.h"
#include "platform/physics/colliders.h"
#include "platform/physics/trigger_delivery.h"
#include "platform/vehicle/vehicle_controller.h"

namespace runner {
namespace {

// A vehicle this slow with its engine off has not driven anywhere (km/h).
constexpr float kStandingStillKmh = 0.5f;

// Solid colliders are passed over, so an object that carries both a solid collider and a trigger
// still counts as a zone.
const platform::Collider* triggerOf(const eng::GameObject& o) {
  for (const auto& c : o.components())
    if (const auto* collider = dynamic_cast<const platform::Collider*>(c.get()); collider && collider->isTrigger)
      return collider;
  return nullptr;
}

// The zone's largest world extent, in metres.
float zoneSize(const eng::GameObject& zone, const platform::Collider& trigger) {
  // Absolute scales are multiplied up through the parents, so mirrored objects keep a positive
  // size; rotation is left out. A box of 4 x 3 x 10 under a parent scaled by 2 gives 20.
  glm::vec3 scale = glm::abs(zone.localScale());
  for (const eng::GameObject* p = zone.parent(); p; p = p->parent()) scale *= glm::abs(p->localScale());
  if (const auto* box = dynamic_cast<const platform::BoxCollider*>(&trigger)) {
    const glm::vec3 s = box->size * scale;
    return std::max({s.x, s.y, s.z});
  }
  if (const auto* sphere = dynamic_cast<const platform::SphereCollider*>(&trigger))
    return 2.0f * sphere->radius * std::max({scale.x, scale.y, scale.z});
  // Other collider shapes have size 0, so their visit is dropped at the next unforced entry and
  // never blocks it.
  return 0.0f;
}

}  // namespace

EntryResult ZoneEntries::enter(eng::Engine& engine, eng::GameObject& zone, bool force, std::string& why) {
  const platform::Collider* trigger = triggerOf(zone);
  if (!trigger) {
    why = zone.path() + " is not a trigger zone (no collider marked isTrigger)";
    return EntryResult::Failed;
  }
  platform::VehicleController* vehicle = platform::VehicleController::active();
  if (!vehicle) {
    why = "there is no active player vehicle";
    return EntryResult::Failed;
  }
  eng::GameObject& body = vehicle->object();
  if (!zone.activeInHierarchy() || !body.activeInHierarchy()) {
    why = "the entry of " + body.path() + " into " + zone.path() + " was not delivered: " +
          (zone.activeInHierarchy() ? "the vehicle is inactive" : "the zone is inactive");
    return EntryResult::Failed;
  }
  // Forcing still needs a trigger, an active vehicle and live objects, as checked above. It leaves
  // no visit behind, so a later normal entry is not refused on its account.
  if (force) return platform::injectTriggerEntry(body, zone) ? EntryResult::Delivered : EntryResult::Failed;
  if (engine.timeScale() == 0.0f) {
    why = "refused: the game is paused (time scale 0), so no vehicle can drive into " + zone.path();
    return EntryResult::Refused;
  }
  // Both conditions must hold: a vehicle coasting with its engine off may enter, and so may one
  // idling at rest. The absolute value lets reversing count as movement.
  if (!vehicle->engineRunning() && std::fabs(vehicle->speedKmh()) < kStandingStillKmh) {
    why = "refused: " + body.path() + " could not have reached " + zone.path() +
          ": its engine is off and it stands still (start the engine first)";
    return EntryResult::Refused;
  }
  const glm::vec3 here = body.position();
  // Ended visits must go before the search below, or they would block a new entry. With a size of
  // 20, a vehicle 19 m from its entry point still counts as inside, and at 20 m it has left.
  std::erase_if(visits_, [&](const Visit& v) {
    const eng::GameObject* z = eng::ObjRef(v.zone).get();
    return !z || !z->activeInHierarchy() || !eng::ObjRef(v.vehicle).get() || glm::distance(here, v.at) >= v.size;
  });
  for (const Visit& v : visits_)
    if (v.zone == zone.handle() && v.vehicle == body.handle()) {
      why = "refused: " + body.path() + " is still inside " + zone.path() + " since its last entry; drive out first";
      return EntryResult::Refused;
    }
  if (!platform::injectTriggerEntry(body, zone)) {
    why = "the entry of " + body.path() + " into " + zone.path() + " was not delivered";
    return EntryResult::Failed;
  }
  // Recorded only after delivery, so a failed entry can be tried again. The position was copied
  // before the injection, so the visit keeps the place of entry even if a trigger handler moves
  // the vehicle.
  visits_.push_back({body.handle(), zone.handle(), here, zoneSize(zone, *trigger)});
  return EntryResult::Delivered;
}

eng::GameObject* findZoneByTag(eng::Engine& engine, const std::string& tag) {
  eng::GameObject* found = nullptr;
  engine.forEachObject([&](eng::GameObject& o) {
    // The walk visits the remaining objects too, and testing `found` first keeps the earliest
    // match.
    if (!found && o.tag() == tag && o.activeInHierarchy() && triggerOf(o)) found = &o;
  });
  return found;
}

}  // namespace runner
