// The soft patch under each vehicle: only vehicle bodies cast one; on the real models standing
// on their wheels the ground right under the floor is dark and the ground beside the body, the
// body itself and the ground under a jumping car are not; a turned body turns its patch; the
// nearest few vehicles get one, and the render list carries them; the ball said to hold a
// patch's reach holds every point it darkens.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <cmath>
#include <string>

#include "art/model_catalogue.h"
#include "engine/engine.h"
#include "engine/object.h"
#include "platform/render/camera.h"
#include "platform/render/contact_shadows.h"
#include "platform/render/mesh_shape.h"
#include "platform/render/render_list.h"
#include "platform/render/scene_shapes.h"

namespace {

using platform::ContactShadow;
using platform::ShapeInstance;

// The scenes' vehicles ride with their body's origin this high over the ground their wheels
// stand on (tools/scenes/vehicles.py: wheel centre 0.28 m under the origin, radius 0.42 m); the
// models that carry their own wheels stand on their bounds' foot.
constexpr float kRideHeight = 0.7f;
float rideHeight(const char* model) {
  const int m = art::modelIndex(model);
  const std::string name = model;
  return name == "trailer" || name == "towedJeep" ? -art::catalogueModel(m).bounds().min.y : kRideHeight;
}

ShapeInstance vehicleAt(const char* model, glm::vec3 at, float yawDeg = 0.0f) {
  ShapeInstance s;
  s.model = art::modelIndex(model);
  s.objectToWorld = glm::translate(glm::mat4(1.0f), at) *
                    glm::mat4_cast(glm::angleAxis(glm::radians(yawDeg), glm::vec3(0, 1, 0)));
  return s;
}

TEST(ContactShadows, OnlyVehicleBodiesCastOne) {
  for (const char* body : {"jeep", "pickup", "truck", "towedJeep", "trailer"})
    EXPECT_TRUE(platform::castsContactShadow(art::modelIndex(body))) << body;
  for (const char* other : {"wheel", "rider", "coin", "checkpoint", "gorilla"})
    EXPECT_FALSE(platform::castsContactShadow(art::modelIndex(other))) << other;
  EXPECT_FALSE(platform::castsContactShadow(-1));
  EXPECT_FALSE(platform::castsContactShadow(art::modelCount()));
}

TEST(ContactShadows, TheGroundUnderAStandingVehicleIsDarkAndTheRestIsNot) {
  for (const char* body : {"jeep", "pickup", "truck", "towedJeep", "trailer"}) {
    SCOPED_TRACE(body);
    const float ride = rideHeight(body);
    const ContactShadow c = platform::contactShadowOf(vehicleAt(body, {10, ride, 20}));
    const std::vector<ContactShadow> patch{c};
    const float under = platform::contactLight(patch, {10, 0, 20});
    EXPECT_LT(under, 1.0f - 0.8f * c.darkness) << "right under the floor";
    EXPECT_LT(platform::contactLight(patch, {10 + c.halfWidth - 0.3f, 0, 20}), 1.0f - 0.5f * c.darkness)
        << "inside its outline, near the side";
    EXPECT_FLOAT_EQ(platform::contactLight(patch, {10 + c.halfWidth + 1.5f, 0, 20}), 1.0f) << "beside the body";
    EXPECT_FLOAT_EQ(platform::contactLight(patch, {10, 0, 20 + c.halfLength + 1.5f}), 1.0f) << "ahead of it";
    EXPECT_FLOAT_EQ(platform::contactLight(patch, {10, ride + 1.0f, 20}), 1.0f) << "the body itself";
    const std::vector<ContactShadow> jumping{platform::contactShadowOf(vehicleAt(body, {10, ride + 2.5f, 20}))};
    EXPECT_FLOAT_EQ(platform::contactLight(jumping, {10, 0, 20}), 1.0f) << "a car in the air leaves its patch";
  }
}

TEST(ContactShadows, ATurnedBodyTurnsItsPatch) {
  const ContactShadow c = platform::contactShadowOf(vehicleAt("truck", {0, kRideHeight, 0}, 90.0f));
  ASSERT_GT(c.halfLength, c.halfWidth + 0.5f);
  const std::vector<ContactShadow> patch{c};
  const float along = c.halfLength - 0.2f;  // inside the body's length, past its width
  EXPECT_LT(platform::contactLight(patch, {along, 0, 0}), 1.0f - 0.3f * c.darkness) << "its length lies along x";
  EXPECT_FLOAT_EQ(platform::contactLight(patch, {0, 0, along + 1.0f}), 1.0f);
}

// The renderer draws what lies wholly outside every patch's ball without the patches: the ball
// must hold every point a patch darkens, for any body turned any way, and stay near the body.
TEST(ContactShadows, TheReachBallHoldsEveryPointAPatchDarkens) {
  struct Pose {
    const char* body;
    float yaw, roll;
  };
  for (const Pose& pose : {Pose{"jeep", 0, 0}, Pose{"truck", 37, 0}, Pose{"trailer", 90, 0}, Pose{"pickup", 20, 35}}) {
    SCOPED_TRACE(pose.body);
    ShapeInstance s = vehicleAt(pose.body, {4, rideHeight(pose.body), -3}, pose.yaw);
    s.objectToWorld = s.objectToWorld * glm::mat4_cast(glm::angleAxis(glm::radians(pose.roll), glm::vec3(0, 0, 1)));
    const ContactShadow c = platform::contactShadowOf(s);
    const std::vector<ContactShadow> patch{c};
    const platform::ContactReach reach = platform::contactReach(c);
    EXPECT_LT(reach.radius, std::hypot(c.halfWidth, c.halfLength) + 2.5f) << "the ball stays near the body";
    int darkened = 0, outside = 0;
    for (float x = -8; x <= 16; x += 0.2f)
      for (float y = -4; y <= 4; y += 0.2f)
        for (float z = -15; z <= 9; z += 0.2f) {
          const glm::vec3 p(x, y, z);
          if (platform::contactLight(patch, p) == 1.0f) continue;
          ++darkened;
          if (glm::length(p - reach.centre) > reach.radius) ++outside;
        }
    EXPECT_GT(darkened, 100) << "the patch darkens something";
    EXPECT_EQ(outside, 0) << "darkened points outside the ball";
  }
}

TEST(ContactShadows, TheNearestVehiclesWithinReachGetOne) {
  std::vector<ShapeInstance> shapes;
  for (float z : {200.0f, 30.0f, 5.0f, 20.0f, 10.0f}) shapes.push_back(vehicleAt("jeep", {0, kRideHeight, z}));
  shapes.push_back(vehicleAt("coin", {0, 1, 1}));
  const std::vector<ContactShadow> near = platform::nearestContactShadows(shapes, {0, 2, 0});
  ASSERT_EQ(near.size(), static_cast<size_t>(platform::kMaxContactShadows));
  EXPECT_NEAR(near[0].floor.z, 5.0f, 0.5f);
  EXPECT_NEAR(near[1].floor.z, 10.0f, 0.5f);
  EXPECT_NEAR(near[2].floor.z, 20.0f, 0.5f);
  EXPECT_TRUE(platform::nearestContactShadows({vehicleAt("jeep", {0, 0, 200})}, {0, 0, 0}).empty()) << "out of reach";
}

TEST(ContactShadows, TheRenderListCarriesThePatchesOfTheScenesVehicles) {
  eng::Engine e;
  eng::GameObject* camera = e.createObject("Camera");
  const auto& cam = *camera->addComponent<platform::Camera>();
  eng::GameObject* jeep = e.createObject("Jeep");
  jeep->setLocalPosition({0, kRideHeight, 12});
  auto* shape = jeep->addComponent<platform::MeshShape>();
  shape->shape = "jeep";
  const platform::RenderList list = platform::gatherRenderList(e, cam, 320, 180);
  ASSERT_EQ(list.contacts.size(), 1u);
  EXPECT_NEAR(list.contacts[0].floor.z, 12.0f, 0.5f);
  EXPECT_LT(list.contacts[0].floor.y, kRideHeight) << "the floor is under the body's origin";
  jeep->setActive(false);
  EXPECT_TRUE(platform::gatherRenderList(e, cam, 320, 180).contacts.empty()) << "a hidden vehicle casts none";
}

}  // namespace
