// install_physics.cpp - wiring the Bullet world and the Bullet vehicle package into an engine.
#include "platform/vehicle/bullet/install_physics.h"

#include "engine/engine.h"
#include "platform/physics/bullet/bullet_backend.h"
#include "platform/vehicle/bullet/bullet_vehicle_backend.h"
#include "platform/vehicle/vehicle_input.h"

namespace platform {

PhysicsInstallation::PhysicsInstallation(eng::Engine& engine) : engine_(engine) {
  world_ = bullet::makeBulletWorld(engine);
  vehicles_ = bullet::makeBulletVehicles(*world_);
  previous_ = PhysicsWorld::current();
  PhysicsWorld::setCurrent(world_.get());
  PhysicsWorld* world = world_.get();
  VehicleSoundFeed* sound = &sound_;
  // Game time is taken from the engine's double clock, so frame times add up without float drift.
  system_ = engine.addSystem(eng::Phase::Physics, [world, sound, &engine, last = engine.time()]() mutable {
    double now = engine.time();
    world->advance(now - last);
    sound->step(static_cast<float>(now - last));
    last = now;
  });
  engine.setSceneBuiltHook([world] {
    VehicleInput::shared().clear();
    world->markDirty();
    world->sync();
  });
  // Whatever the engine already holds (objects made before installation) is read at the first step.
  world_->markDirty();
}

PhysicsInstallation::~PhysicsInstallation() {
  engine_.removeSystem(system_);
  engine_.setSceneBuiltHook(nullptr);
  if (PhysicsWorld::current() == world_.get()) PhysicsWorld::setCurrent(previous_);
  vehicles_.reset();  // vehicles and tow links go before the bodies they use
  world_.reset();
}

std::unique_ptr<PhysicsInstallation> installPhysics(eng::Engine& engine) {
  return std::make_unique<PhysicsInstallation>(engine);
}

}  // namespace platform
