// vehicle_controller.cpp - engine state, settings, input and the active-vehicle list.
#include "platform/vehicle/vehicle_controller.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/log.h"
#include "engine/object.h"
#include "engine/registry.h"
#include "engine/trace.h"
#include "platform/input/input.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/services.h"

namespace platform {
namespace {

// Holds a vehicle's engine state, settings and input, and the static list of enabled vehicles from
// which active() picks the player's. For a simulated step, resolveWheels() supplies the wheels,
// stepInput() merges the input sources and advances the key steering, driveSetup() packs the
// settings, and stepped() takes the resulting velocities to detect impacts. Enabling appends a
// vehicle to the list while disabling or destroying removes it, so list order decides who receives
// the shared input, the keyboard and the rumble.
std::vector<eng::Handle>& enabledList() {
  static std::vector<eng::Handle> list;
  return list;
}

void forgetVehicle(eng::Handle h) {
  auto& list = enabledList();
  list.erase(std::remove(list.begin(), list.end(), h), list.end());
}

// Zero passes; NaN, infinities and negatives are reported, and the caller then leaves its field
// unchanged.
bool acceptSetting(float value, const char* what, const eng::GameObject& o) {
  if (std::isfinite(value) && value >= 0.0f) return true;
  eng::warn("VehicleController on " + o.path() + ": " + what + " " + std::to_string(value) + " refused");
  return false;
}

// Wheels below `o`, depth first, not crossing into another body.
void collectWheels(eng::GameObject& o, bool isRoot, std::vector<WheelCollider*>& out) {
  // Another body ends the walk for its whole subtree, so its wheels stay its own. The root is
  // exempt because it normally carries the vehicle's RigidBody.
  if (!isRoot && o.getComponent<RigidBody>()) return;
  if (!isRoot)
    if (auto* w = o.getComponent<WheelCollider>()) out.push_back(w);
  for (size_t i = 0; i < o.childCount(); ++i) collectWheels(*o.child(i), false, out);
}

}  // namespace

VehicleController* VehicleController::active() {
  const auto& list = enabledList();
  // Walking backwards finds the latest enabled vehicle first. Handles that no longer resolve and
  // objects inactive in the hierarchy are passed over, not removed.
  for (auto it = list.rbegin(); it != list.rend(); ++it)
    if (auto* v = dynamic_cast<VehicleController*>(eng::resolveComponent(*it)))
      if (v->object().activeInHierarchy()) return v;
  return nullptr;
}

const std::vector<eng::Handle>& VehicleController::enabledVehicles() { return enabledList(); }

void VehicleController::startEngine() {
  engineRunning_ = true;
  eng::trace().event("vehicleEngine", {{"path", object().path()}, {"running", true}});
}

void VehicleController::killEngine() {
  engineRunning_ = false;
  eng::trace().event("vehicleEngine", {{"path", object().path()}, {"running", false}});
}

void VehicleController::setMaxEngineTorque(float torque) {
  if (acceptSetting(torque, "maximum engine torque", object())) maxEngineTorque = torque;
}

void VehicleController::setMaxSpeed(float kmh) {
  if (acceptSetting(kmh, "maximum speed", object())) maxSpeed = kmh;
}

void VehicleController::setInput(float steer, float gas, float brake) {
  // This replaces the whole input, so the handbrake and steerKey go back to released.
  input_ = VehicleInput{steer, gas, brake, false}.sanitized();
}

VehicleInput VehicleController::effectiveInput() const {
  if (active() != this) return input_;
  return combineInputs(combineInputs(input_, VehicleInput::shared()), keyboardVehicleInput());
}

// Advances keySteer_ by dt, so call it once per simulated step; effectiveInput() is the one to use
// for just looking.
VehicleInput VehicleController::stepInput(float dt) {
  VehicleInput in = effectiveInput();
  keySteer_ = followSteerKey(keySteer_, in.steerKey, dt);
  // Analogue and followed steering add up: 0.4 from a wheel and 0.8 from the keys make 1.2,
  // clamped to full lock at 1.
  in.steer = std::clamp(in.steer + keySteer_, -1.0f, 1.0f);
  // The key request is already part of steer now; leaving it set would let a reader count it
  // twice.
  in.steerKey = 0.0f;
  return in;
}

DriveSetup VehicleController::driveSetup(int wheels) const {
  DriveSetup s;
  s.maxEngineTorque = maxEngineTorque;
  s.maxSpeedKmh = maxSpeed;
  s.maxSteerAngleDeg = maxSteerAngle;
  s.brakeTorque = brakeTorque;
  s.rollingResistance = rollingResistance;
  s.engineRunning = engineRunning_;
  auto* body = object().getComponent<RigidBody>();
  // The weight is split evenly over the wheels. Without a body or with no wheels the load is 0,
  // which also avoids dividing by zero.
  s.loadPerWheel = body && wheels > 0 ? body->simulatedMass() * -PhysicsWorld::kGravity / static_cast<float>(wheels) : 0.0f;
  return s;
}

float VehicleController::speedKmh() const {
  auto* body = object().getComponent<RigidBody>();
  // Only the part of the velocity along the heading counts: 10 m/s straight ahead reads 36 km/h,
  // the same speed sideways reads 0.
  return body ? glm::dot(body->velocity(), object().forward()) * 3.6f : 0.0f;
}

void VehicleController::stepped(const glm::vec3& velocityBefore, const glm::vec3& velocityAfter, float dt) {
  // The watch is fed for inactive vehicles as well, so its state is current when one of them
  // becomes active; only the rumble is limited to the active one.
  const float strength = impacts_.step(velocityBefore, velocityAfter, dt);
  if (strength > 0.0f && active() == this) platform::input().requestRumble(strength, ImpactWatch::kRumbleMilliseconds);
}

std::array<WheelCollider*, kWheelSlots> VehicleController::resolveWheels() {
  std::array<eng::CompRef<WheelCollider>*, kWheelSlots> slots{&wheelFL, &wheelFR, &wheelRL, &wheelRR};
  std::array<WheelCollider*, kWheelSlots> wheels{};
  for (size_t i = 0; i < kWheelSlots; ++i) wheels[i] = slots[i]->get();
  // With all four references resolved, the child search and the matrix inverse are skipped.
  if (std::find(wheels.begin(), wheels.end(), nullptr) == wheels.end()) return wheels;
  std::vector<WheelCollider*> found;
  collectWheels(object(), true, found);
  glm::mat4 toVehicle = glm::inverse(object().worldMatrix());
  // The names must stay in the order of the slots array, front left, front right, rear left, rear
  // right, because both share the index computed below.
  static const char* const kSlotNames[] = {"wheelFL", "wheelFR", "wheelRL", "wheelRR"};
  for (WheelCollider* w : found) {
    if (std::find(wheels.begin(), wheels.end(), w) != wheels.end()) continue;
    glm::vec3 local = glm::vec3(toVehicle * glm::vec4(w->object().position(), 1.0f));
    // A wheel at local x 0.8, z -1.2 gets 2 + 1 = 3, rear right. Zero counts as front for z and as
    // right for x.
    size_t slot = (local.z >= 0.0f ? 0 : 2) + (local.x < 0.0f ? 0 : 1);
    if (wheels[slot]) {
      if (!warnedWheels_) {
        eng::warn("VehicleController on " + object().path() + ": " + w->object().path() + " sits where " +
                  kSlotNames[slot] + " already is; it is not used");
      }
      continue;
    }
    // The found wheel is also written to the reference field, so later calls resolve it directly.
    wheels[slot] = w;
    *slots[slot] = eng::CompRef<WheelCollider>(w);
  }
  for (size_t i = 0; i < kWheelSlots; ++i)
    if (!wheels[i] && !warnedWheels_)
      eng::warn("VehicleController on " + object().path() + ": no wheel for " + kSlotNames[i]);
  // Set after the first search even if nothing was reported, so repeated searches do not repeat
  // the warnings.
  warnedWheels_ = true;  // the backend asks again after every change to the scene
  return wheels;
}

void VehicleController::awake() {
  const std::string where = "VehicleController on " + object().path() + ": ";
  // The loop works on pointers to the fields and corrects them in place. Unlike the setters it has
  // no earlier good value to keep, so it falls back to 0.
  for (auto [value, name] : {std::pair{&maxEngineTorque, "maxEngineTorque"}, std::pair{&maxSpeed, "maxSpeed"},
                             std::pair{&maxSteerAngle, "maxSteerAngle"}, std::pair{&brakeTorque, "brakeTorque"},
                             std::pair{&rollingResistance, "rollingResistance"}})
    if (!std::isfinite(*value) || *value < 0.0f) {
      eng::warn(where + name + " must be zero or more; 0 is used");
      *value = 0.0f;
    }
  if (!object().getComponent<RigidBody>()) eng::warn(where + "no RigidBody on the object; it cannot drive");
}

void VehicleController::onEnable() {
  // A re-enabled vehicle moves to the end of the list and so becomes the first candidate for
  // active().
  forgetVehicle(handle());
  enabledList().push_back(handle());
  PhysicsComponent::onEnable();
}

void VehicleController::onDisable() {
  forgetVehicle(handle());
  PhysicsComponent::onDisable();
}

void VehicleController::onDestroy() {
  forgetVehicle(handle());
  PhysicsComponent::onDestroy();
}

}  // namespace platform

using platform::VehicleController;

OFFROAD_COMPONENT(VehicleController) {
  t.field("maxEngineTorque", &VehicleController::maxEngineTorque);
  t.field("maxSpeed", &VehicleController::maxSpeed);
  t.field("maxSteerAngle", &VehicleController::maxSteerAngle);
  t.field("brakeTorque", &VehicleController::brakeTorque);
  t.field("rollingResistance", &VehicleController::rollingResistance);
  t.field("wheelFL", &VehicleController::wheelFL);
  t.field("wheelFR", &VehicleController::wheelFR);
  t.field("wheelRL", &VehicleController::wheelRL);
  t.field("wheelRR", &VehicleController::wheelRR);
}
