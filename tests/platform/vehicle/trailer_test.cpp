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

}  // namespace
}  // namespace physics_test
