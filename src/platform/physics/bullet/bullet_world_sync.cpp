// bullet_world_sync.cpp - bringing the Bullet world in line with the scene: bodies, statics
// and zones are created, rebuilt or removed after each change to the scene's physics objects.
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <set>

#include "engine/engine.h"
#include "platform/physics/bullet/bullet_convert.h"
#include "platform/physics/bullet/bullet_world.h"
#include "platform/physics/bullet/bullet_world_parts.h"
#include "platform/physics/colliders.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/scenery_collider.h"
#include "platform/physics/terrain_collider.h"

namespace platform::bullet {
namespace {

// Pose of a collider's centre: the object's world rotation at its world-space centre.
btTransform colliderPose(const Collider& c) {
  const eng::GameObject& o = c.object();
  // The centre goes through the full world matrix, so parent transforms and scale move it.
  // btTransform carries no scale, so callers scale the shape itself with worldScale.
  glm::vec3 centre = glm::vec3(o.worldMatrix() * glm::vec4(c.center, 1.0f));
  return btTransform(toBt(o.rotation()), toBt(centre));
}

// Matches by address and destroys the entry, so `item` dangles once this returns. The rest of the
// list keeps its creation order.
template <class T>
void eraseEntry(std::vector<std::unique_ptr<T>>& list, T& item) {
  list.erase(std::remove_if(list.begin(), list.end(), [&](const std::unique_ptr<T>& p) { return p.get() == &item; }),
             list.end());
}

}  // namespace

void BulletWorld::sync() {
  if (!dirty_) return;
  // Cleared before the scan, so a markDirty() that arrives during this pass, for instance from a
  // listener's reconciled(), leads to another pass at the next call.
  dirty_ = false;
  PhysicsScene scene = scanPhysicsScene(engine_);

  // Keys join a handle's index and stamp: index 5 with stamp 2 gives 5 * 2^32 + 2. The same index
  // with another stamp therefore counts as a different component, and the old entry is removed.
  std::set<unsigned long long> wanted;
  for (auto& b : scene.bodies) wanted.insert(handleKey(b.rigidBody));
  // Gathered first and removed afterwards, because removeBody erases from bodies_ and would
  // invalidate the loop over it.
  std::vector<Body*> goneBodies;
  for (auto& b : bodies_)
    if (!wanted.count(handleKey(b->rigidBody))) goneBodies.push_back(b.get());
  for (Body* b : goneBodies) removeBody(*b);
  for (auto& scanned : scene.bodies) {
    if (Body* b = findBody(scanned.rigidBody)) {
      // The lists are compared in order, so a mere reordering also rebuilds the shape. The
      // btRigidBody object itself is kept: listeners' pointers stay valid, no bodyRemoving is
      // sent, and a dynamic body keeps its velocity.
      if (b->colliders != scanned.colliders) {
        b->colliders = scanned.colliders;
        // buildBodyShape needs the body out of the world; applyBodySettings puts it back in.
        dynamics_->removeRigidBody(b->rb.get());
        buildBodyShape(*b);
        if (auto* rb = dynamic_cast<RigidBody*>(engine_.getComponent(b->rigidBody))) applyBodySettings(*b, *rb);
      }
    } else {
      createBody(scanned);
    }
  }

  wanted.clear();
  for (auto& s : scene.statics) wanted.insert(handleKey(s.collider));
  std::vector<Static*> goneStatics;
  // Several statics can share one collider (scenery tiles), so presence is tracked per collider
  // and a vanished collider takes all its tiles with it. A collider that yielded no static is not
  // in here, and createStatic tries it again on each dirty pass.
  std::set<unsigned long long> have;
  for (auto& s : statics_) {
    if (!wanted.count(handleKey(s->collider)))
      goneStatics.push_back(s.get());
    else
      have.insert(handleKey(s->collider));
  }
  for (Static* s : goneStatics) removeStatic(*s);
  for (auto& scanned : scene.statics)
    if (!have.count(handleKey(scanned.collider))) createStatic(scanned);

  wanted.clear();
  for (auto& z : scene.zones) wanted.insert(handleKey(z.object));
  std::vector<Zone*> goneZones;
  std::map<unsigned long long, Zone*> zonesByObject;
  for (auto& z : zones_) {
    if (!wanted.count(handleKey(z->object)))
      goneZones.push_back(z.get());
    else
      zonesByObject[handleKey(z->object)] = z.get();
  }
  for (Zone* z : goneZones) removeZone(*z);
  for (auto& scanned : scene.zones) {
    auto it = zonesByObject.find(handleKey(scanned.object));
    if (it == zonesByObject.end()) {
      createZone(scanned);
      continue;
    }
    Zone& z = *it->second;
    // Refreshed on every pass, since the owner can change while the collider list stays the same.
    z.ownerBody = scanned.ownerBody;
    if (z.colliders != scanned.colliders) {
      z.colliders = scanned.colliders;
      // Taken out and added again so that Bullet drops the pairs and bounds it holds for the old
      // shape. The zone keeps its seq, so its pairs in overlaps_ survive the rebuild.
      dynamics_->removeCollisionObject(z.co.get());
      buildZoneShape(z);
      dynamics_->addCollisionObject(z.co.get(), kZoneGroup, kZoneMask);
    }
  }

  for (BulletWorldListener* l : listeners_) l->reconciled();
}

// --- Bodies ---------------------------------------------------------------------------------------

void BulletWorld::createBody(const ScannedBody& scanned) {
  auto* component = dynamic_cast<RigidBody*>(engine_.getComponent(scanned.rigidBody));
  eng::GameObject* obj = engine_.get(scanned.object);
  if (!component || !obj) return;
  auto body = std::make_unique<Body>();
  Body& b = *body;
  // Bodies and zones draw from one rising counter, and overlaps_ identifies both by these numbers
  // instead of by pointers.
  b.seq = nextSeq_++;
  b.rigidBody = scanned.rigidBody;
  b.object = scanned.object;
  b.colliders = scanned.colliders;
  // Must be set before buildBodyShape, which places the body frame by it. A centre of (0, -0.5, 0)
  // on an object scaled by 2 becomes (0, -1, 0).
  b.comOffset = component->centerOfMass * worldScale(*obj);
  // The mass of 1 and the null shape are placeholders until buildBodyShape and applyBodySettings
  // run. There is no motion state, so poses are exchanged through the world transform directly.
  btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, nullptr);
  info.m_linearDamping = 0;  // drag is applied by the world itself, see applyDrag
  info.m_angularDamping = 0;
  info.m_restitution = 0;
  b.rb = std::make_unique<btRigidBody>(info);
  // Points at the heap object, so it stays valid when the unique_ptr moves into bodies_.
  // componentOf casts it back after checking the tag.
  b.rb->setUserPointer(&b);
  b.rb->setUserIndex(kTagBody);
  buildBodyShape(b);
  if (auto v = component->takePendingVelocity()) b.rb->setLinearVelocity(toBt(*v));
  if (auto w = component->takePendingAngularVelocity()) b.rb->setAngularVelocity(toBt(*w));
  // With this false, applyBodySettings sees no switch from kinematic and leaves the pending
  // velocities of a dynamic body alone. If the component is kinematic, it zeroes them.
  b.kinematic = false;
  applyBodySettings(b, *component);
  b.poseVersion = chainVersion(*obj);
  bodyByComponent_[handleKey(b.rigidBody)] = &b;
  bodies_.push_back(std::move(body));
}

