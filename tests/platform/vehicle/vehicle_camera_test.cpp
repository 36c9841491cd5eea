// The follow camera: behind and above the active vehicle, looking at it, smoothed in game time.
#include "support/physics_fixture.h"
#include "platform/vehicle/vehicle_camera.h"

namespace physics_test {
namespace {

// Follows a vehicle turned to face +X, so "behind" means smaller X. The tests measure the camera
// against wanted(), which is worked out afresh from the vehicle's current pose on each call.
class CameraTest : public PhysicsTest {
 protected:
  void SetUp() override {
    Build b(engine);
    ground();
    jeep = vehicle("Jeep", glm::vec3(10, 0.75f, 20));
    jeep.root->setRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));  // facing +X
    cam = object("DriverCamera")->addComponent<platform::VehicleCamera>();
  }
  // The forward vector is flattened before it is normalised, so a pitched body shortens neither
  // the distance nor the height. Facing +X with distance d and height h, the result is the
  // vehicle's position plus (-d, h, 0).
  glm::vec3 wanted() const {
    glm::vec3 f = jeep.root->forward();
    f.y = 0;
    return jeep.root->position() - glm::normalize(f) * cam->getDistance() + glm::vec3(0, cam->getHeight(), 0);
  }
  VehicleParts jeep;
  platform::VehicleCamera* cam = nullptr;
};

TEST_F(CameraTest, StartsBehindAndAboveLookingAtTheVehicle) {
  frames(1);
  const glm::vec3 p = cam->object().position();
  EXPECT_LT(glm::distance(p, wanted()), 1e-3f);
  EXPECT_LT(p.x, jeep.root->position().x - 7.0f) << "behind a vehicle facing +X";
  const glm::vec3 toVehicle = glm::normalize(jeep.root->position() - p);
  EXPECT_GT(glm::dot(cam->object().forward(), toVehicle), 0.9999f);
}

TEST_F(CameraTest, NewDistanceAndHeightAreReachedSmoothlyAndPauseFreezesIt) {
  seconds(1);
  cam->setDistance(14.0f);
  cam->setHeight(3.1f);
  EXPECT_EQ(cam->getDistance(), 14.0f);
  EXPECT_EQ(cam->getHeight(), 3.1f);
  // Taken before any frame has run, so it holds the whole jump. If it were 6 m, one frame must
  // leave between 3 and 6 m.
  const float before = glm::distance(cam->object().position(), wanted());
  frames(1);
  const float after = glm::distance(cam->object().position(), wanted());
  EXPECT_LT(after, before);
  EXPECT_GT(after, 0.5f * before) << "one frame closes only part of the way";
  // Frames still run at scale zero but no game time passes, hence the exact comparison.
  engine.setTimeScale(0.0f);
  const glm::vec3 paused = cam->object().position();
  frames(30);
  EXPECT_EQ(cam->object().position(), paused);
  engine.setTimeScale(1.0f);
  seconds(2);
  EXPECT_LT(glm::distance(cam->object().position(), wanted()), 0.01f);
}

TEST_F(CameraTest, FollowsWhicheverVehicleIsActive) {
  VehicleParts other;
  {
    Build b(engine);
    other = vehicle("Other", glm::vec3(-40, 0.75f, 0), false);
  }
  // Lets the camera settle on the jeep first. The other vehicle is about 54 m away, so being
  // within 9 m one frame after the switch rules out smoothing.
  frames(1);
  other.root->setActive(true);
  frames(1);
  EXPECT_LT(glm::distance(cam->object().position(), other.root->position()), 9.0f)
      << "a newly followed vehicle is joined at once";
}

}  // namespace
}  // namespace physics_test
