// bullet_world_poses.cpp - poses between scene objects and Bullet, and the drag the world applies.
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "platform/physics/bullet/bullet_convert.h"
#include "platform/physics/bullet/bullet_world.h"
#include "platform/physics/bullet/bullet_world_parts.h"
#include "platform/physics/rigid_body.h"

namespace platform::bullet {
namespace {

float usableDrag(float d) { return std::isfinite(d) && d > 0.0f ? d : 0.0f; }

}  // namespace

// Game code moved an object since the last step (its transform or an ancestor's changed):
// dynamic bodies are teleported keeping their velocity, kinematic bodies are moved (Bullet
// derives their velocity from the move), static colliders and zones follow.
void BulletWorld::pushChangedPoses() {
  for (auto& b : bodies_) {
    eng::GameObject* obj = engine_.get(b->object);
    if (!obj) continue;
    unsigned long long v = chainVersion(*obj);
    if (v == b->poseVersion) continue;
    b->poseVersion = v;
    btTransform pose = objectPose(*obj) * btTransform(btQuaternion::getIdentity(), toBt(b->comOffset));
    b->rb->setWorldTransform(pose);
    if (!b->kinematic) b->rb->setInterpolationWorldTransform(pose);
  }
  // A scenery field's tiles share one object and follow each other: look it up once.
  unsigned long long lastKey = 0, v = 0;
  eng::GameObject* obj = nullptr;
  for (auto& s : statics_) {
    if (const unsigned long long key = handleKey(s->object); key != lastKey || !obj) {
      lastKey = key;
      obj = engine_.get(s->object);
      if (obj) v = chainVersion(*obj);
    }
    if (!obj) continue;
    if (v == s->poseVersion) continue;
    s->poseVersion = v;
    s->co->setWorldTransform(objectPose(*obj) * s->shape.offset);
    dynamics_->updateSingleAabb(s->co.get());
    staticBoundsKnown_ = false;
  }
  for (auto& z : zones_) {
    eng::GameObject* zoneObj = engine_.get(z->object);
    if (!zoneObj) continue;
    const unsigned long long zoneVersion = chainVersion(*zoneObj);
    if (zoneVersion == z->poseVersion) continue;
    z->poseVersion = zoneVersion;
    z->co->setWorldTransform(objectPose(*zoneObj));
    dynamics_->updateSingleAabb(z->co.get());
  }
}

void BulletWorld::applyDrag(float dt) {
  for (auto& b : bodies_) {
    if (b->kinematic) continue;
    auto* rb = dynamic_cast<RigidBody*>(engine_.getComponent(b->rigidBody));
    if (!rb) continue;
    float linear = 1.0f / (1.0f + usableDrag(rb->linearDrag) * dt);
    float angular = 1.0f / (1.0f + usableDrag(rb->angularDrag) * dt);
    b->rb->setLinearVelocity(b->rb->getLinearVelocity() * linear);
    b->rb->setAngularVelocity(b->rb->getAngularVelocity() * angular);
  }
}

// Dynamic bodies write their poses to their objects, parents before children, so that a body
// under another body lands where Bullet has it. Versions are taken after all writes, so the
// world's own writes never look like teleports.
void BulletWorld::writeBackPoses() {
  std::vector<std::pair<int, Body*>> order;
  order.reserve(bodies_.size());
  for (auto& b : bodies_)
    if (eng::GameObject* obj = engine_.get(b->object)) order.push_back({depthOf(*obj), b.get()});
  std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto& [depth, b] : order) {
    if (b->kinematic) continue;
    eng::GameObject* obj = engine_.get(b->object);
    const btTransform& pose = b->rb->getWorldTransform();
    glm::quat rotation = toGlm(pose.getRotation());
    obj->setPosition(toGlm(pose.getOrigin()) - rotation * b->comOffset);
    obj->setRotation(rotation);
  }
  for (auto& [depth, b] : order) b->poseVersion = chainVersion(*engine_.get(b->object));
}

}  // namespace platform::bullet
