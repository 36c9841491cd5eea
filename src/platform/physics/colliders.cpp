// colliders.cpp - collider field checks and registration.
#include "platform/physics/colliders.h"

#include <cmath>

#include "engine/log.h"
#include "engine/object.h"
#include "engine/registry.h"

namespace platform {

// Shared checks that run before a subclass checks its own shape. A bad value is overwritten in the
// field itself, so later readers get the replacement. One non-finite component discards the whole
// center: (2, NaN, 0) becomes (0, 0, 0).
void Collider::awake() {
  if (!(std::isfinite(center.x) && std::isfinite(center.y) && std::isfinite(center.z))) {
    eng::warn(typeName() + " on " + object().path() + ": center must be finite; [0, 0, 0] is used");
    center = glm::vec3(0.0f);
  }
  // The finiteness test is needed beside the comparison because NaN < 0 is false. Zero passes and
  // stays as a frictionless surface.
  if (!std::isfinite(friction) || friction < 0.0f) {
    eng::warn(typeName() + " on " + object().path() + ": friction must be zero or more; 0.6 is used");
    friction = 0.6f;
  }
}

void BoxCollider::awake() {
  Collider::awake();
  // Unlike friction, a size of zero is refused. One bad axis resets all three, so (4, 0, 2)
  // becomes a unit cube rather than (4, 1, 2).
  if (!(std::isfinite(size.x) && std::isfinite(size.y) && std::isfinite(size.z)) || size.x <= 0.0f ||
      size.y <= 0.0f || size.z <= 0.0f) {
    eng::warn("BoxCollider on " + object().path() + ": size must be positive in x, y and z; 1 is used");
    size = glm::vec3(1.0f);
  }
}

void SphereCollider::awake() {
  Collider::awake();
  if (!std::isfinite(radius) || radius <= 0.0f) {
    eng::warn("SphereCollider on " + object().path() + ": radius must be positive; 0.5 is used");
    radius = 0.5f;
  }
}

}  // namespace platform

using platform::BoxCollider;
using platform::SphereCollider;

// The field types are spelled out because a pointer to an inherited member has the type of the
// base that declares it.
OFFROAD_COMPONENT(BoxCollider) {
  t.field<glm::vec3>("center", &BoxCollider::center);
  t.field<glm::vec3>("size", &BoxCollider::size);
  t.field<bool>("isTrigger", &BoxCollider::isTrigger);
  t.field<float>("friction", &BoxCollider::friction);
}

OFFROAD_COMPONENT(SphereCollider) {
  t.field<glm::vec3>("center", &SphereCollider::center);
  t.field<float>("radius", &SphereCollider::radius);
  t.field<bool>("isTrigger", &SphereCollider::isTrigger);
  t.field<float>("friction", &SphereCollider::friction);
}
