// scenery_collider.h - a level's scenery file (world/scenery_list.h) on an object: the
// renderer draws its items as instances and the physics world builds one static shape of
// their solid parts (trunks, big rocks, fences, sign posts). "file" names the scenery file
// relative to the scene file. Always static; under a RigidBody it is left out, with a warning.
// A missing or damaged file is reported once with the object and gives no scenery; the game
// goes on.
#pragma once
#include <memory>
#include <string>

#include "platform/physics/physics_component.h"

namespace world {
struct SceneryList;
}

namespace platform {

class SceneryCollider : public PhysicsComponent {
 public:
  std::string file;

  // The file's items once read (awake, or the first call); null when it cannot be read.
  const world::SceneryList* list() const;
  std::shared_ptr<const world::SceneryList> sharedList() const;

  void awake() override;
  void onEnable() override;

 private:
  bool load(std::string& problem) const;
  mutable std::shared_ptr<const world::SceneryList> list_;
  mutable std::string listPath_;
  mutable std::string problem_;
  mutable bool tried_ = false;
};

}  // namespace platform
