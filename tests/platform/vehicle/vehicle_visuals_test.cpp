// What a vehicle's looks follow: the pose a wheel's shape is drawn in, and which lamps are lit.
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "support/physics_fixture.h"
#include "platform/vehicle/vehicle_visuals.h"

namespace physics_test {
namespace {

using platform::WheelCollider;

// The fourth component of 1 makes the matrix's translation count, giving a place in the world.
glm::vec3 point(const glm::mat4& m, const glm::vec3& p) { return glm::vec3(m * glm::vec4(p, 1.0f)); }
// With 0 as the fourth component the translation drops out and only rotation and scale act;
// normalising then removes the scale. The vector must not be zero.
glm::vec3 direction(const glm::mat4& m, const glm::vec3& d) { return glm::normalize(glm::vec3(m * glm::vec4(d, 0.0f))); }

class WheelPose : public PhysicsTest {
 protected:
  // Objects wake when the build scope closes, as a loaded scene's do.
  VehicleParts onFloor() {
    Build b(engine);
    ground();
    return vehicle("Jeep");
  }
};

// The wheel's state is set by hand and no time is run, so the pose function is checked alone
// against the same pose built up from quaternions.
TEST_F(WheelPose, DropsSteersAndSpinsInTheVehiclesFrame) {
  const struct {
    const char* what;
    glm::vec3 vehiclePosition;
    float vehicleYaw;  // degrees
    // After the flag come the suspension length in metres, the spin and the steer angle, both in
    // radians.
    WheelCollider::State state;
  } cases[] = {
      {"at rest", {0, 1, 0}, 0, {true, 0.12f, 0, 0}},
      {"compressed", {0, 1, 0}, 0, {true, 0.02f, 0, 0}},
      {"steered right", {0, 1, 0}, 0, {true, 0.12f, 0, 0.4f}},
      {"spun a quarter turn", {0, 1, 0}, 0, {true, 0.12f, 1.5708f, 0}},
      {"all at once on a turned vehicle", {5, 2, -3}, 90, {true, 0.1f, 0.7f, -0.3f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    eng::GameObject* vehicle = object(std::string("Vehicle ") + c.what, c.vehiclePosition);
    vehicle->setLocalRotation(glm::angleAxis(glm::radians(c.vehicleYaw), glm::vec3(0, 1, 0)));
    eng::GameObject* mount = object("Wheel", {0.85f, -0.15f, 1.35f}, vehicle);
    // Laid on its side, as the scenes lay a cylinder: its own Y axis along the vehicle's -X.
    mount->setLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)));
    auto* wheel = mount->addComponent<WheelCollider>();
    wheel->setState(c.state);
    // The mount's matrix gives the wheel's resting place and the vehicle's matrix gives the axes
    // to drop, steer and spin about.
    const glm::mat4 posed = platform::posedWheelTransform(*wheel, mount->worldMatrix(), vehicle->worldMatrix());

    // Spin is applied first, then steer, then the vehicle's own turn. In another order a steered
    // wheel would spin about the vehicle's axle and not its own.
    const glm::quat turn = vehicle->rotation();
    const glm::quat steer = glm::angleAxis(c.state.steerAngle, glm::vec3(0, 1, 0));
    const glm::quat spin = glm::angleAxis(c.state.rotation, glm::vec3(1, 0, 0));
    // The wheel drops along the vehicle's down by its suspension length. In the last case the
    // local offset (0.85, -0.25, 1.35) turned by 90 degrees becomes (1.35, -0.25, -0.85), so the
    // centre is at (6.35, 1.75, -3.85).
    const glm::vec3 centre = c.vehiclePosition + turn * glm::vec3(0.85f, -0.15f - c.state.suspensionLength, 1.35f);
    EXPECT_LT(glm::distance(point(posed, glm::vec3(0)), centre), 1e-4f);
    // The axle is the vehicle's X axis, steered; a spoke that pointed up rolls forward.
    EXPECT_LT(glm::distance(direction(posed, {0, 1, 0}), turn * steer * glm::vec3(-1, 0, 0)), 1e-4f);
    // The mount's quarter turn about Z points the wheel's own X axis up, so it serves as the
    // spoke. A positive quarter spin carries it from up to forward.
    EXPECT_LT(glm::distance(direction(posed, {1, 0, 0}), turn * steer * spin * glm::vec3(0, 1, 0)), 1e-4f);
  }
}

TEST_F(WheelPose, AWheelNotYetSteppedHangsAtItsFullTravel) {
  eng::GameObject* vehicle = object("Vehicle", {0, 1, 0});
  eng::GameObject* mount = object("Wheel", {-0.85f, -0.15f, -1.35f}, vehicle);
  auto* wheel = mount->addComponent<WheelCollider>();
  // No step has run to fill in a suspension length, so the full travel is used: 1 - 0.15 - 0.2
  // puts the centre at 0.65.
  wheel->suspensionDistance = 0.2f;
  const glm::mat4 posed = platform::posedWheelTransform(*wheel, mount->worldMatrix(), vehicle->worldMatrix());
  EXPECT_NEAR(point(posed, glm::vec3(0)).y, 1.0f - 0.15f - 0.2f, 1e-5f);
}

TEST_F(WheelPose, TheDrivenWheelsTouchTheFloorRollForwardAndSteer) {
  VehicleParts v = onFloor();
  for (auto* w : v.wheels) EXPECT_FLOAT_EQ(w->radius, 0.4f);
  seconds(1);
  EXPECT_EQ(platform::wheelVehicle(v.wheels[0]->object()), v.root);
  // Reads the current matrices on each call, so poses from before and after the drive can be
  // compared.
  auto posed = [&](int i) {
    const eng::GameObject& o = v.wheels[static_cast<size_t>(i)]->object();
    return platform::posedWheelTransform(*v.wheels[static_cast<size_t>(i)], o.worldMatrix(), v.root->worldMatrix());
  };
  // A wheel of radius 0.4 that touches the floor at height 0 has its centre at 0.4.
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(point(posed(i), glm::vec3(0)).y, 0.4f, 0.03f) << "wheel " << i << " on the floor";
  // Here the wheel's X axis is the axle, so Z lies across it and moves as the wheel spins.
  const glm::vec3 spokeBefore = direction(posed(2), {0, 0, 1});
  v.controller->startEngine();
  v.controller->setInput(1.0f, 0.6f, 0.0f);
  seconds(0.4);
  EXPECT_GT(glm::distance(direction(posed(2), {0, 0, 1}), spokeBefore), 0.1f) << "the rear wheel has turned";
  // The front wheels steer right: their axle swings towards +Z on the left of the vehicle.
  const glm::vec3 frontAxle = glm::inverse(v.root->rotation()) * glm::vec3(posed(0) * glm::vec4(1, 0, 0, 0));
  EXPECT_GT(std::abs(frontAxle.z), 0.1f);
  const glm::vec3 rearAxle = glm::inverse(v.root->rotation()) * glm::vec3(posed(2) * glm::vec4(1, 0, 0, 0));
  EXPECT_LT(std::abs(rearAxle.z), 1e-3f) << "rear wheels do not steer";
}

class Lamps : public WheelPose {};

TEST_F(Lamps, BrakeAndReverseLampsFollowThePedalsAndTheMotion) {
  VehicleParts v = onFloor();
  seconds(0.5);
  // Asked again on each call. Several checks follow setInput with no frame run between, so the
  // lamps must follow the pedals and the speed at that moment.
  auto lamps = [&] { return platform::lampState(*v.controller); };
  EXPECT_FALSE(lamps().brake);
  EXPECT_FALSE(lamps().reverse);
  // The same full pedal recurs below with other outcomes: engine off it brakes, standing with the
  // engine on it reverses, and rolling forward it brakes again.
  v.controller->setInput(0, 0, 1.0f);
  EXPECT_TRUE(lamps().brake) << "engine off: the pedal only brakes";
  EXPECT_FALSE(lamps().reverse);
  v.controller->startEngine();
  EXPECT_TRUE(lamps().reverse) << "standing, engine running: the pedal reverses";
  EXPECT_FALSE(lamps().brake);
  seconds(1.5);
  EXPECT_LT(v.controller->speedKmh(), -1.0f);
  v.controller->setInput(0, 0, 0);
  EXPECT_TRUE(lamps().reverse) << "still rolling backwards";
  v.controller->setInput(0, 1.0f, 0);
  // Long enough to cancel the backward roll and be moving forward before the pedal goes down.
  seconds(3);
  v.controller->setInput(0, 0, 1.0f);
  EXPECT_TRUE(lamps().brake) << "rolling forward: the pedal brakes";
  EXPECT_FALSE(lamps().reverse);
  v.controller->setInput(0, 0, 0);
  // All pedals are up at this point, so the handbrake alone must light the lamp. It sits in the
  // shared input, which is cleared at the end.
  platform::VehicleInput::shared().handbrake = true;
  EXPECT_TRUE(lamps().brake) << "the handbrake lights them too";
  platform::VehicleInput::shared().clear();
}

}  // namespace
}  // namespace physics_test
