// physics_scan.h - what the scene holds for the physics world, read in scene order.
//
// Only objects active in hierarchy count. A RigidBody starts a body; the solid colliders on
// its object and on descendants without a RigidBody of their own are its parts. Solid
// colliders with no RigidBody above them are static, each on its own. Every object with
// trigger colliders is one zone made of them, wherever it sits.
#pragma once
#include <vector>

#include "engine/handle.h"

namespace eng {
class Engine;
}

namespace platform {

struct ScannedBody {
  eng::Handle rigidBody;               // the RigidBody component
  eng::Handle object;
  std::vector<eng::Handle> colliders;  // BoxCollider / SphereCollider components
};

struct ScannedStatic {
  eng::Handle collider;  // BoxCollider, SphereCollider, TerrainCollider or SceneryCollider
  eng::Handle object;
};

struct ScannedZone {
  eng::Handle object;
  std::vector<eng::Handle> colliders;
  eng::Handle ownerBody;  // RigidBody the zone's object belongs to, if any (it never enters itself)
};

struct PhysicsScene {
  std::vector<ScannedBody> bodies;
  std::vector<ScannedStatic> statics;
  std::vector<ScannedZone> zones;
};

PhysicsScene scanPhysicsScene(const eng::Engine& engine);

}  // namespace platform