// Builds the compound from the body's colliders at their current poses and places the body at
// its object. The body must be out of the Bullet world.
void BulletWorld::buildBodyShape(Body& b) {
  eng::GameObject* obj = engine_.get(b.object);
  auto* component = dynamic_cast<RigidBody*>(engine_.getComponent(b.rigidBody));
  if (!obj || !component) return;
  // Bullet puts a body's origin at its centre of mass. An unrotated object at (10, 0, 0) with
  // comOffset (0, -0.5, 0) gets its body at (10, -0.5, 0); writeBackPoses subtracts the offset
  // again.
  btTransform bodyPose = objectPose(*obj) * btTransform(btQuaternion::getIdentity(), toBt(b.comOffset));
  OwnedShape shape = makeCompound();
  // Negative means not chosen yet. The first usable collider with a friction of 0 or more decides
  // for the whole body; if there is none, 0.6 is used.
  float friction = -1.0f;
  for (eng::Handle h : b.colliders) {
    auto* col = dynamic_cast<Collider*>(engine_.getComponent(h));
    if (!col) continue;
    auto part = makeColliderShape(*col, worldScale(col->object()));
    if (!part) continue;
    // Part poses are relative to the centre of mass: with the unrotated body at (10, -0.5, 0), a
    // collider centred at (10, 1, 0) lands at (0, 1.5, 0).
    addPart(shape, std::move(part), bodyPose.inverse() * colliderPose(*col));
    if (friction < 0.0f) friction = col->friction;
  }
  b.mass = component->simulatedMass();
  if (compoundOf(shape).getNumChildShapes() > 0) {
    compoundOf(shape).calculateLocalInertia(b.mass, b.inertia);
  } else {
    // No parts: it touches nothing but still turns like a half-metre ball.
    btSphereShape ball(0.5f);
    // A solid ball has 0.4 * m * r * r, here 0.1 * m about each axis, so a mass of 20 gives 2.
    ball.calculateLocalInertia(b.mass, b.inertia);
  }
  // The new shape is attached before the assignment below frees the old one, so the body never
  // points at a destroyed shape.
  b.rb->setCollisionShape(shape.root.get());
  b.shape = std::move(shape);
  b.rb->setFriction(friction < 0.0f ? 0.6f : friction);
  b.rb->setWorldTransform(bodyPose);
  // Bullet derives a kinematic body's velocity from the gap between these two transforms; making
  // them equal keeps this placement from counting as motion.
  b.rb->setInterpolationWorldTransform(bodyPose);
}

