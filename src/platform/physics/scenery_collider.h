// scenery_collider.h - a level's scenery file (world/scenery_list.h) on an object: the
// renderer draws its items as instances and the physics world builds one static shape of
// their solid parts (trunks, big rocks, fences, sign posts). Its "file" is plain data
// (world/scenery_placement.h), which rendering reads without this header. Always static; under
// a RigidBody it is left out, with a warning. A missing or damaged file is reported once with
// the object and gives no scenery; the game goes on.
#pragma once
#include "platform/physics/physics_component.h"
#include "world/scenery_placement.h"

namespace platform {

class SceneryCollider : public PhysicsComponent, public world::SceneryPlacement {
 public:
  void awake() override;
  void onEnable() override;
};

}  // namespace platform
