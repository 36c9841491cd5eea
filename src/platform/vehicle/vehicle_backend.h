// vehicle_backend.h - the simulation side of the vehicle package, owned by the physics
// installation (install_physics.h); it reads VehicleController, WheelCollider and TrailerLink
// each physics step.
#pragma once

namespace platform {

class VehicleBackend {
 public:
  virtual ~VehicleBackend() = default;
};

}  // namespace platform
