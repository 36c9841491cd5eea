// colliders.h - box and sphere colliders.
//
// A collider belongs to the nearest RigidBody on its object or an ancestor (one compound body);
// with none it is static. A collider marked isTrigger is not solid: its object is a trigger
// zone, and rigid bodies entering it are reported (trigger_delivery.h). Sizes are in the
// object's frame and scale with it (scale is read when the body is built).
#pragma once
#include <glm/glm.hpp>

#include "platform/physics/physics_component.h"

namespace platform {

class Collider : public PhysicsComponent {
 public:
  glm::vec3 center{0.0f};  // in the object's frame
  bool isTrigger = false;
  float friction = 0.6f;   // a compound body uses its first collider's value

  // Checks the shared fields (a bad value is replaced, with a warning naming object and field);
  // subclasses call it from their own awake().
  void awake() override;
};

class BoxCollider : public Collider {
 public:
  glm::vec3 size{1.0f};  // full edge lengths
  void awake() override;
};

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;
  void awake() override;
};

}  // namespace platform
