// zone_entry.cpp - trigger entries for the script, through the physics service.
#include "script/zone_entry.h"

#include "engine/engine.h"
#include "engine/object.h"
#include "platform/physics/colliders.h"
#include "platform/physics/trigger_delivery.h"
#include "platform/vehicle/vehicle_controller.h"

namespace runner {
namespace {

bool isTriggerZone(const eng::GameObject& o) {
  for (const auto& c : o.components())
    if (const auto* collider = dynamic_cast<const platform::Collider*>(c.get()); collider && collider->isTrigger)
      return true;
  return false;
}

}  // namespace

bool enterZone(eng::Engine&, eng::GameObject& zone, std::string& why) {
  if (!isTriggerZone(zone)) {
    why = zone.path() + " is not a trigger zone (no collider marked isTrigger)";
    return false;
  }
  platform::VehicleController* vehicle = platform::VehicleController::active();
  if (!vehicle) {
    why = "there is no active player vehicle";
    return false;
  }
  if (!platform::injectTriggerEntry(vehicle->object(), zone)) {
    why = "the entry of " + vehicle->object().path() + " into " + zone.path() + " was not delivered: " +
          (zone.activeInHierarchy() ? "the vehicle is inactive" : "the zone is inactive");
    return false;
  }
  return true;
}

eng::GameObject* findZoneByTag(eng::Engine& engine, const std::string& tag) {
  eng::GameObject* found = nullptr;
  engine.forEachObject([&](eng::GameObject& o) {
    if (!found && o.tag() == tag && o.activeInHierarchy() && isTriggerZone(o)) found = &o;
  });
  return found;
}

}  // namespace runner
