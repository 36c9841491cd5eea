// physics_component.h - base of every component the physics world mirrors (bodies, colliders,
// wheels, tow links): it tells the world to re-read the scene whenever the component starts or
// stops taking part (its object becomes active or inactive in hierarchy, or is destroyed).
#pragma once
#include "engine/component.h"

namespace platform {

class PhysicsComponent : public eng::Component {
 public:
  // Overrides must call these so that the world notices the change.
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;
};

}  // namespace platform
