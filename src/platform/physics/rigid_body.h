// rigid_body.h - a simulated body on a scene object.
//
// The body's shape is made of every non-trigger collider on its object and on descendants that
// have no RigidBody of their own (one compound body). With no collider it still moves, but
// touches nothing. Scene fields: mass (kg), drag, angularDrag, isKinematic, useGravity,
// centerOfMass (in the object's frame; lower it to steady a vehicle).
//
// Drag is a coefficient: each fixed step of dt seconds the velocity is multiplied by
// 1 / (1 + drag * dt). A kinematic body is moved only by game code (its object's transform)
// and pushes dynamic bodies out of its way; gravity and drag do not touch it.
#pragma once
#include <glm/glm.hpp>
#include <optional>

#include "platform/physics/physics_component.h"

namespace platform {

class RigidBody : public PhysicsComponent {
 public:
  float mass = 1.0f;
  float linearDrag = 0.0f;  // scene field "drag"
  float angularDrag = 0.05f;
  bool isKinematic = false;
  bool useGravity = true;
  glm::vec3 centerOfMass{0.0f};

  // --- Velocity (world space, m/s and rad/s) ------------------------------------------------
  // While the body is not simulated yet (its object was inactive or the world has not read
  // the scene since), the set value is kept and the body starts with it.
  glm::vec3 velocity() const;
  void setVelocity(const glm::vec3& v);
  glm::vec3 angularVelocity() const;
  void setAngularVelocity(const glm::vec3& w);

  // --- Drag and kinematic flag (both traced) ------------------------------------------------
  // Negative or non-finite drag is taken as 0, with a warning.
  float drag() const { return linearDrag; }
  void setDrag(float drag);
  bool kinematic() const { return isKinematic; }
  // Turning kinematic freezes the body where it is (its velocity becomes zero); turning back
  // makes it dynamic again, starting at rest.
  void setKinematic(bool kinematic);
  void setUseGravity(bool use);

  // --- Used by the physics backend -------------------------------------------------------------
  // The mass the simulation uses: the field, or 1 kg (with a warning at wake) when it is not a
  // positive finite number.
  float simulatedMass() const;
  // Velocities set while the body was not simulated; the backend takes them when it creates
  // the body.
  std::optional<glm::vec3> takePendingVelocity();
  std::optional<glm::vec3> takePendingAngularVelocity();

  void awake() override;

 private:
  std::optional<glm::vec3> pendingVelocity_;
  std::optional<glm::vec3> pendingAngularVelocity_;
};

}  // namespace platform
