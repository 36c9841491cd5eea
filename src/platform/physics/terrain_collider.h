// terrain_collider.h - static ground the vehicles drive on: a level's terrain file, a road
// ribbon or a height grid. Its fields and forms are plain data (world/ground_shape.h), which
// rendering reads without this header. Always static; a TerrainCollider under a RigidBody is
// left out, with a warning. Bad fields are reported with the object and field and give no
// ground; the game goes on.
#pragma once
#include <glm/glm.hpp>
#include <string>

#include "platform/physics/physics_component.h"
#include "world/ground_shape.h"

namespace platform {

class TerrainCollider : public PhysicsComponent, public world::GroundShape {
 public:
  float friction = 0.8f;

  // Waking warns about an invalid form once.
  void awake() override;
  void onEnable() override;
};

}  // namespace platform
