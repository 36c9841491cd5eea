// drive_model.cpp - pedals and steering to wheel forces.
#include "platform/vehicle/drive_model.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

// Turns pedals, steering and speed into a force, a brake impulse and a steer angle for each wheel,
// keeping no state between calls. computeDrive() first settles on a signed throttle or a brake
// share, then scales it by the settings, wheel radius and step length, and finally applies
// handbrake and rolling resistance. followSteerKey() stands apart: its caller keeps the position
// and passes it back in.
constexpr float kTaperKmh = 2.0f;
constexpr float kDegToRad = 3.14159265358979f / 180.0f;

float nonNegative(float v) { return std::isfinite(v) && v > 0.0f ? v : 0.0f; }

}  // namespace

float steerLockShare(float forwardKmh) {
  const float v = std::isfinite(forwardKmh) ? std::fabs(forwardKmh) : 0.0f;
  // At 35 km/h t is (35 - 10) / 50 = 0.5, which leaves 1 - 0.65 * 0.5 = 0.675 of the lock.
  const float t = std::clamp((v - kFullLockKmh) / (kNarrowLockKmh - kFullLockKmh), 0.0f, 1.0f);
  return 1.0f + (kHighSpeedLockShare - 1.0f) * t;
}

float followSteerKey(float current, float request, float dt) {
  const float from = std::isfinite(current) ? std::clamp(current, -1.0f, 1.0f) : 0.0f;
  const float to = std::isfinite(request) ? std::clamp(request, -1.0f, 1.0f) : 0.0f;
  const float step = std::isfinite(dt) && dt > 0.0f ? dt : 0.0f;
  // Moving away from the centre turns in; anything else (letting go, changing sides) comes back.
  const bool turningIn = from * to >= 0.0f && std::fabs(to) > std::fabs(from);
  const float move = (turningIn ? kSteerInRate : kSteerOutRate) * step;
  // The min and max stop the move at the request. From 0.5 toward -1 with dt 0.02 the step is 5 *
  // 0.02 = 0.1, giving 0.4.
  return to > from ? std::min(from + move, to) : std::max(from - move, to);
}

DriveCommand computeDrive(const DriveSetup& setup, const VehicleInput& rawInput, float forwardKmh,
                          const std::array<float, kWheelSlots>& radius, float dt) {
  const VehicleInput in = rawInput.sanitized();
  const float v = std::isfinite(forwardKmh) ? forwardKmh : 0.0f;
  float throttle = 0.0f;  // -1 .. 1
  float braking = 0.0f;   // 0 .. 1
  if (in.gas > 0.0f && in.brake > 0.0f) {
    braking = in.brake;
  } else if (in.brake > 0.0f) {
    if (v > kStandstillKmh)
      braking = in.brake;
    else
      throttle = -in.brake;
  } else if (in.gas > 0.0f) {
    if (v < -kStandstillKmh)
      braking = in.gas;
    else
      throttle = in.gas;
  }
  // Only the throttle is cleared, so braking chosen above still acts with the engine off.
  if (!setup.engineRunning) throttle = 0.0f;

  const float maxSpeed = nonNegative(setup.maxSpeedKmh);
  const float cap = throttle >= 0.0f ? maxSpeed : maxSpeed * kReverseSpeedShare;
  const float along = throttle >= 0.0f ? v : -v;  // speed in the direction of drive
  // With a top speed of 50, driving forward at 49 gives 0.5; reversing, the cap is 20 and 19
  // backwards gives 0.5 too. Beyond the cap it stays 0 and never turns into a backward push.
  const float taper = std::clamp((cap - along) / kTaperKmh, 0.0f, 1.0f);
  const float torque = nonNegative(setup.maxEngineTorque);
  const float brakeTorque = nonNegative(setup.brakeTorque);
  const float rolling = nonNegative(setup.rollingResistance) * nonNegative(setup.loadPerWheel) * dt;
  const float steer = in.steer * nonNegative(setup.maxSteerAngleDeg) * steerLockShare(v) * kDegToRad;

  DriveCommand cmd;
  for (int i = 0; i < kWheelSlots; ++i) {
    WheelDrive& w = cmd[static_cast<size_t>(i)];
    const float r = std::isfinite(radius[static_cast<size_t>(i)]) && radius[static_cast<size_t>(i)] > 0.01f
                        ? radius[static_cast<size_t>(i)]
                        : 0.01f;
    const bool rear = i == kRearLeft || i == kRearRight;
    w.steer = rear ? 0.0f : steer;
    w.engineForce = throttle * torque / r * taper;
    w.brakeImpulse = braking * brakeTorque / r * dt;
    if (rear && in.handbrake) {
      w.engineForce = 0.0f;  // a locked wheel does not drive
      w.brakeImpulse = brakeTorque / r * dt;
    }
    // The larger of the two is taken, not the sum. This also covers a wheel whose force has
    // tapered to 0 at the speed cap.
    if (w.engineForce == 0.0f) w.brakeImpulse = std::max(w.brakeImpulse, rolling);
  }
  return cmd;
}

}  // namespace platform
