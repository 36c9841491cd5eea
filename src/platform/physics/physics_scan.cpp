// physics_scan.cpp - depth-first walk of the active scene collecting bodies, statics and zones.
#include "platform/physics/physics_scan.h"

#include "engine/engine.h"
#include "platform/physics/colliders.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/scenery_collider.h"
#include "platform/physics/terrain_collider.h"

namespace platform {
namespace {

// The owner is an index into scene.bodies, or -1 for none. An index stays valid when push_back
// reallocates the vector, where a pointer would not. It is passed by value, so a body found in one
// subtree never leaks to its siblings.
void visit(eng::GameObject& o, int owner, PhysicsScene& scene) {
  if (!o.activeInHierarchy()) return;
  // The body is looked for in a pass of its own, so a collider listed before the RigidBody on the
  // same object still joins it. Only the first RigidBody starts a body.
  for (auto& c : o.components())
    if (dynamic_cast<RigidBody*>(c.get())) {
      scene.bodies.push_back({c->handle(), o.handle(), {}});
      owner = static_cast<int>(scene.bodies.size()) - 1;
      break;
    }
  ScannedZone zone{o.handle(), {}, owner >= 0 ? scene.bodies[static_cast<size_t>(owner)].rigidBody : eng::Handle{}};
  for (auto& c : o.components()) {
    if (auto* col = dynamic_cast<Collider*>(c.get())) {
      // The trigger test comes before the owner test: a trigger below a body goes to the zone and
      // never becomes part of the solid shape.
      if (col->isTrigger)
        zone.colliders.push_back(col->handle());
      else if (owner >= 0)
        scene.bodies[static_cast<size_t>(owner)].colliders.push_back(col->handle());
      else
        scene.statics.push_back({col->handle(), o.handle()});
    } else if (auto* terrain = dynamic_cast<TerrainCollider*>(c.get())) {
      // Ground under a body is dropped without a message here; TerrainCollider::onEnable gives the
      // warning.
      if (owner < 0) scene.statics.push_back({terrain->handle(), o.handle()});
    } else if (auto* scenery = dynamic_cast<SceneryCollider*>(c.get())) {
      if (owner < 0) scene.statics.push_back({scenery->handle(), o.handle()});
    }
  }
  if (!zone.colliders.empty()) scene.zones.push_back(std::move(zone));
  // Children come after their parent, so a parent body has the lower index. If a truck is body 0
  // and its first child starts body 1, the truck's next child is still visited with owner 0.
  for (size_t i = 0; i < o.childCount(); ++i) visit(*o.child(i), owner, scene);
}

}  // namespace

PhysicsScene scanPhysicsScene(const eng::Engine& engine) {
  PhysicsScene scene;
  const auto& roots = engine.roots();
  for (size_t i = 0; i < roots.size(); ++i) visit(*roots[i], -1, scene);
  return scene;
}

}  // namespace platform
