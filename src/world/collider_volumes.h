// collider_volumes.h - where a box or sphere collider stands, as plain data: the colliders
// carry these (platform/physics/colliders.h) and rendering draws a collider left without a
// look from them, without the physics headers. Sizes are in the object's frame.
#pragma once
#include <glm/glm.hpp>

namespace world {

struct ColliderVolume {
  glm::vec3 center{0.0f};  // in the object's frame
  bool isTrigger = false;  // a trigger zone: not solid, not drawn
};

struct BoxVolume {
  glm::vec3 size{1.0f};  // full edge lengths
};

struct SphereVolume {
  float radius = 0.5f;
};

}  // namespace world
