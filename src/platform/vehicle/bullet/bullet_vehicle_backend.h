// bullet_vehicle_backend.h - makes the Bullet side of the vehicle package without exposing
// Bullet's headers.
#pragma once
#include <memory>

#include "platform/vehicle/vehicle_backend.h"

namespace platform {
class PhysicsWorld;
}

namespace platform::bullet {

// `world` must be the Bullet world (bullet_backend.h); for any other world, nullptr.
std::unique_ptr<VehicleBackend> makeBulletVehicles(PhysicsWorld& world);

}  // namespace platform::bullet
