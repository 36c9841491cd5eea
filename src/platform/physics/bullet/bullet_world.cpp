// bullet_world.cpp - the Bullet world's set-up, fixed-step loop and body velocity access.
#include "platform/physics/bullet/bullet_world.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "platform/physics/bullet/bullet_convert.h"
#include "platform/physics/bullet/bullet_world_parts.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/trigger_delivery.h"

namespace platform::bullet {

BulletWorld::BulletWorld(eng::Engine& engine) : engine_(engine) {
  // Bullet's default pools hold 4096 contact manifolds and pair algorithms up front (4 MB); a
  // level has a few dozen touching pairs, and a pool that fills up falls back to the heap.
  btDefaultCollisionConstructionInfo pools;
  pools.m_defaultMaxPersistentManifoldPoolSize = 512;
  pools.m_defaultMaxCollisionAlgorithmPoolSize = 512;
  config_ = std::make_unique<btDefaultCollisionConfiguration>(pools);
  dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
  broadphase_ = std::make_unique<btDbvtBroadphase>();
  solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
  dynamics_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get());
  dynamics_->setGravity(btVector3(0, kGravity, 0));
  // Static objects and zones are moved by hand (pushChangedPoses updates their bounds).
  dynamics_->setForceUpdateAllAabbs(false);
}

BulletWorld::~BulletWorld() {
  // Listeners may still hold constraints and vehicles; they are told about every body first.
  while (!bodies_.empty()) removeBody(*bodies_.back());
  while (!zones_.empty()) removeZone(*zones_.back());
  while (!statics_.empty()) removeStatic(*statics_.back());
}

BulletWorldListener::BulletWorldListener(BulletWorld& world) : world_(world) { world_.addListener(this); }

BulletWorldListener::~BulletWorldListener() { world_.removeListener(this); }

void BulletWorld::addListener(BulletWorldListener* listener) { listeners_.push_back(listener); }

void BulletWorld::removeListener(BulletWorldListener* listener) {
  listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

void BulletWorld::advance(double gameSeconds) {
  sync();
  if (std::isfinite(gameSeconds) && gameSeconds > 0.0) accumulator_ += gameSeconds;
  // Sums of frame times that land on a step boundary by arithmetic must not wait a frame.
  constexpr double kSlack = 1e-9;
  int taken = 0;
  while (accumulator_ + kSlack >= kFixedStep && taken < kMaxSubSteps) {
    accumulator_ -= kFixedStep;
    fixedStep();
    ++taken;
  }
  if (accumulator_ + kSlack >= kFixedStep) accumulator_ = std::fmod(accumulator_, kFixedStep);
  if (accumulator_ < 0.0) accumulator_ = 0.0;
}

void BulletWorld::fixedStep() {
  const float dt = static_cast<float>(kFixedStep);
  sync();
  pushChangedPoses();
  applyDrag(dt);
  for (BulletWorldListener* l : listeners_) l->beforeStep(dt);
  dynamics_->stepSimulation(dt, 0, dt);
  ++steps_;
  for (BulletWorldListener* l : listeners_) l->afterStep(dt);
  writeBackPoses();
  for (auto& [body, zone] : collectEntries()) deliverTriggerEntry(body, zone);
}

BulletWorld::Body* BulletWorld::findBody(eng::Handle rigidBody) const {
  auto it = bodyByComponent_.find(handleKey(rigidBody));
  return it == bodyByComponent_.end() ? nullptr : it->second;
}

btRigidBody* BulletWorld::bodyOf(eng::Handle rigidBody) const {
  Body* b = findBody(rigidBody);
  return b ? b->rb.get() : nullptr;
}

eng::Handle BulletWorld::componentOf(const btRigidBody& body) const {
  if (body.getUserIndex() != kTagBody) return {};
  return static_cast<const Body*>(body.getUserPointer())->rigidBody;
}

bool BulletWorld::velocityOf(const RigidBody& component, glm::vec3& linear, glm::vec3& angular) const {
  Body* b = findBody(component.handle());
  if (!b) return false;
  linear = toGlm(b->rb->getLinearVelocity());
  angular = toGlm(b->rb->getAngularVelocity());
  return true;
}

bool BulletWorld::setVelocityOf(const RigidBody& component, const glm::vec3& linear, const glm::vec3& angular) {
  Body* b = findBody(component.handle());
  if (!b) return false;
  if (b->kinematic) return true;  // a kinematic body moves only with its object
  b->rb->setLinearVelocity(toBt(linear));
  b->rb->setAngularVelocity(toBt(angular));
  return true;
}

void BulletWorld::bodySettingsChanged(const RigidBody& component) {
  if (Body* b = findBody(component.handle())) applyBodySettings(*b, component);
}

bool BulletWorld::staticBounds(glm::vec3& lo, glm::vec3& hi) const {
  if (statics_.empty()) return false;
  if (!staticBoundsKnown_) {
    btVector3 low(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), high = -low;
    for (const auto& s : statics_) {
      btVector3 a, b;
      s->co->getCollisionShape()->getAabb(s->co->getWorldTransform(), a, b);
      low.setMin(a);
      high.setMax(b);
    }
    staticLo_ = toGlm(low);
    staticHi_ = toGlm(high);
    staticBoundsKnown_ = true;
  }
  lo = staticLo_;
  hi = staticHi_;
  return true;
}

bool BulletWorld::groundHeight(float x, float z, float& y) const {
  glm::vec3 lo, hi;
  if (!staticBounds(lo, hi)) return false;
  const btVector3 from(x, hi.y + 1.0f, z), to(x, lo.y - 1.0f, z);
  btCollisionWorld::ClosestRayResultCallback hit(from, to);
  hit.m_collisionFilterMask = kStaticGroup;  // the ground only: no bodies, no zones
  dynamics_->rayTest(from, to, hit);
  if (!hit.hasHit()) return false;
  y = hit.m_hitPointWorld.y();
  return true;
}

}  // namespace platform::bullet
