// The drive model and input combination, without a simulation.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/vehicle/drive_model.h"
#include "platform/vehicle/vehicle_input.h"

namespace {

using platform::computeDrive;
using platform::DriveSetup;
using platform::VehicleInput;

// Checks the arithmetic that turns driver input, speed and wheel radii into a steer angle, an
// engine force and a brake impulse for each wheel, with no physics running. The computeDrive tests
// all start from the settings built here and vary the input or the speed, so their expected
// numbers follow from these values. The other tests cover what feeds that step: easing key
// steering towards the held key, and merging two sources of input into one. Key steering is
// carried from call to call by the test itself, one frame at a time.
DriveSetup setup(bool running = true) {
  DriveSetup s;
  s.maxEngineTorque = 400;
  s.maxSpeedKmh = 45;
  s.maxSteerAngleDeg = 30;
  s.brakeTorque = 1500;
  s.rollingResistance = 0.02f;
  s.engineRunning = running;
  s.loadPerWheel = 3000;
  return s;
}

constexpr float kDt = 1.0f / 60.0f;
const std::array<float, 4> kRadius{0.4f, 0.4f, 0.4f, 0.4f};

TEST(DriveModel, PedalsByDirectionOfTravel) {
  // Force is torque over radius, so 400 / 0.4 gives 1000 on each wheel. Brakes are impulses, force
  // times the step: 1500 / 0.4 / 60 = 62.5. Rolling resistance is 0.02 * 3000 / 60 = 1.
  const float fullForce = 400 / 0.4f;
  const float fullBrake = 1500 / 0.4f * kDt;
  const float rolling = 0.02f * 3000 * kDt;
  struct Case {
    const char* what;
    float gas, brake, kmh;
    bool running;
    float force, brakeImpulse;  // expected on every wheel
  };
  // The direction of travel decides what a pedal means: the brake slows the vehicle at 20 km/h but
  // already drives it backwards at 0.5. Reverse ends at 40 percent of 45, which is 18 km/h, so at
  // -18 the force is gone and only rolling resistance is left.
  const Case cases[] = {
      {"gas from rest", 1, 0, 0, true, fullForce, 0},
      {"half gas", 0.5f, 0, 10, true, fullForce * 0.5f, 0},
      {"brake while rolling forward", 0, 1, 20, true, 0, fullBrake},
      {"brake at a stop reverses", 0, 1, 0.5f, true, -fullForce, 0},
      {"gas while rolling back brakes", 0.6f, 0, -8, true, 0, fullBrake * 0.6f},
      {"both pedals brake", 1, 1, 0, true, 0, fullBrake},
      {"engine off: no drive, rolling resistance", 1, 0, 20, false, 0, rolling},
      {"engine off brake still brakes", 0, 1, 20, false, 0, fullBrake},
      {"at top speed no force", 1, 0, 45, true, 0, rolling},
      {"one km/h under top speed half force", 1, 0, 44, true, fullForce * 0.5f, 0},
      {"reverse capped at 40 percent", 0, 1, -18, true, 0, rolling},
      {"coasting", 0, 0, 30, true, 0, rolling},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto cmd = computeDrive(setup(c.running), VehicleInput{0, c.gas, c.brake, false}, c.kmh, kRadius, kDt);
    for (auto& w : cmd) {
      EXPECT_NEAR(w.engineForce, c.force, 1e-3f);
      EXPECT_NEAR(w.brakeImpulse, c.brakeImpulse, 1e-4f);
    }
  }
}

TEST(DriveModel, SteeringTurnsFrontWheelsAndHandbrakeLocksRearOnes) {
  auto cmd = computeDrive(setup(), VehicleInput{-0.5f, 1, 0, true}, 10, kRadius, kDt);
  // Half lock to the left is -15 degrees, about -0.262 rad. At 10 km/h the lock has not begun to
  // narrow, so no share enters the sum.
  const float angle = -0.5f * 30 * 3.14159265f / 180;
  EXPECT_NEAR(cmd[platform::kFrontLeft].steer, angle, 1e-5f);
  EXPECT_NEAR(cmd[platform::kFrontRight].steer, angle, 1e-5f);
  EXPECT_EQ(cmd[platform::kRearLeft].steer, 0.0f);
  EXPECT_GT(cmd[platform::kFrontLeft].engineForce, 0.0f);
  // Gas is full here, yet the handbrake takes the drive off the rear wheels and gives them the
  // whole brake impulse, while the front ones keep pulling.
  for (int rear : {platform::kRearLeft, platform::kRearRight}) {
    EXPECT_EQ(cmd[static_cast<size_t>(rear)].engineForce, 0.0f);
    EXPECT_NEAR(cmd[static_cast<size_t>(rear)].brakeImpulse, 1500 / 0.4f * kDt, 1e-4f);
  }
}

TEST(DriveModel, InputsAreClampedAndNonFiniteValuesReadAsZero) {
  // Steer 7 becomes 1, the NaN gas 0 and brake 3 becomes 1, so the force must lie between -1000
  // and 0.
  auto cmd = computeDrive(setup(), VehicleInput{7, std::nanf(""), 3, false}, std::nanf(""), kRadius, kDt);
  EXPECT_NEAR(cmd[0].steer, 30 * 3.14159265f / 180, 1e-5f) << "steer clamped to full lock";
  EXPECT_LT(cmd[0].engineForce, 0.0f) << "brake clamped to 1, speed read as 0: reverse";
  EXPECT_GE(cmd[0].engineForce, -400 / 0.4f - 1e-3f);
}

TEST(DriveModel, TheSteeringLockNarrowsWithSpeed) {
  const float fullLock = 30 * 3.14159265f / 180;
  struct Case {
    float kmh, share;
  };
  // Full lock holds up to 10 km/h either way, then falls in a straight line to 0.35 at 60.
  // Halfway, at 35, that is 1 - 0.65 / 2 = 0.675, or 20.25 of the 30 degrees.
  const Case cases[] = {{0, 1}, {10, 1}, {-10, 1}, {35, 0.675f}, {-35, 0.675f}, {60, 0.35f}, {120, 0.35f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kmh);
    EXPECT_NEAR(platform::steerLockShare(c.kmh), c.share, 1e-5f);
    auto cmd = computeDrive(setup(), VehicleInput{1, 0, 0, false}, c.kmh, kRadius, kDt);
    EXPECT_NEAR(cmd[platform::kFrontLeft].steer, fullLock * c.share, 1e-5f);
  }
  EXPECT_EQ(platform::steerLockShare(std::nanf("")), 1.0f);
}

TEST(DriveModel, KeySteeringTurnsInAtARateAndComesBackFaster) {
  using platform::followSteerKey;
  // Held from the centre: full lock after 0.4 s, not in one step.
  float s = 0;
  // The rate is 2.5 a second, 1/24 a step, so twelve steps make 0.5.
  for (int i = 0; i < 12; ++i) s = followSteerKey(s, 1, kDt);
  EXPECT_NEAR(s, 0.5f, 1e-5f);
  for (int i = 0; i < 12; ++i) s = followSteerKey(s, 1, kDt);
  EXPECT_FLOAT_EQ(s, 1.0f);
  EXPECT_FLOAT_EQ(followSteerKey(s, 1, kDt), 1.0f) << "stays at full lock";
  // Let go: back to the centre twice as fast, and no further.
  for (int i = 0; i < 6; ++i) s = followSteerKey(s, 0, kDt);
  EXPECT_NEAR(s, 0.5f, 1e-5f);
  // Six steps cover the remaining 0.5; the seventh would swing past the centre if the move were
  // not stopped there.
  for (int i = 0; i < 7; ++i) s = followSteerKey(s, 0, kDt);
  EXPECT_FLOAT_EQ(s, 0.0f);
  // The other side: back through the centre at the fast rate.
  EXPECT_NEAR(followSteerKey(0.5f, -1, kDt), 0.5f - 5 * kDt, 1e-5f);
  // Already left of the centre and going further left, so the slower turn-in rate applies.
  EXPECT_NEAR(followSteerKey(-0.2f, -1, kDt), -0.2f - 2.5f * kDt, 1e-5f);
  // A tap of a tenth of a second turns the wheel a quarter of the way.
  s = 0;
  for (int i = 0; i < 6; ++i) s = followSteerKey(s, -1, kDt);
  EXPECT_NEAR(s, -0.25f, 1e-5f);
  EXPECT_EQ(followSteerKey(std::nanf(""), std::nanf(""), kDt), 0.0f);
  EXPECT_EQ(followSteerKey(0.3f, 1, -1), 0.3f) << "no time, no move";
}

TEST(VehicleInputs, CombineAddsSteeringAndTakesTheStrongestPedal) {
  VehicleInput touch{0.7f, 0.3f, 0.0f, false};
  VehicleInput keys{0.6f, 1.0f, 0.2f, true};
  VehicleInput both = platform::combineInputs(touch, keys);
  // 0.7 + 0.6 is 1.3, capped at full lock.
  EXPECT_EQ(both.steer, 1.0f);
  EXPECT_EQ(both.gas, 1.0f);
  EXPECT_EQ(both.brake, 0.2f);
  EXPECT_TRUE(both.handbrake);
  VehicleInput opposite = platform::combineInputs(VehicleInput{-1, 0, 0, false}, VehicleInput{1, 0, 0, false});
  EXPECT_EQ(opposite.steer, 0.0f);
  // Key steering adds up on its own, apart from the analogue steering.
  VehicleInput keysBoth = platform::combineInputs(VehicleInput{0.2f, 0, 0, false, -1}, VehicleInput{0, 0, 0, false, -1});
  // Two left keys add up to -2, capped at -1.
  EXPECT_EQ(keysBoth.steerKey, -1.0f);
  EXPECT_EQ(keysBoth.steer, 0.2f);
  EXPECT_EQ((VehicleInput{0, 0, 0, false, std::nanf("")}.sanitized().steerKey), 0.0f);
}

}  // namespace
