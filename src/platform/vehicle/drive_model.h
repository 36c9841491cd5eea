// drive_model.h - how a vehicle turns pedals and steering into wheel forces (no physics
// library here; the backend applies the result each fixed step).
//
// Units of the vehicle's settings:
//   maxEngineTorque  N·m at each wheel at full gas (every wheel is driven)
//   maxSpeed         km/h; drive force fades out over the last 2 km/h below it
//   maxSteerAngle    degrees at full lock, front wheels, at walking pace; the lock narrows with
//                    speed (steerLockShare) so full lock at speed turns instead of rolling
//   brakeTorque      N·m at each wheel at full brake
//   rollingResistance  share of a wheel's load that resists rolling when it is not driven
// Brake pressed while rolling forward brakes; once below 1 km/h it reverses (engine running),
// up to 40 % of maxSpeed. Gas while rolling backwards brakes. Gas and brake together brake.
// A stopped engine drives nothing: the vehicle rolls out, slowed by rolling resistance, drag
// and the brakes.
#pragma once
#include <array>

#include "platform/vehicle/vehicle_input.h"

namespace platform {

enum WheelSlot { kFrontLeft = 0, kFrontRight = 1, kRearLeft = 2, kRearRight = 3, kWheelSlots = 4 };

struct DriveSetup {
  float maxEngineTorque = 0.0f;
  float maxSpeedKmh = 0.0f;
  float maxSteerAngleDeg = 0.0f;
  float brakeTorque = 0.0f;
  float rollingResistance = 0.0f;
  bool engineRunning = false;
  float loadPerWheel = 0.0f;  // N
};

struct WheelDrive {
  float engineForce = 0.0f;   // N along the wheel's heading (negative: backwards)
  float brakeImpulse = 0.0f;  // largest impulse (N·s) the wheel may take out of the rolling speed this step
  float steer = 0.0f;         // radians, positive to the right
};

using DriveCommand = std::array<WheelDrive, kWheelSlots>;

// Speed below which brake means reverse and gas means forward again.
constexpr float kStandstillKmh = 1.0f;
constexpr float kReverseSpeedShare = 0.4f;

// Share of maxSteerAngle available at `forwardKmh` (either direction): 1 up to kFullLockKmh,
// falling linearly to kHighSpeedLockShare at kNarrowLockKmh and beyond.
constexpr float kFullLockKmh = 10.0f;
constexpr float kNarrowLockKmh = 60.0f;
constexpr float kHighSpeedLockShare = 0.35f;
float steerLockShare(float forwardKmh);

// A key or button's steering position one step of `dt` seconds on: it moves toward `request`
// (-1..1) at kSteerInRate per second, and back toward the centre at kSteerOutRate, so a tap
// turns a little and a held key reaches full lock in 0.4 s.
constexpr float kSteerInRate = 2.5f;
constexpr float kSteerOutRate = 5.0f;
float followSteerKey(float current, float request, float dt);

DriveCommand computeDrive(const DriveSetup& setup, const VehicleInput& input, float forwardKmh,
                          const std::array<float, kWheelSlots>& radius, float dt);

}  // namespace platform
