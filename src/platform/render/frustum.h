// frustum.h - a camera's view volume as six planes, for leaving out what it cannot see.
//
// The planes come from a view-projection matrix of the engine's convention (clip depth -w..w,
// camera_view.h), normals pointing inwards. The tests are conservative: a box or sphere
// reported outside is wholly outside; one near a corner of the volume may be reported inside.
#pragma once
#include <glm/glm.hpp>

namespace platform {

struct Box3 {
  glm::vec3 min{0.0f}, max{0.0f};
};

class Frustum {
 public:
  // --- Making -------------------------------------------------------------------------------------
  explicit Frustum(const glm::mat4& viewProjection);

  // --- Tests (world space) ------------------------------------------------------------------------
  // False only when the box (min <= max) lies wholly outside one plane.
  bool intersects(const Box3& box) const;
  bool intersectsSphere(const glm::vec3& centre, float radius) const;

 private:
  glm::vec4 planes_[6];  // (normal, d): inside where dot(normal, p) + d >= 0
};

// --- Boxes -----------------------------------------------------------------------------------------
// The world box around `box` (in an object's frame) carried by `toWorld`.
Box3 transformBox(const Box3& box, const glm::mat4& toWorld);
// Distance from `point` to the nearest point of `box`; 0 inside it.
float distanceToBox(const glm::vec3& point, const Box3& box);

}  // namespace platform
