// install_physics.h - hooks physics and the vehicle package into an engine.
//
//   auto physics = platform::installPhysics(engine);   // keep it while the engine runs
//
// Makes a Bullet world current, adds it to the engine's physics phase (fixed steps of the
// frame's game time, then trigger entries) and to the scene-built hook (the new scene's bodies
// exist before its first frame; the shared vehicle input is cleared). Objects activated,
// deactivated or destroyed later add or remove their bodies before the next step. After each
// step the player vehicle's sound goes to the audio output (vehicle_sound_feed.h).
// Destroy the installation before its engine; the previous world becomes current again.
#pragma once
#include <memory>

#include "platform/physics/physics_world.h"
#include "platform/vehicle/vehicle_sound_feed.h"

namespace eng {
class Engine;
}

namespace platform {

class VehicleBackend;

class PhysicsInstallation {
 public:
  explicit PhysicsInstallation(eng::Engine& engine);
  ~PhysicsInstallation();
  PhysicsInstallation(const PhysicsInstallation&) = delete;
  PhysicsInstallation& operator=(const PhysicsInstallation&) = delete;

  PhysicsWorld& world() { return *world_; }

 private:
  eng::Engine& engine_;
  std::unique_ptr<PhysicsWorld> world_;
  std::unique_ptr<VehicleBackend> vehicles_;
  PhysicsWorld* previous_ = nullptr;
  VehicleSoundFeed sound_;
  int system_ = 0;
};

std::unique_ptr<PhysicsInstallation> installPhysics(eng::Engine& engine);

}  // namespace platform
