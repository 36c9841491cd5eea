// trailer_link.cpp - tow link state, the enabled-link list and registration.
#include "platform/vehicle/trailer_link.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/object.h"
#include "engine/registry.h"
#include "engine/trace.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/vehicle/vehicle_controller.h"

namespace platform {
namespace {

// Keeps one static list of handles for the enabled links, plus each link's own tow state: a
// vehicle handle and a flag. Enabling a link captures the vehicle active at that moment, or clears
// both when there is none. detach() drops only the flag, and attached() needs the flag as well as
// a handle that still resolves to a vehicle.
std::vector<eng::Handle>& linkList() {
  static std::vector<eng::Handle> list;
  return list;
}

void forget(eng::Handle h) {
  auto& list = linkList();
  list.erase(std::remove(list.begin(), list.end(), h), list.end());
}

}  // namespace

const std::vector<eng::Handle>& TrailerLink::enabledLinks() { return linkList(); }

void TrailerLink::detach() {
  if (linked_) {
    eng::trace().event("trailer", {{"path", object().path()}, {"action", "detach"}});
  }
  // vehicle_ keeps its value, so towingVehicle() can still return the former vehicle after a
  // detach; attached() is what tells whether the tow holds.
  linked_ = false;
  PhysicsWorld::markCurrentDirty();
}

bool TrailerLink::attached() const { return linked_ && towingVehicle() != nullptr; }

VehicleController* TrailerLink::towingVehicle() const {
  return dynamic_cast<VehicleController*>(eng::resolveComponent(vehicle_));
}

void TrailerLink::onEnable() {
  // Removing the handle before adding it keeps it in the list once and moves a re-enabled link to
  // the end.
  forget(handle());
  linkList().push_back(handle());
  VehicleController* vehicle = VehicleController::active();
  if (!object().getComponent<RigidBody>()) eng::warn("TrailerLink on " + object().path() + ": no RigidBody to tow");
  if (!vehicle) {
    eng::warn("TrailerLink on " + object().path() + ": no active vehicle to hook on to");
    // onDisable() leaves the tow state alone, so a link from an earlier activation has to be
    // cleared here.
    linked_ = false;
    vehicle_ = {};
  } else {
    vehicle_ = vehicle->handle();
    linked_ = true;
    eng::trace().event("trailer", {{"path", object().path()}, {"action", "attach"}, {"vehicle", vehicle->object().path()}});
  }
  PhysicsComponent::onEnable();
}

void TrailerLink::onDisable() {
  forget(handle());
  PhysicsComponent::onDisable();
}

void TrailerLink::onDestroy() {
  forget(handle());
  PhysicsComponent::onDestroy();
}

}  // namespace platform

using platform::TrailerLink;

OFFROAD_COMPONENT(TrailerLink) {
  t.field("hitch", &TrailerLink::hitch);
  t.field("wheelRadius", &TrailerLink::wheelRadius);
  t.field("axle", &TrailerLink::axle);
  t.field("track", &TrailerLink::track);
  t.field("suspensionDistance", &TrailerLink::suspensionDistance);
}