// Applies mass, kinematic and gravity flags and (re)inserts the body into the Bullet world.
void BulletWorld::applyBodySettings(Body& b, const RigidBody& component) {
  btRigidBody& rb = *b.rb;
  // The collision group and mask are fixed on insertion, so a body that changes kind has to leave
  // and re-enter the world.
  if (rb.isInWorld()) dynamics_->removeRigidBody(&rb);
  const bool wasKinematic = b.kinematic;
  b.kinematic = component.isKinematic;
  if (b.kinematic) {
    rb.setCollisionFlags(rb.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    // Zero mass makes the body immovable to the solver. b.inertia is left alone, ready for a
    // return to dynamic.
    rb.setMassProps(0, btVector3(0, 0, 0));
    rb.setLinearVelocity(btVector3(0, 0, 0));
    rb.setAngularVelocity(btVector3(0, 0, 0));
  } else {
    rb.setCollisionFlags(rb.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    b.mass = component.simulatedMass();
    rb.setMassProps(b.mass, b.inertia);
    // Velocity gained from being moved as a kinematic body is dropped, so the body starts from
    // rest. One that was already dynamic keeps its speed through a settings change.
    if (wasKinematic) {
      rb.setLinearVelocity(btVector3(0, 0, 0));
      rb.setAngularVelocity(btVector3(0, 0, 0));
    }
  }
  rb.updateInertiaTensor();
  if (component.useGravity && !b.kinematic) {
    rb.setFlags(rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    rb.setGravity(btVector3(0, kGravity, 0));
  } else {
    // Without this flag, addRigidBody below would overwrite the body's gravity with the world's.
    rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    rb.setGravity(btVector3(0, 0, 0));
  }
  // The game has a handful of bodies; sleeping would only add wake-up cases.
  rb.forceActivationState(DISABLE_DEACTIVATION);
  rb.setInterpolationWorldTransform(rb.getWorldTransform());
  if (b.kinematic)
    dynamics_->addRigidBody(&rb, kKinematicGroup, kKinematicMask);
  else
    dynamics_->addRigidBody(&rb, kBodyGroup, kBodyMask);
}

void BulletWorld::removeBody(Body& b) {
  // Listeners are told while the body is still alive and normally still in the world, so they can
  // detach their constraints from it before it is destroyed.
  for (BulletWorldListener* l : listeners_) l->bodyRemoving(*b.rb);
  if (b.rb->isInWorld()) dynamics_->removeRigidBody(b.rb.get());
  for (auto it = overlaps_.begin(); it != overlaps_.end();) it = it->first == b.seq ? overlaps_.erase(it) : std::next(it);
  // Reads the handle from `b`, so it has to come before eraseEntry destroys it.
  bodyByComponent_.erase(handleKey(b.rigidBody));
  eraseEntry(bodies_, b);
}

// --- Static colliders -----------------------------------------------------------------------------

void BulletWorld::createStatic(const ScannedStatic& scanned) {
  eng::Component* c = engine_.getComponent(scanned.collider);
  eng::GameObject* obj = engine_.get(scanned.object);
  if (!c || !obj) return;
  auto s = std::make_unique<Static>();
  s->collider = scanned.collider;
  s->object = scanned.object;
  float friction = 0.6f;
  if (auto* terrain = dynamic_cast<TerrainCollider*>(c)) {
    if (!makeTerrainShape(*terrain, worldScale(*obj), s->shape)) return;  // reported when it woke
    friction = terrain->friction;
  } else if (auto* scenery = dynamic_cast<SceneryCollider*>(c)) {
    // One static a tile of solid parts, all under the one collider.
    for (OwnedShape& tile : makeSceneryShapes(*scenery, worldScale(*obj))) {
      // Each tile carries the same collider handle, which is how sync finds them all for removal.
      // An empty tile list adds nothing.
      auto part = std::make_unique<Static>();
      part->collider = scanned.collider;
      part->object = scanned.object;
      part->shape = std::move(tile);
      addStatic(std::move(part), *obj, 0.6f);
    }
    return;
  } else if (auto* col = dynamic_cast<Collider*>(c)) {
    s->shape.root = makeColliderShape(*col, worldScale(*obj));
    if (!s->shape.root) return;
    // The collider's pose in the object's frame: an unrotated object at (2, 0, 0) with the centre
    // at (2, 1, 0) gives (0, 1, 0). addStatic and pushChangedPoses multiply the object's pose by
    // it.
    s->shape.offset = objectPose(*obj).inverse() * colliderPose(*col);
    friction = col->friction;
  } else {
    return;
  }
  addStatic(std::move(s), *obj, friction);
}

void BulletWorld::addStatic(std::unique_ptr<Static> s, const eng::GameObject& obj, float friction) {
  s->co = std::make_unique<btCollisionObject>();
  s->co->setCollisionShape(s->shape.root.get());
  s->co->setWorldTransform(objectPose(obj) * s->shape.offset);
  s->co->setFriction(friction);
  s->co->setRestitution(0);
  s->co->setUserPointer(s.get());
  s->co->setUserIndex(kTagStatic);
  // Bullet skips bounds updates for sleeping objects while forced updates are off, hence
  // updateSingleAabb in pushChangedPoses. Awake bodies still collide with a sleeping static.
  s->co->forceActivationState(ISLAND_SLEEPING);
  dynamics_->addCollisionObject(s->co.get(), kStaticGroup, kStaticMask);
  s->poseVersion = chainVersion(obj);
  statics_.push_back(std::move(s));
  staticBoundsKnown_ = false;
}

void BulletWorld::removeStatic(Static& s) {
  // Bullet holds raw pointers to the object and its shape, so it must let go before eraseEntry
  // frees them.
  dynamics_->removeCollisionObject(s.co.get());
  eraseEntry(statics_, s);
  staticBoundsKnown_ = false;
}

// --- Zones ----------------------------------------------------------------------------------------

void BulletWorld::createZone(const ScannedZone& scanned) {
  eng::GameObject* obj = engine_.get(scanned.object);
  if (!obj) return;
  auto z = std::make_unique<Zone>();
  z->seq = nextSeq_++;
  z->object = scanned.object;
  z->ownerBody = scanned.ownerBody;
  z->colliders = scanned.colliders;
  z->co = std::make_unique<btCollisionObject>();
  // Contacts with the zone are still found, but they push nothing.
  z->co->setCollisionFlags(z->co->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
  z->co->setUserPointer(z.get());
  z->co->setUserIndex(kTagZone);
  // Shape and pose must be in place before the insertion, which computes the broadphase bounds
  // from them.
  buildZoneShape(*z);
  dynamics_->addCollisionObject(z->co.get(), kZoneGroup, kZoneMask);
  zones_.push_back(std::move(z));
}

void BulletWorld::buildZoneShape(Zone& z) {
  eng::GameObject* obj = engine_.get(z.object);
  if (!obj) return;
  btTransform pose = objectPose(*obj);
  OwnedShape shape = makeCompound();
  for (eng::Handle h : z.colliders) {
    auto* col = dynamic_cast<Collider*>(engine_.getComponent(h));
    if (!col) continue;
    // Parts are placed relative to the object's own origin, without a centre-of-mass offset, and
    // take the zone object's scale.
    if (auto part = makeColliderShape(*col, worldScale(*obj))) addPart(shape, std::move(part), pose.inverse() * colliderPose(*col));
  }
  z.co->setCollisionShape(shape.root.get());
  z.shape = std::move(shape);
  z.co->setWorldTransform(pose);
  z.co->forceActivationState(ISLAND_SLEEPING);
  z.poseVersion = chainVersion(*obj);
}

void BulletWorld::removeZone(Zone& z) {
  dynamics_->removeCollisionObject(z.co.get());
  // Zones are the second number of a pair and bodies the first, the mirror of removeBody.
  for (auto it = overlaps_.begin(); it != overlaps_.end();) it = it->second == z.seq ? overlaps_.erase(it) : std::next(it);
  eraseEntry(zones_, z);
}

}  // namespace platform::bullet

namespace platform::bullet {

world::Surface BulletWorld::surfaceUnder(const btCollisionObject& hit, const btVector3& point) {
  // The tag is checked before the cast, because the user pointer of a body or zone leads to a
  // different struct.
  if (hit.getUserIndex() != kTagStatic || !hit.getUserPointer()) return world::Surface::Track;
  const auto* s = static_cast<const Static*>(hit.getUserPointer());
  if (!s->shape.terrain) return world::Surface::Track;
  // Back from the shape's frame to the terrain object's, where the map's grid starts at 0.
  const btVector3 local = (hit.getWorldTransform() * s->shape.offset.inverse()).inverse() * point;
  return s->shape.terrain->surfaceAt(local.x(), local.z());
}

}  // namespace platform::bullet
