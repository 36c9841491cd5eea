// vehicle_visuals.h - what a vehicle's looks follow: where each wheel is drawn and which lamps
// are lit. Read-only views of the physics state for the renderer.
//
// A shape on a wheel's object is drawn where the physics wheel is: its object marks the top of
// the suspension, so the shape drops by the suspension's length along the vehicle's down
// axis, steers about the vehicle's up axis (positive to the right) and spins about its axle
// (the vehicle's X axis; positive rolls the wheel forward), in that order, before its own turn
// relative to the vehicle (a cylinder laid on its side). A wheel the physics has not stepped
// yet hangs at its full suspension distance.
//
// A tow rope on a vehicle that tows something runs from the towing vehicle's hitch to the
// middle of the towed body's nose (the front of its box collider, at the hitch's height).
#pragma once
#include <glm/glm.hpp>
#include <optional>

namespace eng {
class GameObject;
}

namespace platform {

class VehicleController;
class WheelCollider;

// --- Wheels ------------------------------------------------------------------------------------------
// `wheelToWorld` is the wheel object's world matrix and `vehicleToWorld` its vehicle's (the
// object whose RigidBody the wheel is mounted on); the result maps the wheel object's own
// space to where the physics wheel is.
glm::mat4 posedWheelTransform(const WheelCollider& wheel, const glm::mat4& wheelToWorld, const glm::mat4& vehicleToWorld);
// The object the wheel on `wheelObject` is mounted on: its nearest ancestor with a
// VehicleController, else with a RigidBody; nullptr when none.
const eng::GameObject* wheelVehicle(const eng::GameObject& wheelObject);

// --- Tow ropes --------------------------------------------------------------------------------------
struct RopeEnds {
  glm::vec3 hitch{0.0f}, towed{0.0f};  // world positions
};
// Where the rope on `ropeObject` runs while its vehicle (an ancestor with a VehicleController)
// tows a TrailerLink; nullopt while it tows nothing.
std::optional<RopeEnds> towRopeEnds(const eng::GameObject& ropeObject);

// --- Lamps -----------------------------------------------------------------------------------------
struct LampState {
  bool brake = false;    // braking while rolling forward, or the handbrake
  bool reverse = false;  // reversing, or rolling backwards
};
LampState lampState(const VehicleController& vehicle);

}  // namespace platform
