// bullet_vehicle_backend.cpp - the vehicle package's Bullet side: vehicles, then tow links
// (links need the vehicles' bodies, which the world made first).
#include "platform/vehicle/bullet/bullet_vehicle_backend.h"

#include "engine/log.h"
#include "platform/physics/bullet/bullet_world.h"
#include "platform/vehicle/bullet/bullet_tow_links.h"
#include "platform/vehicle/bullet/bullet_vehicles.h"

namespace platform::bullet {
namespace {

class BulletVehiclePackage : public VehicleBackend {
 public:
  explicit BulletVehiclePackage(BulletWorld& world) : vehicles_(world), links_(world) {}

 private:
  BulletVehicles vehicles_;
  BulletTowLinks links_;
};

}  // namespace

std::unique_ptr<VehicleBackend> makeBulletVehicles(PhysicsWorld& world) {
  auto* bullet = dynamic_cast<BulletWorld*>(&world);
  if (!bullet) {
    eng::warn("vehicle package: the physics world is not the Bullet world; vehicles will not drive");
    return nullptr;
  }
  return std::make_unique<BulletVehiclePackage>(*bullet);
}

}  // namespace platform::bullet
