// bullet_convert.h - conversions between the engine's GLM values and Bullet's, and the
// object poses the physics backend reads.
#pragma once
#include <LinearMath/btTransform.h>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/object.h"

namespace platform::bullet {

inline btVector3 toBt(const glm::vec3& v) { return btVector3(v.x, v.y, v.z); }
inline glm::vec3 toGlm(const btVector3& v) { return glm::vec3(v.x(), v.y(), v.z()); }
inline btQuaternion toBt(const glm::quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline glm::quat toGlm(const btQuaternion& q) { return glm::quat(q.w(), q.x(), q.y(), q.z()); }

// World position and rotation of the object (scale is not part of a physics pose).
inline btTransform objectPose(const eng::GameObject& o) { return btTransform(toBt(o.rotation()), toBt(o.position())); }

// Component-wise product of the local scales up the chain.
inline glm::vec3 worldScale(const eng::GameObject& o) {
  glm::vec3 s = o.localScale();
  for (const eng::GameObject* p = o.parent(); p; p = p->parent()) s *= p->localScale();
  return s;
}

// Changes whenever the object or any ancestor changes its transform (each counter only grows).
inline unsigned long long chainVersion(const eng::GameObject& o) {
  unsigned long long v = 0;
  for (const eng::GameObject* p = &o; p; p = p->parent()) v += p->transformVersion();
  return v;
}

inline int depthOf(const eng::GameObject& o) {
  int d = 0;
  for (const eng::GameObject* p = o.parent(); p; p = p->parent()) ++d;
  return d;
}

}  // namespace platform::bullet
