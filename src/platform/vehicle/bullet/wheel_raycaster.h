// wheel_raycaster.h - the suspension rays of one vehicle: they hit solid ground and bodies,
// never the vehicle's own chassis or a trigger zone (driving through a zone must not drop
// the wheels). Each ray also reports the ground's surface where it hits (world/terrain_map.h).
#pragma once
#include <BulletDynamics/Vehicle/btVehicleRaycaster.h>

#include <vector>

#include "world/terrain_map.h"

class btCollisionObject;
class btCollisionWorld;

namespace platform::bullet {

class WheelRaycaster : public btVehicleRaycaster {
 public:
  WheelRaycaster(btCollisionWorld& world, const btCollisionObject& chassis) : world_(world), chassis_(chassis) {}
  void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override;

  // The vehicle casts one ray a wheel, in wheel order, each time it updates. Call beginStep
  // before a step; after it, surfaceOf(i) is the surface under wheel i of `wheels` at its last
  // ray (the track's where it hit nothing).
  void beginStep() { surfaces_.clear(); }
  world::Surface surfaceOf(int wheel, int wheels) const;

 private:
  std::vector<world::Surface> surfaces_;
  btCollisionWorld& world_;
  const btCollisionObject& chassis_;
};

}  // namespace platform::bullet
