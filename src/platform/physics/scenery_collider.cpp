// scenery_collider.cpp - scenery file loading and registration.
#include "platform/physics/scenery_collider.h"

#include "engine/log.h"
#include "engine/object.h"
#include "engine/registry.h"
#include "platform/physics/rigid_body.h"
#include "world/scenery_list.h"

namespace platform {

// Reads once per file name: a name that failed is not read again each frame.
bool SceneryCollider::load(std::string& problem) const {
  if (tried_ && listPath_ == file) {
    problem = problem_;
    return list_ != nullptr;
  }
  tried_ = true;
  listPath_ = file;
  problem_.clear();
  list_ = file.empty() ? nullptr : world::loadSceneryList(file, problem_);
  if (file.empty()) problem_ = "no scenery file given";
  problem = problem_;
  return list_ != nullptr;
}

const world::SceneryList* SceneryCollider::list() const { return sharedList().get(); }

std::shared_ptr<const world::SceneryList> SceneryCollider::sharedList() const {
  std::string problem;
  load(problem);
  return list_;
}

void SceneryCollider::awake() {
  std::string problem;
  if (!load(problem)) eng::warn("SceneryCollider on " + object().path() + ": file: " + file + ": " + problem);
}

void SceneryCollider::onEnable() {
  for (eng::GameObject* o = &object(); o; o = o->parent())
    if (o->getComponent<RigidBody>()) {
      eng::warn("SceneryCollider on " + object().path() + ": scenery cannot move with the RigidBody on " + o->path() +
                "; it is left out");
      break;
    }
  PhysicsComponent::onEnable();
}

}  // namespace platform

using platform::SceneryCollider;

OFFROAD_COMPONENT(SceneryCollider) { t.field("file", &SceneryCollider::file); }
