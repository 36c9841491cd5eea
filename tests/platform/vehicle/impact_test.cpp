// Impacts: the jolt test on its own, and on a vehicle that hits a wall, where the active
// vehicle's impact asks the driving controller to rumble and ordinary driving does not.
#include <cmath>
#include <optional>

#include "support/physics_fixture.h"
#include "platform/input/input.h"
#include "platform/services.h"
#include "platform/vehicle/impact_watch.h"

namespace physics_test {
namespace {

using platform::ImpactWatch;

constexpr float kStep = 1.0f / 60.0f;

TEST(ImpactWatch, AJoltBeyondGravityIsAnImpactAndScrapingIsOneRumble) {
  const float fall = -9.81f * kStep;  // what gravity alone adds in one step
  const struct {
    const char* what;
    glm::vec3 before, after;
    bool impact;
  } cases[] = {
      {"cruising", {0, 0, 12}, {0, 0, 12.1f}, false},
      {"falling freely, fast", {0, -20, 0}, {0, -20 + fall, 0}, false},
      {"hard braking", {0, 0, 12}, {0, 0, 11.8f}, false},
      {"a wall at speed", {0, 0, 12}, {0, 0, 1}, true},
      {"a hard landing", {0, -8, 5}, {0, -1, 5}, true},
      {"knocked sideways", {0, 0, 0}, {4, 0, 0}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ImpactWatch watch;
    const float strength = watch.step(c.before, c.after, kStep);
    EXPECT_EQ(strength > 0.0f, c.impact);
    EXPECT_LE(strength, 1.0f);
  }
  ImpactWatch watch;
  const float light = watch.step({0, 0, 5}, {0, 0, 1}, kStep);
  ImpactWatch other;
  const float heavy = other.step({0, 0, 20}, {0, 0, 0}, kStep);
  EXPECT_GT(heavy, light) << "a harder hit rumbles harder";
  EXPECT_EQ(heavy, 1.0f);
  // Grinding on along the wall: quiet for a while, then a new hit counts again.
  EXPECT_EQ(other.step({0, 0, 8}, {0, 0, 0}, kStep), 0.0f);
  for (float t = 0; t < ImpactWatch::kQuietSeconds; t += kStep) other.step({}, {}, kStep);
  EXPECT_GT(other.step({0, 0, 8}, {0, 0, 0}, kStep), 0.0f);
  // Nonsense steps are never an impact.
  EXPECT_EQ(ImpactWatch().step({0, 0, 0}, {0, 0, NAN}, kStep), 0.0f);
  EXPECT_EQ(ImpactWatch().step({0, 0, 20}, {0, 0, 0}, 0.0f), 0.0f);
}

class ImpactTest : public PhysicsTest {
 protected:
  ImpactTest() {
    table.input = &input;
    installed.emplace(table);
  }
  // Full gas for `s` seconds; returns the strongest rumble asked for meanwhile, if any.
  std::optional<platform::Input::Rumble> driveFor(VehicleParts& v, double s) {
    v.controller->startEngine();
    v.controller->setInput(0.0f, 1.0f, 0.0f);
    std::optional<platform::Input::Rumble> strongest;
    for (int i = 0; i < static_cast<int>(s * 60.0); ++i) {
      frames(1);
      if (auto r = input.takeRumble(); r && (!strongest || r->strength > strongest->strength)) strongest = r;
    }
    return strongest;
  }

  platform::Input input;
  platform::Services table;
  std::optional<platform::ScopedServices> installed;
};

TEST_F(ImpactTest, DrivingIntoAWallRumblesOpenGroundDoesNot) {
  VehicleParts v;
  {
    Build b(engine);
    ground();
    v = vehicle("Jeep");
    box(object("Wall", glm::vec3(0, 1, 30)), glm::vec3(20, 2, 1));
  }
  frames(30);  // settle on the suspension first
  input.takeRumble();
  // Open ground up to the wall: gas, the suspension squatting, no jolt.
  EXPECT_FALSE(driveFor(v, 2.0)) << "ordinary driving is no impact";
  ASSERT_GT(v.controller->speedKmh(), 15.0f);
  const auto hit = driveFor(v, 3.0);
  ASSERT_TRUE(hit) << "the wall at " << v.root->position().z;
  EXPECT_GT(hit->strength, 0.0f);
  EXPECT_EQ(hit->milliseconds, ImpactWatch::kRumbleMilliseconds);

  // Game code stopping the vehicle dead (a respawn) between steps is no impact.
  input.takeRumble();
  v.controller->killEngine();
  v.controller->setInput(0.0f, 0.0f, 0.0f);
  v.root->setPosition(glm::vec3(0, 0.75f, 0));
  frames(60);
  input.takeRumble();
  v.body->setVelocity(glm::vec3(0, 0, 15));
  frames(1);
  v.body->setVelocity(glm::vec3(0));
  frames(5);
  EXPECT_FALSE(input.takeRumble());
}

TEST_F(ImpactTest, OnlyTheActiveVehicleRumbles) {
  VehicleParts parked, driven;
  {
    Build b(engine);
    ground();
    parked = vehicle("Parked", glm::vec3(-6, 0.75f, 0), false);
    driven = vehicle("Driven", glm::vec3(6, 0.75f, 0), false);
    box(object("Wall", glm::vec3(-6, 1, 12)), glm::vec3(6, 2, 1));
  }
  parked.root->setActive(true);
  driven.root->setActive(true);  // the most recent: the player's
  ASSERT_EQ(platform::VehicleController::active(), driven.controller);
  frames(30);
  input.takeRumble();
  // The other vehicle drives into its wall on its own input.
  parked.controller->startEngine();
  parked.controller->setInput(0.0f, 1.0f, 0.0f);
  std::optional<platform::Input::Rumble> asked;
  for (int i = 0; i < 240 && !asked; ++i) frames(1), asked = input.takeRumble();
  EXPECT_GT(parked.root->position().z, 8.0f) << "it did reach the wall";
  EXPECT_FALSE(asked) << "only the player's vehicle shakes the controller";
}

TEST(InputRumble, TheStrongestRequestWaitsUntilTakenAndNonsenseIsDropped) {
  platform::Input input;
  EXPECT_FALSE(input.takeRumble());
  input.requestRumble(0.3f, 100);
  input.requestRumble(0.8f, 250);
  input.requestRumble(0.5f, 400);
  const auto r = input.takeRumble();
  ASSERT_TRUE(r);
  EXPECT_FLOAT_EQ(r->strength, 0.8f);
  EXPECT_EQ(r->milliseconds, 250);
  EXPECT_FALSE(input.takeRumble()) << "taken once";
  input.requestRumble(NAN, 100);
  input.requestRumble(0.0f, 100);
  input.requestRumble(0.5f, 0);
  EXPECT_FALSE(input.takeRumble());
  input.requestRumble(7.0f, 99999);
  const auto clamped = input.takeRumble();
  ASSERT_TRUE(clamped);
  EXPECT_FLOAT_EQ(clamped->strength, 1.0f);
  EXPECT_LE(clamped->milliseconds, 2000);
}

}  // namespace
}  // namespace physics_test
