// The patch under a vehicle on GL: a jeep standing on a plane, seen from above with the sun's map
// switched off, darkens the ground just beside its body and nowhere far from it, by day and in
// the flat look of bare scenes: away from it the ground is as bright as with no vehicle at all.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <optional>

#include "platform/render/atmosphere.h"
#include "platform/render/gl/gl_renderer.h"
#include "platform/render/render_list.h"
#include "support/window_test_support.h"

namespace {

constexpr int kPatchWidth = 320, kPatchHeight = 240;

class GlContactShadow : public ::testing::Test {
 protected:
  void SetUp() override {
    window = window_test::openHiddenWindow(64, 48, why);
    SKIP_WITHOUT_WINDOW(window, why);
    // From 10 m up, straight down; screen up is +Z.
    camera = window_test::addCamera(engine, {0, 10, 0}, glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0)));
    auto* floor = window_test::addShape(engine, "Floor", "plane", {0, 0, 0}, {0.5f, 0.5f, 0.5f, 1});
    floor->size = glm::vec3(30, 1, 30);
    jeep = &window_test::addShape(engine, "Jeep", "jeep", {0, 0.7f, 0}, {0.8f, 0.2f, 0.1f, 1})->object();
  }
  double groundAt(const std::vector<uint8_t>& px, float x, float z) const {
    const platform::RenderList list = platform::gatherRenderList(engine, *camera, kPatchWidth, kPatchHeight);
    glm::vec4 clip = list.view.projection * list.view.view * glm::vec4(x, 0, z, 1);
    clip /= clip.w;
    const int col = static_cast<int>((clip.x * 0.5f + 0.5f) * kPatchWidth);
    const int row = static_cast<int>((clip.y * 0.5f + 0.5f) * kPatchHeight);
    const uint8_t* p = &px[(static_cast<size_t>(row) * kPatchWidth + col) * 3];
    return 0.2126 * p[0] + 0.7152 * p[1] + 0.0722 * p[2];
  }

  std::string why;
  std::unique_ptr<platform::WindowBackend> window;
  eng::Engine engine;
  platform::Camera* camera = nullptr;
  eng::GameObject* jeep = nullptr;
};

TEST_F(GlContactShadow, TheGroundBesideTheBodyIsDarkerThanTheGroundAway) {
  platform::GlFeatureSwitches noSunMap;
  noSunMap.shadows = false;  // the patch alone, as on a GPU whose shadows are off
  auto r = platform::GlRenderer::create([](int& w, int& h) { w = kPatchWidth, h = kPatchHeight; }, why, noSunMap);
  ASSERT_TRUE(r) << why;
  const platform::RenderList list = platform::gatherRenderList(engine, *camera, kPatchWidth, kPatchHeight);
  ASSERT_EQ(list.contacts.size(), 1u);
  const float side = list.contacts[0].halfWidth + 0.15f;  // just past the body's flank
  for (bool sunny : {true, false}) {
    SCOPED_TRACE(sunny ? "by day" : "the flat look");
    if (sunny) platform::setWorldAtmosphere(platform::sunnyDayAtmosphere());
    jeep->setActive(true);
    auto target = r->createRenderTarget(kPatchWidth, kPatchHeight, 24);
    r->renderCamera(*camera, target.get());
    const double beside = groundAt(target->color, side, 0.0f), away = groundAt(target->color, side + 4.0f, 0.0f);
    EXPECT_LT(beside, 0.9 * away) << "beside " << beside << ", away " << away;
    jeep->setActive(false);
    r->renderCamera(*camera, target.get());
    EXPECT_NEAR(groundAt(target->color, side + 4.0f, 0.0f), away, 2.0) << "no darkening away from it";
    EXPECT_NEAR(groundAt(target->color, side, 0.0f), away, 2.0) << "nor without it";
    platform::clearWorldAtmosphere();
  }
}

}  // namespace
