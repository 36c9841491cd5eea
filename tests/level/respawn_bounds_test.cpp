// The game's own respawn: a vehicle that falls below the ground, sinks through it, leaves the
// ground's extent or lies on its side or roof for 3 s is put back on its respawn pose, at rest.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <glm/gtc/quaternion.hpp>

#include "level_test_support.h"
#include "level_world.h"
#include "platform/physics/colliders.h"
#include "platform/physics/rigid_body.h"
#include "platform/vehicle/vehicle_camera.h"
#include "vehicle_parts.h"

namespace leveltest {
namespace {

// A thin slab of ground 200 m square, its top at y = 0, and the vehicle floating still (no
// gravity) so only the respawn can move it.
struct BoundsWorld {
  LevelWorld w{{.physics = true}};
  platform::RigidBody* body = nullptr;
  JeepCollisions* jc = nullptr;

  BoundsWorld() {
    eng::GameObject* ground = w.e.createObject("Ground");
    ground->setPosition({0.0f, -0.05f, 0.0f});
    ground->addComponent<platform::BoxCollider>()->size = {200.0f, 0.1f, 200.0f};
    body = w.jeep(0)->getComponent<platform::RigidBody>();
    body->useGravity = false;
    jc = w.collisions(0);
    jc->Pos = {0.0f, 2.0f, 10.0f};
    w.step();
  }
  void place(const glm::vec3& p, const glm::quat& r = glm::quat(1, 0, 0, 0)) {
    w.jeep(0)->setPosition(p);
    w.jeep(0)->setRotation(r);
    body->setVelocity({0.0f, -20.0f, 5.0f});
  }
  bool respawned() const { return glm::length(w.jeep(0)->position() - jc->Pos) < 0.05f; }
};

TEST(RespawnBounds, AVehicleOutOfTheWorldIsPutBackAtRest) {
  const struct {
    const char* what;
    glm::vec3 at;
    bool putBack;
  } cases[] = {
      {"upright above the ground", {20.0f, 1.0f, -30.0f}, false},
      {"fallen below the ground", {20.0f, -7.0f, -30.0f}, true},
      {"sunk through the ground", {20.0f, -0.8f, -30.0f}, true},
      {"past the ground's edge", {0.0f, 1.0f, 107.0f}, true},
      {"just over the edge, still on the margin", {104.0f, 1.0f, 0.0f}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    BoundsWorld b;
    b.place(c.at);
    b.body->setVelocity({0.0f, 0.0f, 0.0f});
    b.w.step(2);
    EXPECT_EQ(b.respawned(), c.putBack);
    if (c.putBack) {
      EXPECT_NEAR(glm::length(b.body->velocity()), 0.0f, 1e-4f);
      EXPECT_NEAR(glm::dot(b.w.jeep(0)->rotation(), b.jc->Ros), 1.0f, 1e-4f);
    }
  }
}

// The Respawn button (and every put-back) cuts the follow camera to the vehicle on the next
// frame, instead of letting it close in from across the level.
TEST(RespawnBounds, TheFollowCameraCutsToTheVehiclePutBack) {
  BoundsWorld b;
  b.place({60.0f, 1.0f, -80.0f});
  b.body->setVelocity({0.0f, 0.0f, 0.0f});
  b.w.step(120);  // the camera has caught up with the vehicle far from its respawn point
  platform::VehicleCamera* cam = b.w.gp->drvCam.get();
  ASSERT_NE(cam, nullptr);
  const float reach = std::hypot(cam->distance, cam->height);
  ASSERT_NEAR(glm::length(cam->object().position() - b.w.jeep(0)->position()), reach, 0.5f);
  b.w.gp->OnRespwan();
  b.w.step();
  ASSERT_TRUE(b.respawned());
  EXPECT_NEAR(glm::length(cam->object().position() - b.w.jeep(0)->position()), reach, 0.05f)
      << "at its place behind the vehicle on the first frame";
}

TEST(RespawnBounds, OnItsSideOrRoofForThreeSeconds) {
  const struct {
    const char* what;
    float rollDeg;
    bool putBack;
  } cases[] = {{"on its roof", 180.0f, true}, {"on its side", 90.0f, true}, {"tilted on a bank", 60.0f, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    BoundsWorld b;
    b.place({20.0f, 3.0f, -30.0f}, glm::angleAxis(glm::radians(c.rollDeg), glm::vec3(0, 0, 1)));
    b.body->setVelocity({0.0f, 0.0f, 0.0f});
    b.w.stepFor(2.8);
    EXPECT_FALSE(b.respawned()) << "not before 3 s";
    b.w.stepFor(0.4);
    EXPECT_EQ(b.respawned(), c.putBack);
  }
}

TEST(RespawnBounds, AVehicleHeldByAnEpisodeIsLeftAlone) {
  BoundsWorld b;
  b.body->setKinematic(true);
  b.w.jeep(0)->setPosition({0.0f, -20.0f, 0.0f});
  b.w.step(3);
  EXPECT_FALSE(b.respawned());
  EXPECT_NEAR(b.w.jeep(0)->position().y, -20.0f, 1e-4f);
}

}  // namespace
}  // namespace leveltest
