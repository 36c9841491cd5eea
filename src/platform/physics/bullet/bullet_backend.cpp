// bullet_backend.cpp - the factory behind bullet_backend.h.
#include "platform/physics/bullet/bullet_backend.h"

#include "platform/physics/bullet/bullet_world.h"

namespace platform::bullet {

std::unique_ptr<PhysicsWorld> makeBulletWorld(eng::Engine& engine) { return std::make_unique<BulletWorld>(engine); }

}  // namespace platform::bullet
