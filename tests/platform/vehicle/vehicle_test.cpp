// The vehicle package on a flat floor: driving, steering, engine kill, the drive settings and
// the choice of the active vehicle.
#include <cmath>

#include "support/physics_fixture.h"
#include "platform/input/input.h"
#include "platform/services.h"
#include "platform/vehicle/control_scheme.h"

namespace physics_test {
namespace {

using platform::VehicleController;

// Each test builds its own floor and vehicle and lets it settle before driving. Inputs given
// through setInput stay held until the next call, so many checks rely on gas or brake set several
// lines earlier.
class VehicleTest : public PhysicsTest {
 protected:
  // The build scope closes as this returns, so the caller gets a vehicle that is awake but has not
  // yet settled on its suspension.
  VehicleParts onFloor(const std::string& name = "Jeep") {
    Build b(engine);
    ground();
    return vehicle(name);
  }
  // Full gas for `s` seconds with the engine running; returns the speed reached.
  float drive(VehicleParts& v, double s, float steer = 0.0f) {
    v.controller->startEngine();
    v.controller->setInput(steer, 1.0f, 0.0f);
    seconds(s);
    return v.controller->speedKmh();
  }
};

TEST_F(VehicleTest, RestsOnItsWheelsAndAcceleratesStraightWithGas) {
  VehicleParts v = onFloor();
  seconds(1);
  for (auto* w : v.wheels) EXPECT_TRUE(w->isGrounded());
  const float restY = v.root->position().y;
  EXPECT_GT(restY, 0.5f) << "held up by the suspension, the chassis box clear of the floor";
  EXPECT_LT(std::fabs(v.controller->speedKmh()), 0.1f);
  // A second stretch after settling, to catch a slow creep that the speed check alone could let
  // through.
  seconds(1);
  EXPECT_LT(std::fabs(v.root->position().z), 0.01f) << "no gas, no engine: it stays";

  const float speed = drive(v, 2.0);
  EXPECT_GT(speed, 15.0f);
  EXPECT_GT(v.root->position().z, 5.0f);
  EXPECT_LT(std::fabs(v.root->position().x), 0.1f);
  EXPECT_LT(std::fabs(heading(*v.root)), 0.01f);
}

TEST_F(VehicleTest, SteeringTurnsTowardsItsSign) {
  const struct {
    float steer;
    // Multiplying by the sign lets one check serve both sides: a heading of -0.5 with steer -1
    // gives 0.5, which passes the 0.3 radian limit (about 17 degrees).
    float sign;  // of the heading change and of the sideways drift
  } cases[] = {{1.0f, 1.0f}, {-1.0f, -1.0f}, {0.5f, 1.0f}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.steer);
    VehicleParts v = onFloor("Jeep" + std::to_string(c.steer));
    seconds(0.5);
    drive(v, 1.5);
    v.controller->setInput(c.steer, 0.5f, 0.0f);
    seconds(1);
    EXPECT_GT(heading(*v.root) * c.sign, 0.3f) << "positive steer turns right (+X)";
    EXPECT_GT(v.root->position().x * c.sign, 1.0f);
    // Floor and vehicle both go, and a frame runs, before the next pass builds new ones; otherwise
    // two floors and two vehicles would share the same spot.
    engine.destroy(engine.find("Ground"));
    engine.destroy(v.root);
    frames(1);
  }
}

TEST_F(VehicleTest, KilledEngineDrivesNoMoreAndTheVehicleRollsOut) {
  VehicleParts v = onFloor();
  seconds(0.5);
  const float cruising = drive(v, 2.5);
  // Begun after drive() has started the engine, so the stop is the one event it may hold.
  TraceCapture trace;
  v.controller->killEngine();
  EXPECT_FALSE(v.controller->engineRunning());
  seconds(2);  // gas still held
  const float later = v.controller->speedKmh();
  // Together the two limits form a band: from 20 km/h it must be between 10 and 19.5 after two
  // seconds.
  EXPECT_LT(later, cruising - 0.5f) << "it slows";
  EXPECT_GT(later, cruising * 0.5f) << "it rolls out rather than stopping dead";
  ASSERT_EQ(trace.events("vehicleEngine").size(), 1u);
  EXPECT_EQ(trace.events("vehicleEngine")[0]["running"], false);
  EXPECT_EQ(trace.events("vehicleEngine")[0]["path"], "Jeep");
  v.body->setDrag(3.0f);  // what the level's episodes do to bring it to a halt
  seconds(3);
  EXPECT_LT(v.controller->speedKmh(), 1.0f);
  // The drag of 3 is still on and the gas is still held from drive(), so starting the engine is
  // all it takes to move again.
  v.controller->startEngine();
  seconds(1);
  EXPECT_GT(v.controller->speedKmh(), 2.0f) << "restarted, it drives again against the drag";
}

TEST_F(VehicleTest, BrakeStopsAndThenReverses) {
  VehicleParts v = onFloor();
  seconds(0.5);
  drive(v, 2.0);
  // One input held throughout does both jobs: it stops the vehicle within 0.6 s and then, with no
  // new call, drives it backwards.
  v.controller->setInput(0, 0, 1);
  seconds(0.6);
  EXPECT_LT(std::fabs(v.controller->speedKmh()), 3.0f) << "stopped, long before rolling out would";
  seconds(3);
  EXPECT_LT(v.controller->speedKmh(), -5.0f) << "held at a stop, the brake reverses";
  // Reverse speed is negative, so the cap is a lower bound: the top speed times the reverse share,
  // with 1 km/h to spare.
  EXPECT_GE(v.controller->speedKmh(), -v.controller->maxSpeed * platform::kReverseSpeedShare - 1.0f);
}

TEST_F(VehicleTest, DriveSettingsChangeTopSpeedPullAndRideHeight) {
  // Values the level's two drive settings use.
  struct Setting {
    const char* name;
    float torque, speed, suspension;
  };
  // The first is weak, fast and low, the second strong, slow and high, so each of the three
  // settings pulls its own result in a known direction.
  const Setting two{"TwoX", 400, 45, 0.18f}, four{"FourX", 1400, 16, 0.35f};
  struct Result {
    float restY, speedAfterHalfSecond, topSpeed;
  };
  // The order of steps counts. The ride height is read after settling and before any gas, then the
  // early speed after 0.5 s, and the top speed after 10 s of gas in all. The vehicle and floor are
  // removed at the end so the second run starts afresh.
  auto measure = [&](const Setting& s) {
    VehicleParts v = onFloor(s.name);
    v.controller->setMaxEngineTorque(s.torque);
    v.controller->setMaxSpeed(s.speed);
    for (auto* w : v.wheels) w->setSuspensionDistance(s.suspension);
    seconds(1.5);
    Result r;
    r.restY = v.root->position().y;
    r.speedAfterHalfSecond = drive(v, 0.5);
    seconds(9.5);
    r.topSpeed = v.controller->speedKmh();
    engine.destroy(engine.find("Ground"));
    engine.destroy(v.root);
    frames(1);
    return r;
  };
  const Result a = measure(two), b = measure(four);
  EXPECT_NEAR(a.topSpeed, 45.0f, 1.0f);
  EXPECT_NEAR(b.topSpeed, 16.0f, 1.0f);
  EXPECT_GT(b.speedAfterHalfSecond, a.speedAfterHalfSecond * 2.0f) << "more torque pulls harder";
  // The suspension differs by 0.17 m, so the body must stand 0.14 to 0.20 m higher.
  EXPECT_NEAR(b.restY - a.restY, 0.35f - 0.18f, 0.03f) << "longer suspension lifts the body";
}

TEST_F(VehicleTest, KinematicVehicleHoldsStillAndDrivesAgainWhenDynamic) {
  VehicleParts v = onFloor();
  seconds(0.5);
  drive(v, 1.0);
  // Engine and gas stay on, so only the kinematic state holds it, and the position must match
  // exactly.
  v.body->setKinematic(true);
  const glm::vec3 held = v.root->position();
  seconds(1);
  EXPECT_EQ(v.root->position(), held);
  v.body->setKinematic(false);
  seconds(2);
  // Catches a wheel or suspension force that blows up when the body is handed back to the
  // simulation.
  EXPECT_TRUE(std::isfinite(v.root->position().z));
  EXPECT_GT(v.root->position().z, held.z + 3.0f) << "gas still held: it drives off again";
  EXPECT_TRUE(v.wheels[0]->isGrounded());
}

TEST_F(VehicleTest, BadSettingsAreRefused) {
  VehicleParts v = onFloor();
  // Each setter gets a different kind of bad value: negative, not a number, and zero. NaN needs a
  // check of its own, since a test such as "value <= 0" is false for it. The fields must still
  // hold what they had before.
  v.controller->setMaxEngineTorque(-5.0f);
  v.controller->setMaxSpeed(std::nanf(""));
  v.wheels[0]->setSuspensionDistance(0.0f);
  EXPECT_EQ(v.controller->maxEngineTorque, 400.0f);
  EXPECT_EQ(v.controller->maxSpeed, 45.0f);
  EXPECT_EQ(v.wheels[0]->suspensionDistance, 0.3f);
}

TEST_F(VehicleTest, ActiveVehicleIsTheOneActivatedMostRecently) {
  VehicleParts a, b;
  {
    Build build(engine);
    ground();
    a = vehicle("JeepA", glm::vec3(-5, 0.75f, 0), false);
    b = vehicle("JeepB", glm::vec3(5, 0.75f, 0), false);
  }
  EXPECT_EQ(VehicleController::active(), nullptr);
  // Activated in the opposite order to their creation, so taking the last one created would give B
  // here. Once A is switched off the choice falls back to B, which has been active all along.
  b.root->setActive(true);
  a.root->setActive(true);
  EXPECT_EQ(VehicleController::active(), a.controller) << "activation order, not scene order";
  a.root->setActive(false);
  EXPECT_EQ(VehicleController::active(), b.controller);
  b.root->setActive(false);
  EXPECT_EQ(VehicleController::active(), nullptr);
  b.root->setActive(true);
  EXPECT_EQ(VehicleController::active(), b.controller);
}

TEST_F(VehicleTest, OnlyTheActiveVehicleTakesTheSharedInput) {
  VehicleParts a, b;
  {
    Build build(engine);
    ground();
    a = vehicle("JeepA", glm::vec3(-5, 0.75f, 0), false);
    b = vehicle("JeepB", glm::vec3(5, 0.75f, 0), false);
  }
  a.root->setActive(true);
  b.root->setActive(true);
  a.controller->startEngine();
  b.controller->startEngine();
  // Set on the shared input and not on either controller. Both engines run, so A standing still
  // shows that it was not given the gas, not that it could not use it.
  platform::VehicleInput::shared().gas = 1.0f;
  seconds(2);
  EXPECT_GT(b.controller->speedKmh(), 10.0f);
  EXPECT_LT(std::fabs(a.controller->speedKmh()), 0.5f);
}

TEST_F(VehicleTest, KeyboardDrivesTheActiveVehicle) {
  platform::Input keys;
  platform::Services table;
  table.input = &keys;
  // Declared after the keys and the table, so it is taken down before the objects they hold are
  // destroyed.
  platform::ScopedServices installed(table);
  VehicleParts v = onFloor();
  seconds(0.5);
  v.controller->startEngine();
  keys.holdKey(platform::Key::W, true);
  seconds(1.5);
  EXPECT_GT(v.controller->speedKmh(), 10.0f);
  keys.holdKey(platform::Key::Left, true);
  seconds(1);
  EXPECT_LT(heading(*v.root), -0.3f) << "left arrow turns left";
  // Gas and steering are released before S goes down, so the brake acts alone. The limit below has
  // no absolute value, because a held brake may already have begun to reverse.
  keys.holdKey(platform::Key::W, false);
  keys.holdKey(platform::Key::Left, false);
  keys.holdKey(platform::Key::S, true);
  seconds(1);
  EXPECT_LT(v.controller->speedKmh(), 1.0f) << "S brakes";
}

TEST_F(VehicleTest, EmptyWheelSlotsAreFilledByWhereTheWheelsSit) {
  VehicleParts v;
  {
    Build build(engine);
    ground();
    v = vehicle("Jeep");
    // Emptied inside the build scope, before the vehicle wakes. The two slots are at opposite
    // corners, so mixing up left and right or front and rear would put the wrong wheel in them.
    v.controller->wheelFL = {};
    v.controller->wheelRR = {};
  }
  seconds(1);
  EXPECT_EQ(v.controller->wheelFL.get(), v.wheels[0]);
  EXPECT_EQ(v.controller->wheelRR.get(), v.wheels[3]);
  for (auto* w : v.wheels) EXPECT_TRUE(w->isGrounded());
}

TEST_F(VehicleTest, ControlSchemeStaysUntilSetAgainAndIsTraced) {
  TraceCapture trace;
  platform::ControlScheme::set(platform::ControlScheme::SteeringWheel);
  EXPECT_EQ(platform::ControlScheme::current(), platform::ControlScheme::SteeringWheel);
  engine.setSceneBuilder([](eng::Engine& e, const std::string&, std::string&) {
    e.createObject("Root");
    return true;
  });
  ASSERT_TRUE(engine.loadSceneNow("Other"));
  EXPECT_EQ(platform::ControlScheme::current(), platform::ControlScheme::SteeringWheel) << "a scene load keeps it";
  // The value lies between the two schemes used here, 0 and 2, so a plain range check would
  // wrongly accept it.
  platform::ControlScheme::set(static_cast<platform::ControlScheme::Scheme>(1));
  EXPECT_EQ(platform::ControlScheme::current(), platform::ControlScheme::SteeringWheel) << "not a scheme: refused";
  platform::ControlScheme::set(platform::ControlScheme::TouchScreen);
  // Three calls but two events: the refused one leaves no trace.
  auto sets = trace.events("controlScheme");
  ASSERT_EQ(sets.size(), 2u);
  EXPECT_EQ(sets[0]["scheme"], "SteeringWheel");
  EXPECT_EQ(sets[0]["value"], 2);
  EXPECT_EQ(sets[1]["value"], 0);
}

}  // namespace
}  // namespace physics_test
