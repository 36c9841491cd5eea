// terrain_collider.cpp - terrain field checks and registration.
#include "platform/physics/terrain_collider.h"

#include <cmath>
#include <string>

#include "engine/log.h"
#include "engine/object.h"
#include "engine/registry.h"
#include "platform/physics/rigid_body.h"

namespace platform {

void TerrainCollider::awake() {
  const std::string where = "TerrainCollider on " + object().path() + ": ";
  std::string problem;
  // form() returns the kind of ground and writes the reason into problem. An invalid form leaves
  // the fields as they are.
  if (form(&problem) == Form::Invalid) eng::warn(where + problem + "; no ground is made");
  // Checked whatever the form, so a component with a bad shape and a bad friction gives both
  // warnings. NaN is caught by the finiteness test, and zero is accepted.
  if (!std::isfinite(friction) || friction < 0.0f) {
    eng::warn(where + "friction must be zero or more; 0.8 is used");
    friction = 0.8f;
  }
}

void TerrainCollider::onEnable() {
  // Covers the object itself and every ancestor. This runs on each enable, so the warning repeats
  // when the object is switched off and on, while those in awake() do not.
  for (eng::GameObject* o = &object(); o; o = o->parent())
    if (o->getComponent<RigidBody>()) {
      eng::warn("TerrainCollider on " + object().path() + ": ground cannot move with the RigidBody on " + o->path() +
                "; it is left out");
      break;
    }
  // The base call must stay: it tells the world to re-read the scene, without which newly enabled
  // ground might not be noticed.
  PhysicsComponent::onEnable();
}

}  // namespace platform

using platform::TerrainCollider;

// The shape's fields live in world::GroundShape, hence the explicit field types.
OFFROAD_COMPONENT(TerrainCollider) {
  // These names are what scenes use, so renaming a member must leave its quoted name alone.
  t.field<std::string>("heightmap", &TerrainCollider::heightmap);
  t.field<std::vector<glm::vec3>>("points", &TerrainCollider::points);
  t.field<float>("width", &TerrainCollider::width);
  t.field<std::vector<float>>("heights", &TerrainCollider::heights);
  t.field<int>("columns", &TerrainCollider::columns);
  t.field<float>("cellSize", &TerrainCollider::cellSize);
  t.field<float>("friction", &TerrainCollider::friction);
}
