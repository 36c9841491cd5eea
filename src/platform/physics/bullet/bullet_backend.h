// bullet_backend.h - makes the Bullet physics world without exposing Bullet's headers.
#pragma once
#include <memory>

#include "platform/physics/physics_world.h"

namespace eng {
class Engine;
}

namespace platform::bullet {

std::unique_ptr<PhysicsWorld> makeBulletWorld(eng::Engine& engine);

}  // namespace platform::bullet
