// vehicle_visuals.cpp - wheel poses and lamps from the physics state.
#include "platform/vehicle/vehicle_visuals.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/object.h"
#include "engine/refs.h"
#include "platform/physics/colliders.h"
#include "platform/physics/rigid_body.h"
#include "platform/vehicle/trailer_link.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/wheel_collider.h"

namespace platform {
namespace {
// Derives wheel poses, rope ends and lamp states from the physics components afresh on every call,
// keeping no state here. wheelVehicle finds the object whose world matrix posedWheelTransform
// takes as its vehicle frame. towRopeEnds climbs to a vehicle and then looks for the link it tows,
// while lampState needs only pedals and speed.
constexpr float kPedalDown = 0.05f;
}  // namespace

glm::mat4 posedWheelTransform(const WheelCollider& wheel, const glm::mat4& wheelToWorld, const glm::mat4& vehicleToWorld) {
  const WheelCollider::State& s = wheel.state();
  const float drop = s.suspensionLength > 0.0f ? s.suspensionLength : wheel.suspensionDistance;
  // The wheel object in the vehicle's frame: its mount point and its own turn.
  const glm::mat4 local = glm::inverse(vehicleToWorld) * wheelToWorld;
  const glm::vec3 mount(local[3]);
  // The product acts right to left: the wheel's own turn, mount to origin, spin, steer, then out
  // to the dropped mount. With the mount at y 0.5 and a drop of 0.3, the centre lands at y 0.2.
  // Spinning before steering keeps the axle turning with the steered wheel.
  glm::mat4 pose = glm::translate(glm::mat4(1.0f), mount + glm::vec3(0.0f, -drop, 0.0f));
  pose = glm::rotate(pose, s.steerAngle, glm::vec3(0, 1, 0));
  pose = glm::rotate(pose, s.rotation, glm::vec3(1, 0, 0));
  pose = glm::translate(pose, -mount);
  return vehicleToWorld * pose * local;
}

const eng::GameObject* wheelVehicle(const eng::GameObject& wheelObject) {
  const eng::GameObject* body = nullptr;
  for (const eng::GameObject* o = wheelObject.parent(); o; o = o->parent()) {
    if (o->getComponent<VehicleController>()) return o;
    // Only remembered, because a VehicleController further up still wins over a nearer RigidBody.
    if (!body && o->getComponent<RigidBody>()) body = o;
  }
  return body;
}

std::optional<RopeEnds> towRopeEnds(const eng::GameObject& ropeObject) {
  const VehicleController* vehicle = nullptr;
  for (const eng::GameObject* o = &ropeObject; o && !vehicle; o = o->parent()) vehicle = o->getComponent<VehicleController>();
  if (!vehicle) return std::nullopt;
  for (const eng::Handle& h : TrailerLink::enabledLinks()) {
    const auto* link = dynamic_cast<const TrailerLink*>(eng::resolveComponent(h));
    if (!link || !link->attached() || link->towingVehicle() != vehicle) continue;
    const eng::GameObject& towed = link->object();
    RopeEnds ends;
    ends.hitch = glm::vec3(vehicle->object().worldMatrix() * glm::vec4(link->hitch, 1.0f));
    const glm::mat4 towedToWorld = towed.worldMatrix();
    // Taken into the towed body's own frame so that height and nose follow its tilt. A box centred
    // at z 0.2 and 4 long puts the nose at 2.2; without a box it stays at the object's origin, z
    // 0.
    const glm::vec3 hitchThere = glm::vec3(glm::inverse(towedToWorld) * glm::vec4(ends.hitch, 1.0f));
    float nose = 0.0f;
    if (const auto* box = towed.getComponent<BoxCollider>()) nose = box->center.z + 0.5f * box->size.z;
    ends.towed = glm::vec3(towedToWorld * glm::vec4(0.0f, hitchThere.y, nose, 1.0f));
    return ends;
  }
  return std::nullopt;
}

LampState lampState(const VehicleController& vehicle) {
  const VehicleInput in = vehicle.effectiveInput();
  const float kmh = vehicle.speedKmh();
  LampState lamps;
  // The brake pedal also asks for reverse near standstill: at speed 0 with the engine running it
  // lights reverse, with the engine off it lights the brake lamp. The next line depends on this
  // result.
  lamps.reverse = kmh < -kStandstillKmh || (vehicle.engineRunning() && in.brake > kPedalDown && kmh < kStandstillKmh);
  lamps.brake = in.handbrake || (in.brake > kPedalDown && !lamps.reverse);
  return lamps;
}

}  // namespace platform
