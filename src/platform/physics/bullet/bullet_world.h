// bullet_world.h - the Bullet backend of PhysicsWorld.
//
// Mirrors the scene (physics_scan.h) into a btDiscreteDynamicsWorld: one btRigidBody with a
// compound shape per RigidBody, one static collision object per solid collider without a body,
// one no-response collision object per trigger zone. Listeners (the vehicle package) hook into
// each re-read of the scene and into each fixed step; they must drop every reference to a
// body when told it goes.
//
// Collision groups: bodies collide with everything; kinematic bodies with bodies and zones;
// statics with bodies; zones sense bodies and kinematic bodies only.
#pragma once
#include <BulletCollision/BroadphaseCollision/btBroadphaseProxy.h>

#include <cstddef>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "engine/handle.h"
#include "platform/physics/bullet/bullet_shapes.h"
#include "platform/physics/physics_scan.h"
#include "platform/physics/physics_world.h"
#include "world/terrain_map.h"

class btBroadphaseInterface;
class btVector3;
class btCollisionDispatcher;
class btCollisionObject;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
class btRigidBody;
class btSequentialImpulseConstraintSolver;

namespace eng {
class Engine;
class GameObject;
}

namespace platform::bullet {

class BulletWorld;

// Something kept beside the world's bodies (tow joints, vehicles). It listens to `world` from
// its construction to its destruction; a derived class removes its own entries in its
// destructor, before the listening ends.
class BulletWorldListener {
 public:
  explicit BulletWorldListener(BulletWorld& world);
  virtual ~BulletWorldListener();
  BulletWorldListener(const BulletWorldListener&) = delete;
  BulletWorldListener& operator=(const BulletWorldListener&) = delete;

  // The body is about to leave the world: remove whatever refers to it.
  virtual void bodyRemoving(btRigidBody& body) = 0;
  // The world matches the scene again; create or drop what depends on bodies.
  virtual void reconciled() = 0;
  // Around each fixed step of `dt` seconds.
  virtual void beforeStep(float) {}
  virtual void afterStep(float) {}

 protected:
  // Calls remove(i) for every entry `stale` picks, last first, so that the indexes of the
  // entries still to be looked at stay valid and removal runs in reverse creation order.
  template <class Entries, class Stale, class Remove>
  static void removeWhere(const Entries& entries, Stale stale, Remove remove) {
    for (size_t i = entries.size(); i-- > 0;)
      if (stale(entries[i])) remove(i);
  }

  BulletWorld& world_;
};

class BulletWorld : public PhysicsWorld {
 public:
  static constexpr int kBodyGroup = btBroadphaseProxy::DefaultFilter;
  static constexpr int kStaticGroup = btBroadphaseProxy::StaticFilter;
  static constexpr int kKinematicGroup = btBroadphaseProxy::KinematicFilter;
  static constexpr int kZoneGroup = btBroadphaseProxy::SensorTrigger;

  explicit BulletWorld(eng::Engine& engine);
  ~BulletWorld() override;

  // --- PhysicsWorld -------------------------------------------------------------------------
  void advance(double gameSeconds) override;
  void sync() override;
  void markDirty() override { dirty_ = true; }
  unsigned long long stepCount() const override { return steps_; }
  bool velocityOf(const RigidBody& body, glm::vec3& linear, glm::vec3& angular) const override;
  bool setVelocityOf(const RigidBody& body, const glm::vec3& linear, const glm::vec3& angular) override;
  void bodySettingsChanged(const RigidBody& body) override;
  bool staticBounds(glm::vec3& lo, glm::vec3& hi) const override;
  bool groundHeight(float x, float z, float& y) const override;

  // --- For the vehicle package --------------------------------------------------------------
  eng::Engine& engine() const { return engine_; }
  btDiscreteDynamicsWorld& dynamics() const { return *dynamics_; }
  // The simulated body of a RigidBody component (by handle), or nullptr.
  btRigidBody* bodyOf(eng::Handle rigidBody) const;
  // The RigidBody component handle behind a simulated body, or an empty handle.
  eng::Handle componentOf(const btRigidBody& body) const;
  // The ground's surface at `point` on `hit`: a terrain file's surface map where the hit is
  // such a terrain, the track's surface on any other solid.
  static world::Surface surfaceUnder(const btCollisionObject& hit, const btVector3& point);
  void addListener(BulletWorldListener* listener);
  void removeListener(BulletWorldListener* listener);

 private:
  struct Body;
  struct Static;
  struct Zone;

  // Reconciling with the scene (bullet_world_sync.cpp).
  void createBody(const ScannedBody& scanned);
  void buildBodyShape(Body& body);
  void applyBodySettings(Body& body, const RigidBody& component);
  void removeBody(Body& body);
  void createStatic(const ScannedStatic& scanned);
  void addStatic(std::unique_ptr<Static> s, const eng::GameObject& obj, float friction);
  void removeStatic(Static& s);
  void createZone(const ScannedZone& scanned);
  void buildZoneShape(Zone& zone);
  void removeZone(Zone& zone);

  // One fixed step and its parts (bullet_world.cpp, bullet_world_poses.cpp, bullet_world_triggers.cpp).
  void fixedStep();
  void pushChangedPoses();
  void applyDrag(float dt);
  void writeBackPoses();
  std::vector<std::pair<eng::Handle, eng::Handle>> collectEntries();

  Body* findBody(eng::Handle rigidBody) const;

  eng::Engine& engine_;
  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btBroadphaseInterface> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> dynamics_;

  // Each kept in creation order, which is also Bullet's insertion order.
  std::vector<std::unique_ptr<Body>> bodies_;
  std::vector<std::unique_ptr<Static>> statics_;
  // The union of the statics' boxes, asked for every frame by every vehicle (respawn rules,
  // ground height): kept until a static is added, removed or moved.
  mutable bool staticBoundsKnown_ = false;
  mutable glm::vec3 staticLo_{0.0f}, staticHi_{0.0f};
  std::vector<std::unique_ptr<Zone>> zones_;
  std::map<unsigned long long, Body*> bodyByComponent_;
  std::vector<BulletWorldListener*> listeners_;

  // Body and zone pairs overlapping after the last step, by creation number.
  std::set<std::pair<unsigned long long, unsigned long long>> overlaps_;
  unsigned long long nextSeq_ = 1;
  unsigned long long steps_ = 0;
  double accumulator_ = 0.0;
  bool dirty_ = true;
};

// Inline: the fixed step compares it for every static collider.
inline unsigned long long handleKey(eng::Handle h) { return (static_cast<unsigned long long>(h.index) << 32) | h.stamp; }

}  // namespace platform::bullet
