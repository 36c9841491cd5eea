// wheel_raycaster.h - the suspension rays of one vehicle: they hit solid ground and bodies,
// never the vehicle's own chassis or a trigger zone (driving through a zone must not drop
// the wheels).
#pragma once
#include <BulletDynamics/Vehicle/btVehicleRaycaster.h>

class btCollisionObject;
class btCollisionWorld;

namespace platform::bullet {

class WheelRaycaster : public btVehicleRaycaster {
 public:
  WheelRaycaster(btCollisionWorld& world, const btCollisionObject& chassis) : world_(world), chassis_(chassis) {}
  void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override;

 private:
  btCollisionWorld& world_;
  const btCollisionObject& chassis_;
};

}  // namespace platform::bullet
