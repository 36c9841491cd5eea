// physics_world.cpp - the current-world slot and the shared component base.
#include "platform/physics/physics_world.h"

#include "platform/physics/physics_component.h"

namespace platform {
namespace {
// Not owned here; null while no world is installed.
PhysicsWorld* gCurrent = nullptr;
}

PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld* PhysicsWorld::current() { return gCurrent; }
void PhysicsWorld::setCurrent(PhysicsWorld* world) { gCurrent = world; }

// The null check lets components start and stop with no world installed.
void PhysicsWorld::markCurrentDirty() {
  if (gCurrent) gCurrent->markDirty();
}

// All three hooks only mark the world; none of them reads the scene, so several changes can share
// one re-read.
void PhysicsComponent::onEnable() { PhysicsWorld::markCurrentDirty(); }
void PhysicsComponent::onDisable() { PhysicsWorld::markCurrentDirty(); }
void PhysicsComponent::onDestroy() { PhysicsWorld::markCurrentDirty(); }

}  // namespace platform
