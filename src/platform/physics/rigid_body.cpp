// rigid_body.cpp - rigid body fields, velocity access and registration.
#include "platform/physics/rigid_body.h"

#include <cmath>

#include "engine/log.h"
#include "engine/object.h"
#include "engine/registry.h"
#include "engine/trace.h"
#include "platform/physics/physics_world.h"

namespace platform {
namespace {
bool finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
}  // namespace

// The simulated value wins. Without one, a kinematic body reads as zero, and a dynamic body reads
// back what setVelocity stored, or zero if nothing was set.
glm::vec3 RigidBody::velocity() const {
  glm::vec3 linear, angular;
  if (PhysicsWorld* w = PhysicsWorld::current(); w && w->velocityOf(*this, linear, angular)) return linear;
  return isKinematic ? glm::vec3(0.0f) : pendingVelocity_.value_or(glm::vec3(0.0f));
}

glm::vec3 RigidBody::angularVelocity() const {
  glm::vec3 linear, angular;
  if (PhysicsWorld* w = PhysicsWorld::current(); w && w->velocityOf(*this, linear, angular)) return angular;
  return isKinematic ? glm::vec3(0.0f) : pendingAngularVelocity_.value_or(glm::vec3(0.0f));
}

void RigidBody::setVelocity(const glm::vec3& v) {
  if (!finite(v)) {
    eng::warn("RigidBody on " + object().path() + ": setVelocity with a non-finite value ignored");
    return;
  }
  PhysicsWorld* w = PhysicsWorld::current();
  // The world takes both velocities in one call, so the current angular velocity is read and
  // handed back unchanged. When the world has no simulated body yet, the call returns false and
  // only the linear value is stored.
  if (w && w->setVelocityOf(*this, v, angularVelocity())) return;
  pendingVelocity_ = v;
}

void RigidBody::setAngularVelocity(const glm::vec3& a) {
  if (!finite(a)) {
    eng::warn("RigidBody on " + object().path() + ": setAngularVelocity with a non-finite value ignored");
    return;
  }
  PhysicsWorld* w = PhysicsWorld::current();
  // The mirror of setVelocity: here the linear velocity is the one passed through unchanged.
  if (w && w->setVelocityOf(*this, velocity(), a)) return;
  pendingAngularVelocity_ = a;
}

void RigidBody::setDrag(float drag) {
  if (!std::isfinite(drag) || drag < 0.0f) {
    eng::warn("RigidBody on " + object().path() + ": drag " + std::to_string(drag) + " taken as 0");
    drag = 0.0f;
  }
  // Unlike the two flag setters below, this makes no call into the world.
  linearDrag = drag;
  // Traced after the correction, so setDrag(-2) is traced as 0.
  eng::trace().event("drag", {{"path", object().path()}, {"drag", eng::traceNumber(drag)}});
}

void RigidBody::setKinematic(bool kinematic) {
  isKinematic = kinematic;
  eng::trace().event("kinematic", {{"path", object().path()}, {"kinematic", kinematic}});
  // Velocities stored before the switch are dropped; otherwise they would reappear once the body
  // is made dynamic again.
  if (kinematic) {
    pendingVelocity_.reset();
    pendingAngularVelocity_.reset();
  }
  // The flag must already be set here, since the world is handed the body itself rather than the
  // new value.
  if (PhysicsWorld* w = PhysicsWorld::current()) w->bodySettingsChanged(*this);
}

void RigidBody::setUseGravity(bool use) {
  useGravity = use;
  if (PhysicsWorld* w = PhysicsWorld::current()) w->bodySettingsChanged(*this);
}

// The field is left as it was: a mass of -5 still reads -5 while the simulation gets 1. Code that
// needs the effective mass must call this.
float RigidBody::simulatedMass() const { return std::isfinite(mass) && mass > 0.0f ? mass : 1.0f; }

// Taking a value also empties it, so a second call returns nothing and an old velocity cannot be
// applied twice.
std::optional<glm::vec3> RigidBody::takePendingVelocity() { return std::exchange(pendingVelocity_, std::nullopt); }
std::optional<glm::vec3> RigidBody::takePendingAngularVelocity() {
  return std::exchange(pendingAngularVelocity_, std::nullopt);
}

void RigidBody::awake() {
  const std::string where = "RigidBody on " + object().path() + ": ";
  // Mass is only warned about, not replaced as the drags and center are, because simulatedMass()
  // substitutes 1 on each read.
  if (!(std::isfinite(mass) && mass > 0.0f)) eng::warn(where + "mass must be a positive number; 1 is used");
  if (!std::isfinite(linearDrag) || linearDrag < 0.0f) {
    eng::warn(where + "drag must be zero or more; 0 is used");
    linearDrag = 0.0f;
  }
  if (!std::isfinite(angularDrag) || angularDrag < 0.0f) {
    eng::warn(where + "angularDrag must be zero or more; 0 is used");
    angularDrag = 0.0f;
  }
  if (!finite(centerOfMass)) {
    eng::warn(where + "centerOfMass must be finite; the object's origin is used");
    centerOfMass = glm::vec3(0.0f);
  }
  // The count includes this component, so one is normal. With two on an object, each gives the
  // warning when it wakes. The scene scan stops at the first, which is the one simulated.
  int bodies = 0;
  for (auto& c : object().components())
    if (dynamic_cast<RigidBody*>(c.get())) ++bodies;
  if (bodies > 1) eng::warn(where + "the object has more than one RigidBody; only the first is simulated");
}

}  // namespace platform

using platform::RigidBody;

OFFROAD_COMPONENT(RigidBody) {
  t.field("mass", &RigidBody::mass);
  // The scene name differs from the member name; scenes depend on the quoted one.
  t.field("drag", &RigidBody::linearDrag);
  t.field("angularDrag", &RigidBody::angularDrag);
  t.field("isKinematic", &RigidBody::isKinematic);
  t.field("useGravity", &RigidBody::useGravity);
  t.field("centerOfMass", &RigidBody::centerOfMass);
}
