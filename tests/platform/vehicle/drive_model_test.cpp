// The drive model and input combination, without a simulation.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/vehicle/drive_model.h"
#include "platform/vehicle/vehicle_input.h"

namespace {

using platform::computeDrive;
using platform::DriveSetup;
using platform::VehicleInput;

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
  const float fullForce = 400 / 0.4f;
  const float fullBrake = 1500 / 0.4f * kDt;
  const float rolling = 0.02f * 3000 * kDt;
  struct Case {
    const char* what;
    float gas, brake, kmh;
    bool running;
    float force, brakeImpulse;  // expected on every wheel
  };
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
  const float angle = -0.5f * 30 * 3.14159265f / 180;
  EXPECT_NEAR(cmd[platform::kFrontLeft].steer, angle, 1e-5f);
  EXPECT_NEAR(cmd[platform::kFrontRight].steer, angle, 1e-5f);
  EXPECT_EQ(cmd[platform::kRearLeft].steer, 0.0f);
  EXPECT_GT(cmd[platform::kFrontLeft].engineForce, 0.0f);
  for (int rear : {platform::kRearLeft, platform::kRearRight}) {
    EXPECT_EQ(cmd[static_cast<size_t>(rear)].engineForce, 0.0f);
    EXPECT_NEAR(cmd[static_cast<size_t>(rear)].brakeImpulse, 1500 / 0.4f * kDt, 1e-4f);
  }
}

TEST(DriveModel, InputsAreClampedAndNonFiniteValuesReadAsZero) {
  auto cmd = computeDrive(setup(), VehicleInput{7, std::nanf(""), 3, false}, std::nanf(""), kRadius, kDt);
  EXPECT_NEAR(cmd[0].steer, 30 * 3.14159265f / 180, 1e-5f) << "steer clamped to full lock";
  EXPECT_LT(cmd[0].engineForce, 0.0f) << "brake clamped to 1, speed read as 0: reverse";
  EXPECT_GE(cmd[0].engineForce, -400 / 0.4f - 1e-3f);
}

TEST(VehicleInputs, CombineAddsSteeringAndTakesTheStrongestPedal) {
  VehicleInput touch{0.7f, 0.3f, 0.0f, false};
  VehicleInput keys{0.6f, 1.0f, 0.2f, true};
  VehicleInput both = platform::combineInputs(touch, keys);
  EXPECT_EQ(both.steer, 1.0f);
  EXPECT_EQ(both.gas, 1.0f);
  EXPECT_EQ(both.brake, 0.2f);
  EXPECT_TRUE(both.handbrake);
  VehicleInput opposite = platform::combineInputs(VehicleInput{-1, 0, 0, false}, VehicleInput{1, 0, 0, false});
  EXPECT_EQ(opposite.steer, 0.0f);
}

}  // namespace
