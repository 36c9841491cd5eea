// scenery_collider.cpp - scenery file warnings and registration.
#include "platform/physics/scenery_collider.h"

#include <string>

#include "engine/log.h"
#include "engine/object.h"
#include "engine/registry.h"
#include "platform/physics/rigid_body.h"

namespace platform {

void SceneryCollider::awake() {
  std::string problem;
  // A failed load is only warned about, and the component stays on its object. The text in problem
  // is filled in by load().
  if (!load(problem)) eng::warn("SceneryCollider on " + object().path() + ": file: " + file + ": " + problem);
}

void SceneryCollider::onEnable() {
  // The walk starts at the component's own object, so a RigidBody beside it counts too. It stops
  // at the nearest one, giving a single warning per enable.
  for (eng::GameObject* o = &object(); o; o = o->parent())
    if (o->getComponent<RigidBody>()) {
      eng::warn("SceneryCollider on " + object().path() + ": scenery cannot move with the RigidBody on " + o->path() +
                "; it is left out");
      break;
    }
  // Still called after the warning, so the world is marked dirty either way. The scan does the
  // leaving out.
  PhysicsComponent::onEnable();
}

}  // namespace platform

using platform::SceneryCollider;

OFFROAD_COMPONENT(SceneryCollider) { t.field<std::string>("file", &SceneryCollider::file); }
