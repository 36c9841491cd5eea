// bullet_vehicles.h - one btRaycastVehicle per enabled VehicleController whose body is
// simulated; each fixed step feeds it the drive model's wheel forces and reports the wheels'
// state back to their WheelColliders.
#pragma once
#include <array>
#include <memory>
#include <vector>

#include "engine/handle.h"
#include "platform/physics/bullet/bullet_world.h"
#include "platform/vehicle/drive_model.h"

class btRaycastVehicle;
class btRigidBody;

namespace platform::bullet {

class WheelRaycaster;

class BulletVehicles : public BulletWorldListener {
 public:
  explicit BulletVehicles(BulletWorld& world);
  ~BulletVehicles() override;

  void bodyRemoving(btRigidBody& body) override;
  void reconciled() override;
  void beforeStep(float dt) override;
  void afterStep(float dt) override;

 private:
  struct Vehicle;
  void create(eng::Handle controller, btRigidBody& chassis, const std::array<eng::Handle, kWheelSlots>& wheels);
  void remove(size_t index);

  std::vector<std::unique_ptr<Vehicle>> vehicles_;  // creation order
};

}  // namespace platform::bullet
