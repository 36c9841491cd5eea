// bullet_world_parts.h - what the Bullet world keeps for each body, static collider and zone
// (shared by the bullet_world*.cpp files only).
#pragma once
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "platform/physics/bullet/bullet_world.h"

namespace platform::bullet {

// User index marks on Bullet objects, to tell bodies from zones in contact manifolds.
enum ObjectTag : int { kTagBody = 1, kTagStatic = 2, kTagZone = 3 };

struct BulletWorld::Body {
  unsigned long long seq = 0;
  eng::Handle rigidBody;
  eng::Handle object;
  std::vector<eng::Handle> colliders;
  OwnedShape shape;
  std::unique_ptr<btRigidBody> rb;
  btVector3 inertia{1, 1, 1};
  glm::vec3 comOffset{0.0f};  // centre of mass from the object's origin, object frame, scaled
  float mass = 1.0f;
  bool kinematic = false;
  unsigned long long poseVersion = 0;
};

struct BulletWorld::Static {
  eng::Handle collider;
  eng::Handle object;
  OwnedShape shape;
  std::unique_ptr<btCollisionObject> co;
  unsigned long long poseVersion = 0;
};

struct BulletWorld::Zone {
  unsigned long long seq = 0;
  eng::Handle object;
  eng::Handle ownerBody;
  std::vector<eng::Handle> colliders;
  OwnedShape shape;
  std::unique_ptr<btCollisionObject> co;
  unsigned long long poseVersion = 0;
};

// Masks that go with the groups in bullet_world.h.
constexpr int kBodyMask = btBroadphaseProxy::AllFilter;
constexpr int kKinematicMask = BulletWorld::kBodyGroup | BulletWorld::kZoneGroup;
constexpr int kStaticMask = BulletWorld::kBodyGroup;
constexpr int kZoneMask = BulletWorld::kBodyGroup | BulletWorld::kKinematicGroup;

}  // namespace platform::bullet
