// impact_watch.cpp - the jolt test and its quiet time.
#include "platform/vehicle/impact_watch.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "platform/physics/physics_world.h"

namespace platform {

// Measures how far a step's velocity change departs from gravity's share and scales the excess to
// a strength, 5 m/s giving 0.5. The quiet timer runs down on each step with positive dt, impact or
// not.
float ImpactWatch::step(const glm::vec3& before, const glm::vec3& after, float dt) {
  if (!(dt > 0.0f)) return 0.0f;
  quietFor_ = std::max(0.0f, quietFor_ - dt);
  const glm::vec3 falling(0.0f, PhysicsWorld::kGravity * dt, 0.0f);
  const float jolt = glm::length(after - before - falling);
  if (!std::isfinite(jolt) || jolt <= kJoltSpeed || quietFor_ > 0.0f) return 0.0f;
  quietFor_ = kQuietSeconds;
  return std::min(1.0f, jolt / kFullJoltSpeed);
}

}  // namespace platform
