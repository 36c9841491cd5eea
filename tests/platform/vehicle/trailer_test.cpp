// Towing: the trailer link joins the towed body to the active vehicle when it is activated,
// and lets go on detach.
#include <cmath>

#include "support/physics_fixture.h"
#include "platform/vehicle/trailer_link.h"
#include "platform/vehicle/vehicle_visuals.h"

namespace physics_test {
namespace {

class TrailerTest : public PhysicsTest {
 protected:
  void SetUp() override {
    Build b(engine);
    ground();
    jeep = vehicle("Jeep");
    // The towed jeep waits inactive under the player's vehicle, as a level sets it up.
    towed = object("DummyJeep", glm::vec3(0, 0.1f, -5.2f), jeep.root, false);
    towedBody = body(towed, 300.0f);
    box(towed, glm::vec3(1.6f, 0.8f, 3.0f), false, glm::vec3(0, 0.4f, 0))->friction = 0.1f;
    link = towed->addComponent<platform::TrailerLink>();
    link->hitch = glm::vec3(0, 0.4f, -2.3f);
  }
  float gap() const { return glm::distance(jeep.root->position(), towed->position()); }

  VehicleParts jeep;
  eng::GameObject* towed = nullptr;
  platform::RigidBody* towedBody = nullptr;
  platform::TrailerLink* link = nullptr;
};

TEST_F(TrailerTest, TowedBodyFollowsTheVehicleAndStaysWhereLeftWhenDetachedAndKinematic) {
  seconds(1);
  TraceCapture trace;
  towed->setActive(true);
  EXPECT_TRUE(link->attached());
  EXPECT_EQ(link->towingVehicle(), jeep.controller);
  ASSERT_EQ(trace.events("trailer").size(), 1u);
  EXPECT_EQ(trace.events("trailer")[0]["vehicle"], "Jeep");
  seconds(0.5);
  const float startGap = gap();
  const float startZ = towed->position().z;
  jeep.controller->setMaxEngineTorque(1400);
  jeep.controller->setMaxSpeed(16);
  jeep.controller->startEngine();
  jeep.controller->setInput(0, 1, 0);
  seconds(5);
  EXPECT_GT(towed->position().z - startZ, 10.0f) << "it is pulled along";
  EXPECT_NEAR(gap(), startGap, 0.3f) << "at the hitch's distance";

  // Leave it behind as the level does: detach, unparent keeping the pose, make it kinematic.
  link->detach();
  towed->setParent(nullptr, true);
  towedBody->setKinematic(true);
  const glm::vec3 left = towed->position();
  seconds(3);
  EXPECT_FALSE(link->attached());
  EXPECT_LT(glm::distance(towed->position(), left), 1e-4f);
  EXPECT_GT(gap(), startGap + 8.0f) << "the vehicle drives on alone";
}

TEST_F(TrailerTest, DetachedBodyIsNoLongerPulled) {
  seconds(0.5);
  towed->setActive(true);
  seconds(0.5);
  jeep.controller->startEngine();
  jeep.controller->setInput(0, 1, 0);
  seconds(1);
  link->detach();
  const float atDetach = gap();
  seconds(3);
  EXPECT_GT(gap(), atDetach + 5.0f);
}

TEST_F(TrailerTest, NoActiveVehicleMeansNoLink) {
  jeep.root->setActive(false);  // its child, the towed jeep, goes with it
  towed->setParent(nullptr, true);
  towed->setActive(true);
  EXPECT_FALSE(link->attached());
  seconds(1);
  EXPECT_NEAR(towed->position().y, 0.0f, 0.05f) << "it simply rests on the floor";
}

TEST_F(TrailerTest, TheTowRopeRunsFromTheHitchToTheTowedNoseWhileTowing) {
  eng::GameObject* rope = object("TuChain", glm::vec3(0, 0.4f, -3.5f), jeep.root);
  seconds(0.5);
  EXPECT_FALSE(platform::towRopeEnds(*rope).has_value()) << "nothing towed yet";
  towed->setActive(true);
  jeep.controller->startEngine();
  jeep.controller->setInput(0.6f, 1, 0);
  seconds(3);
  const std::optional<platform::RopeEnds> ends = platform::towRopeEnds(*rope);
  ASSERT_TRUE(ends.has_value());
  const glm::vec3 hitch = glm::vec3(jeep.root->worldMatrix() * glm::vec4(link->hitch, 1.0f));
  EXPECT_LT(glm::distance(ends->hitch, hitch), 1e-4f);
  // The towed end is on the towed body's nose (its box's front face), wherever it has swung.
  const glm::vec3 nose = glm::vec3(glm::inverse(towed->worldMatrix()) * glm::vec4(ends->towed, 1.0f));
  EXPECT_NEAR(nose.z, 1.5f, 1e-3f);
  EXPECT_NEAR(nose.x, 0.0f, 1e-3f);
  EXPECT_LT(glm::distance(ends->hitch, ends->towed), 1.5f) << "the hitch holds the two close";
  link->detach();
  seconds(0.1);
  EXPECT_FALSE(platform::towRopeEnds(*rope).has_value()) << "let go: the rope lies as it was made";
}

// A trailer on its own axle, hooked on behind the vehicle once it has settled, as a parking
// challenge does.
class AxleTrailerTest : public PhysicsTest {
 protected:
  void SetUp() override {
    Build b(engine);
    ground();
    jeep = vehicle("Jeep");
    trailer = object("Trailer", glm::vec3(0), nullptr, false);
    body(trailer, 350.0f);
    box(trailer, glm::vec3(2.0f, 0.5f, 2.5f), false, glm::vec3(0, 0.15f, 0));
    link = trailer->addComponent<platform::TrailerLink>();
    link->hitch = glm::vec3(0, -0.25f, -2.45f);
    link->wheelRadius = 0.35f;
    link->axle = glm::vec3(0, -0.11f, 0);
    link->track = 1.8f;
  }
  void hookOn() {
    seconds(1);
    trailer->setPosition(jeep.root->position() + jeep.root->rotation() * glm::vec3(0, -0.12f, -5.05f));
    trailer->setRotation(jeep.root->rotation());
    trailer->setActive(true);
    seconds(1);
  }
  static float headingOf(const eng::GameObject& o) {
    const glm::vec3 f = o.rotation() * glm::vec3(0, 0, 1);
    return glm::degrees(std::atan2(f.x, f.z));
  }
  float hitchDeg() const { return headingOf(*jeep.root) - headingOf(*trailer); }

