// trailer_reverse.h - steering a vehicle backwards so that the trailer it tows follows a route.
//
// A reversed trailer swings away from any hitch angle it is given, so the driver steers the
// hitch angle, not the path: the trailer pursues a point on its route (pure pursuit, backwards)
// and the curvature that takes it there asks for a hitch angle; the vehicle steers so the hitch
// angle closes on that one within about 1/gain metres of travel (the single-track model of a
// vehicle with an off-axle hitch, solved for the steering angle).
//
// Headings are on the ground plane: 0 along +Z, growing towards +X. The hitch angle is the
// vehicle's heading less the trailer's. A positive steer turns the wheels right.
#pragma once
#include <glm/glm.hpp>

namespace autopilot {

struct TrailerPose {
  glm::vec2 axle{0.0f};      // the trailer's axle (its reference point), x and z
  float trailerHeading = 0.0f;  // radians
  float vehicleHeading = 0.0f;
};

struct TrailerGeometry {
  float wheelBase = 2.7f;   // the vehicle's, metres
  float hitchBehind = 1.1f;  // from the vehicle's rear axle back to the hitch
  float bar = 2.6f;          // from the hitch back to the trailer's axle
  float maxSteerDeg = 30.0f;
};

struct ReverseTuning {
  float gain = 1.0f;           // per metre: how fast the hitch angle closes on the wanted one
  float maxHitchDeg = 30.0f;   // never asks for more: beyond it the trailer is hard to bring back
};

// The steer (-1 .. 1) that backs the trailer towards `target` (a point behind it on its route).
float reverseSteer(const TrailerPose& pose, const glm::vec2& target, const TrailerGeometry& g, const ReverseTuning& t);

// The hitch angle (radians) the trailer needs to back along an arc through `target`.
float wantedHitchAngle(const TrailerPose& pose, const glm::vec2& target, const TrailerGeometry& g, const ReverseTuning& t);

// -pi .. pi
float wrapAngle(float radians);

}  // namespace autopilot
