// physics_world.h - the physics service: fixed-step simulation of the scene's rigid bodies,
// colliders and trigger zones.
//
// The world mirrors the scene. Components (RigidBody, BoxCollider, SphereCollider,
// TerrainCollider and the vehicle package's components) never talk to the backend directly:
// they mark the world dirty when they are enabled, disabled or destroyed, and the world
// re-reads the scene before its next step. One world is current at a time (the last one
// installed, see install_physics.h); components work without one and keep their own values.
//
// Time: the world accumulates game time (the engine's deltaTime, so time scale 0 stops it) and
// advances in fixed steps of kFixedStep seconds, at most kMaxSubSteps per frame; game time
// beyond that is dropped so a slow frame cannot snowball. Each step:
//   1. re-read the scene if it changed (bodies added, removed or rebuilt),
//   2. push poses that game code changed since the last step (teleports keep velocity;
//      kinematic bodies, static colliders and zones follow their objects),
//   3. apply drag: velocity *= 1 / (1 + drag * dt), angular velocity likewise,
//   4. let the vehicle package apply its inputs, then simulate,
//   5. write dynamic bodies' poses back to their objects (parents before children),
//   6. report trigger entries (trigger_delivery.h).
// The simulation is deterministic: same scene, same calls, same poses, bit for bit.
#pragma once
#include <glm/glm.hpp>

namespace platform {

class RigidBody;

class PhysicsWorld {
 public:
  static constexpr double kFixedStep = 1.0 / 60.0;
  static constexpr int kMaxSubSteps = 5;
  static constexpr float kGravity = -9.81f;  // along Y

  virtual ~PhysicsWorld();

  // The installed world, or nullptr when none is installed.
  static PhysicsWorld* current();
  // Tells the current world, if any, that the scene's physics objects changed.
  static void markCurrentDirty();

  // --- Running ------------------------------------------------------------------------------
  // Adds `gameSeconds` to the accumulator and runs the fixed steps that are due.
  virtual void advance(double gameSeconds) = 0;
  // Re-reads the scene now if it changed (the runner calls it after a scene is built).
  virtual void sync() = 0;
  virtual void markDirty() = 0;
  // Fixed steps run since the world was made.
  virtual unsigned long long stepCount() const = 0;

  // --- Bodies (used by RigidBody) -----------------------------------------------------------
  // Reads the simulated velocities of the body; false when it has no simulated body yet.
  virtual bool velocityOf(const RigidBody& body, glm::vec3& linear, glm::vec3& angular) const = 0;
  // Sets them on the simulated body; false when it has none yet.
  virtual bool setVelocityOf(const RigidBody& body, const glm::vec3& linear, const glm::vec3& angular) = 0;
  // Re-applies mass, kinematic flag and gravity flag of the body at once.
  virtual void bodySettingsChanged(const RigidBody& body) = 0;

  // --- The ground (used by game code to keep vehicles inside the world) ----------------------
  // The world-space box around every static solid collider (terrain, ground, walls, props) as
  // last simulated; false when the world has none.
  virtual bool staticBounds(glm::vec3& lo, glm::vec3& hi) const = 0;
  // The height of the highest static solid surface straight above or below (x, z): what a
  // vehicle there should stand on. False where there is none.
  virtual bool groundHeight(float x, float z, float& y) const = 0;

 protected:
  // Installation makes a world current; the previous one comes back when it goes.
  friend class PhysicsInstallation;
  static void setCurrent(PhysicsWorld* world);
};

}  // namespace platform
