// vehicle_parts.cpp - building and reading the test vehicles' package parts.
#include "vehicle_parts.h"

#include "engine/engine.h"
#include "platform/physics/rigid_body.h"
#include "platform/vehicle/trailer_link.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/wheel_collider.h"

namespace leveltest {

void addVehicleParts(eng::GameObject& jeep) {
  auto* body = jeep.addComponent<platform::RigidBody>();
  body->mass = 1200.0f;
  auto* vc = jeep.addComponent<platform::VehicleController>();
  eng::Engine& e = jeep.engine();
  // One row per wheel: the child's name, its offset from the jeep, and the controller member that
  // must point to it. The offsets put the axles 2.6 apart and the wheels of an axle 1.6 apart,
  // with +Z to the front.
  const struct {
    const char* name;
    glm::vec3 at;
    eng::CompRef<platform::WheelCollider> platform::VehicleController::*slot;
  } wheels[] = {{"FL", {-0.8f, 0.0f, 1.3f}, &platform::VehicleController::wheelFL},
                {"FR", {0.8f, 0.0f, 1.3f}, &platform::VehicleController::wheelFR},
                {"RL", {-0.8f, 0.0f, -1.3f}, &platform::VehicleController::wheelRL},
                {"RR", {0.8f, 0.0f, -1.3f}, &platform::VehicleController::wheelRR}};
  for (const auto& w : wheels) {
    auto* o = e.createObject(w.name, &jeep, true);
    o->setLocalPosition(w.at);
    // Writes through the member pointer, so each collider lands in its own slot. driveValuesOf and
    // setDriveValuesOf dereference all four slots unchecked.
    vc->*w.slot = o->addComponent<platform::WheelCollider>();
  }
}

void addTowedJeepParts(eng::GameObject& towed) {
  towed.addComponent<platform::RigidBody>()->mass = 800.0f;
  towed.addComponent<platform::TrailerLink>();
}

bool playerEngineRunning(LevelWorld&) {
  // Asks for the controller that is active globally, whichever jeep it sits on; having none counts
  // as not running.
  const platform::VehicleController* v = platform::VehicleController::active();
  return v && v->engineRunning();
}

DriveValues driveValuesOf(eng::GameObject& jeep) {
  auto* vc = jeep.getComponent<platform::VehicleController>();
  if (!vc) return {-1, -1, -1};
  DriveValues d{vc->maxEngineTorque, vc->maxSpeed, vc->wheelFL->suspensionDistance};
  // The front left wheel is the reference. With 0.2 there and 0.3 on the front right, the result
  // turns to -1, and a later wheel at 0.2 differs from -1 and so keeps it there.
  for (auto* w : {vc->wheelFR.get(), vc->wheelRL.get(), vc->wheelRR.get()})
    if (w->suspensionDistance != d.suspension) d.suspension = -1;
  return d;
}

// Needs a jeep that addVehicleParts has fitted, since neither the controller nor the wheels are
// checked for null.
void setDriveValuesOf(eng::GameObject& jeep, const DriveValues& d) {
  auto* vc = jeep.getComponent<platform::VehicleController>();
  vc->maxEngineTorque = d.torque;
  vc->maxSpeed = d.speed;
  for (auto* w : {vc->wheelFL.get(), vc->wheelFR.get(), vc->wheelRL.get(), vc->wheelRR.get()})
    w->suspensionDistance = d.suspension;
}

float dragOf(eng::GameObject& body) { return body.getComponent<platform::RigidBody>()->drag(); }

bool isKinematic(eng::GameObject& body) { return body.getComponent<platform::RigidBody>()->kinematic(); }

bool trailerDetached(eng::GameObject& towed) { return !towed.getComponent<platform::TrailerLink>()->attached(); }

}  // namespace leveltest
