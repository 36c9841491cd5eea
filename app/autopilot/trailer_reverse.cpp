// trailer_reverse.cpp - the hitch-angle controller for reversing a trailer.
#include "autopilot/trailer_reverse.h"

#include <algorithm>
#include <cmath>

namespace autopilot {
namespace {

float headingOf(glm::vec2 d) { return std::atan2(d.x, d.y); }

}  // namespace

float wrapAngle(float a) {
  constexpr float kPi = 3.14159265f;
  while (a > kPi) a -= 2.0f * kPi;
  while (a < -kPi) a += 2.0f * kPi;
  return a;
}

float wantedHitchAngle(const TrailerPose& pose, const glm::vec2& target, const TrailerGeometry& g, const ReverseTuning& t) {
  const glm::vec2 d = target - pose.axle;
  const float distance = glm::length(d);
  if (distance < 1e-3f) return 0.0f;
  // Pure pursuit seen from the trailer's tail: the arc from its axle, backwards, through the target.
  const float backwards = wrapAngle(pose.trailerHeading + 3.14159265f);
  const float alpha = wrapAngle(headingOf(d) - backwards);
  const float curvature = 2.0f * std::sin(alpha) / distance;
  // Held steady on that arc the hitch angle is -asin(curvature * (bar + hitchBehind)).
  const float limit = std::sin(glm::radians(t.maxHitchDeg));
  return -std::asin(std::clamp(curvature * (g.bar + g.hitchBehind), -limit, limit));
}

float reverseSteer(const TrailerPose& pose, const glm::vec2& target, const TrailerGeometry& g, const ReverseTuning& t) {
  const float wanted = wantedHitchAngle(pose, target, g, t);
  const float hitch = wrapAngle(pose.vehicleHeading - pose.trailerHeading);
  // Backing at speed s the hitch angle changes by
  //   s * (sin(hitch) / bar - tan(steer) / wheelBase * (1 + hitchBehind / bar * cos(hitch)));
  // choose the steer that makes that -gain * s * (hitch - wanted).
  const float bar = std::max(g.bar, 0.1f);
  const float lever = 1.0f + g.hitchBehind / bar * std::cos(hitch);
  const float tanSteer = g.wheelBase * (std::sin(hitch) / bar + t.gain * (hitch - wanted)) / std::max(lever, 0.2f);
  const float steer = std::atan(tanSteer) / glm::radians(std::max(g.maxSteerDeg, 1.0f));
  return std::clamp(steer, -1.0f, 1.0f);
}

}  // namespace autopilot
