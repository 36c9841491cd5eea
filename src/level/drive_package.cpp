// drive_package.cpp - the level's calls into the vehicle-driving package.
#include "level/drive_package.h"

#include <functional>

#include "engine/log.h"
#include "platform/physics/rigid_body.h"
#include "platform/vehicle/control_scheme.h"
#include "platform/vehicle/trailer_link.h"
#include "platform/vehicle/vehicle_camera.h"
#include "platform/vehicle/vehicle_controller.h"

namespace level {
namespace {

// Carries out the level's requests on vehicles, either on the active player vehicle, found here
// with a warning when there is none, or on a given jeep whose controller findController looks up
// in its subtree. Drive figures are read with driveFigures before a setting changes them and put
// back with restoreDriveFigures. Holding and releasing the vehicle work as a pair through the
// caller's VehicleHold.
platform::VehicleController* playerVehicle(const char* what) {
  platform::VehicleController* v = platform::VehicleController::active();
  if (!v) eng::warn(std::string(what) + ": there is no active player vehicle");
  return v;
}

// Depth first, the object itself first; inactive objects are searched too.
platform::VehicleController* findController(eng::GameObject& root) {
  // The first controller found wins, and null comes back only after the whole subtree has been
  // searched.
  if (auto* v = root.getComponent<platform::VehicleController>()) return v;
  for (eng::GameObject* child : root.children())
    if (auto* v = findController(*child)) return v;
  return nullptr;
}

}  // namespace

void startPlayerEngine() {
  if (auto* v = playerVehicle("engine start")) v->startEngine();
}

void killPlayerEngine() {
  if (auto* v = playerVehicle("engine kill")) v->killEngine();
}

void useTouchScreen() { platform::ControlScheme::set(platform::ControlScheme::TouchScreen); }
void useSteeringWheel() { platform::ControlScheme::set(platform::ControlScheme::SteeringWheel); }
bool steeringWheelInForce() { return platform::ControlScheme::current() == platform::ControlScheme::SteeringWheel; }

// One suspension distance goes to every wheel; empty wheel slots are skipped and do not make the
// call fail.
bool setDriveValues(eng::GameObject& jeep, float maxTorque, float maxSpeed, float suspensionDistance) {
  platform::VehicleController* v = findController(jeep);
  if (!v) {
    eng::warn(jeep.path() + " has no VehicleController; its drive values stay as they are");
    return false;
  }
  v->setMaxEngineTorque(maxTorque);
  v->setMaxSpeed(maxSpeed);
  for (platform::WheelCollider* wheel : v->resolveWheels())  // front left, front right, rear left, rear right
    if (wheel) wheel->setSuspensionDistance(suspensionDistance);
  return true;
}

std::optional<DriveFigures> driveFigures(eng::GameObject& jeep) {
  platform::VehicleController* v = findController(jeep);
  if (!v) return std::nullopt;
  DriveFigures f;
  f.maxTorque = v->maxEngineTorque;
  f.maxSpeed = v->maxSpeed;
  const auto wheels = v->resolveWheels();
  for (size_t i = 0; i < wheels.size(); ++i) {
    // Records which slots had a wheel, so a missing one is not later taken for a wheel with a
    // distance of 0.
    f.hasWheel[i] = wheels[i] != nullptr;
    if (wheels[i]) f.suspension[i] = wheels[i]->suspensionDistance;
  }
  return f;
}

void restoreDriveFigures(eng::GameObject& jeep, const DriveFigures& figures) {
  platform::VehicleController* v = findController(jeep);
  if (!v) {
    eng::warn(jeep.path() + " has no VehicleController; its drive values stay as they are");
    return;
  }
  v->setMaxEngineTorque(figures.maxTorque);
  v->setMaxSpeed(figures.maxSpeed);
  const auto wheels = v->resolveWheels();
  // Figures are matched by slot number, so a wheel is written only if the same slot holds one now
  // and held one when read.
  for (size_t i = 0; i < wheels.size(); ++i)
    if (wheels[i] && figures.hasWheel[i]) wheels[i]->setSuspensionDistance(figures.suspension[i]);
}

void setLinearDrag(eng::GameObject& body, float drag) {
  if (auto* rb = body.getComponent<platform::RigidBody>())
    rb->setDrag(drag);
  else
    eng::warn(body.path() + " has no RigidBody to take drag " + std::to_string(drag));
}

void holdPlayerVehicle(VehicleHold& hold) {
  // A second hold would read the kinematic flag that the first one set to true, and the release
  // would then leave the body frozen.
  if (hold.body.get()) return;
  platform::VehicleController* v = playerVehicle("vehicle hold");
  platform::RigidBody* rb = v ? v->object().getComponent<platform::RigidBody>() : nullptr;
  if (!rb) return;
  hold.body = rb;
  hold.wasKinematic = rb->kinematic();
  rb->setVelocity(glm::vec3(0.0f));
  rb->setAngularVelocity(glm::vec3(0.0f));
  rb->setKinematic(true);
}

void releaseVehicle(VehicleHold& hold) {
  platform::RigidBody* rb = hold.body.get();
  // Emptied even when the body is gone, so the same VehicleHold can be used for the next pause.
  hold.body = {};
  if (!rb) return;
  rb->setKinematic(hold.wasKinematic);
  rb->setVelocity(glm::vec3(0.0f));
  rb->setAngularVelocity(glm::vec3(0.0f));
}

void setFollow(platform::VehicleCamera* camera, float distance, float height) {
  if (!camera) {
    eng::warn("GamePlay.drvCam holds no VehicleCamera; the follow camera does not move");
    return;
  }
  camera->setDistance(distance);
  camera->setHeight(height);
}

// The three steps are independent: a missing link or body gives a warning and the others still
// run. The joint is let go before the jeep changes parent.
void leaveBehind(eng::GameObject& towedJeep) {
  if (auto* link = towedJeep.getComponent<platform::TrailerLink>())
    link->detach();
  else
    eng::warn(towedJeep.path() + " has no TrailerLink to detach");
  towedJeep.setParent(nullptr, true);
  if (auto* rb = towedJeep.getComponent<platform::RigidBody>())
    rb->setKinematic(true);
  else
    eng::warn(towedJeep.path() + " has no RigidBody to freeze");
}

}  // namespace level
