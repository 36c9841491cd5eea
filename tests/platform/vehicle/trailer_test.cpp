// Towing: the trailer link joins the towed body to the active vehicle when it is activated,
// and lets go on detach.
#include <cmath>

#include "support/physics_fixture.h"
#include "platform/vehicle/trailer_link.h"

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

}  // namespace
}  // namespace physics_test
