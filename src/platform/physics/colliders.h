// colliders.h - box and sphere colliders.
//
// A collider belongs to the nearest RigidBody on its object or an ancestor (one compound body);
// with none it is static. A collider marked isTrigger is not solid: its object is a trigger
// zone, and rigid bodies entering it are reported (trigger_delivery.h). Sizes are in the
// object's frame and scale with it (scale is read when the body is built). Where each stands is
// plain data (world/collider_volumes.h), which rendering reads without this header.
#pragma once
#include <glm/glm.hpp>

#include "platform/physics/physics_component.h"
#include "world/collider_volumes.h"

namespace platform {

class Collider : public PhysicsComponent, public world::ColliderVolume {
 public:
  float friction = 0.6f;   // a compound body uses its first collider's value

  // Checks the shared fields (a bad value is replaced, with a warning naming object and field);
  // subclasses call it from their own awake().
  void awake() override;
};

class BoxCollider : public Collider, public world::BoxVolume {
 public:
  void awake() override;
};

class SphereCollider : public Collider, public world::SphereVolume {
 public:
  void awake() override;
};

}  // namespace platform
