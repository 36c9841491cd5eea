// impact_watch.h - tells a jolt of a vehicle (a wall, a rock, a hard landing) from driving, so
// the driving game controller can rumble.
//
// The vehicle backend reports each simulated step's chassis velocity just before and just after
// the step: game code that sets a pose or a velocity (a respawn) does so between steps and is
// no jolt. A step that changes the velocity by more than kJoltSpeed beyond what gravity does is
// an impact, its strength growing with the change up to 1 at kFullJoltSpeed. Scraping along a
// wall is one rumble, not one a step: after an impact the watch stays quiet for kQuietSeconds.
#pragma once
#include <glm/vec3.hpp>

namespace platform {

class ImpactWatch {
 public:
  static constexpr float kJoltSpeed = 3.0f;       // m/s in one step
  static constexpr float kFullJoltSpeed = 10.0f;  // m/s in one step
  static constexpr float kQuietSeconds = 0.4f;
  static constexpr int kRumbleMilliseconds = 180;

  // The strength (0..1] of an impact in this step of `dt` seconds, or 0 for none.
  float step(const glm::vec3& before, const glm::vec3& after, float dt);

 private:
  float quietFor_ = 0.0f;
};

}  // namespace platform