  VehicleParts jeep;
  eng::GameObject* trailer = nullptr;
  platform::TrailerLink* link = nullptr;
};

TEST_F(AxleTrailerTest, ItRidesOnItsWheelsAndFollowsThroughATurnBackIntoLine) {
  hookOn();
  const float restY = trailer->position().y;
  EXPECT_GT(restY - 0.1f, 0.3f) << "its box stands clear of the ground, on its wheels";
  jeep.controller->setMaxEngineTorque(1400);
  jeep.controller->setMaxSpeed(16);
  jeep.controller->startEngine();
  jeep.controller->setInput(0.5f, 1, 0);
  seconds(4);
  EXPECT_GT(std::fabs(hitchDeg()), 5.0f) << "in the turn it swings in behind the vehicle";
  jeep.controller->setInput(0, 1, 0);
  seconds(6);
  EXPECT_LT(std::fabs(hitchDeg()), 3.0f) << "on the straight it trails in line";
  EXPECT_NEAR(trailer->position().y, restY, 0.1f);
  const glm::vec3 hitch = glm::vec3(jeep.root->worldMatrix() * glm::vec4(link->hitch, 1.0f));
  EXPECT_NEAR(glm::distance(hitch, trailer->position()), 2.6f, 0.15f) << "its coupler stays on the hitch";
}

TEST_F(AxleTrailerTest, BackedWithTheWheelsStraightItSwingsFurtherOffLine) {
  // The instability a reversing driver steers against (and the jack-knife rule counts on): a
  // trailer a little off line backs round ever more.
  hookOn();
  jeep.controller->startEngine();
  jeep.controller->setInput(0.6f, 1, 0);
  seconds(1.2);
  jeep.controller->setInput(0, 0, 1);  // brake to a stop
  seconds(2);
  const float before = hitchDeg();
  ASSERT_GT(std::fabs(before), 2.0f);
  jeep.controller->setInput(0, 0, 1);  // held, the brake reverses once stopped
  seconds(4);
  EXPECT_GT(std::fabs(hitchDeg()), std::fabs(before) + 10.0f);
  EXPECT_GT(hitchDeg() * before, 0.0f) << "the same way it stood";
}

}  // namespace
}  // namespace physics_test
