// The sun's shadow on GL: a box and a thin fin on a plane, seen from above in a sunny world,
// darken the ground on their far side from the sun, right up to their foot, and nowhere else; switched off,
// or on a context that cannot make the map (told once), the ground is evenly lit.
#include <gtest/gtest.h>

#include <algorithm>
#include <glm/gtc/quaternion.hpp>
#include <optional>

#include "platform/render/atmosphere.h"
#include "platform/render/gl/gl_renderer.h"
#include "platform/render/render_list.h"
#include "support/window_test_support.h"

namespace {

// Some 2 cm of ground a pixel, tall enough for the map's full side (shadow_fit.h shadowSideForView).
constexpr int kWidth = 960, kHeight = 720;
constexpr int kSmallWidth = 320, kSmallHeight = 240;  // a view that takes the smaller side

struct WorldAtmosphere {
  explicit WorldAtmosphere(const platform::Atmosphere& a) { platform::setWorldAtmosphere(a); }
  ~WorldAtmosphere() { platform::clearWorldAtmosphere(); }
};

class GlShadow : public ::testing::Test {
 protected:
  void SetUp() override {
    window = window_test::openHiddenWindow(64, 48, why);
    SKIP_WITHOUT_WINDOW(window, why);
    // From 12 m up, looking straight down, a little to the box's shadow side so the ground at
    // its foot shows; screen up is +Z. Light travels towards -X, so the box's shadow lies on
    // its -X side, from x = -1 (its face) to x = -2 (its top edge's shadow).
    camera = window_test::addCamera(engine, {-2, 12, 0}, glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0)));
    auto* floor = window_test::addShape(engine, "Floor", "plane", {0, 0, 0}, {0.5f, 0.5f, 0.5f, 1});
    floor->size = glm::vec3(30, 1, 30);
    auto* box = window_test::addShape(engine, "Box", "box", {0, 1, 0}, {0.6f, 0.3f, 0.2f, 1});
    box->size = glm::vec3(2.0f);
    // A fin 5 cm thick: ground beside its foot is shadowed only if the lookup's bias is well
    // under half a metre (a thick box would hide a bias that lifts a car's shadow off the road).
    auto* fin = window_test::addShape(engine, "Fin", "box", {0, 1, 5}, {0.6f, 0.3f, 0.2f, 1});
    fin->size = glm::vec3(0.05f, 2.0f, 2.0f);
    sunny.sunDirection = glm::normalize(glm::vec3(-0.5f, -1.0f, 0.0f));
  }
  std::unique_ptr<platform::GlRenderer> renderer(platform::GlFeatureSwitches features = {}) {
    auto r = platform::GlRenderer::create([](int& w, int& h) { w = kWidth, h = kHeight; }, why, features);
    EXPECT_NE(r, nullptr) << why;
    return r;
  }
  // A fresh picture, and the luminance of the ground point (x, 0, z) in it.
  std::vector<uint8_t> draw(platform::GlRenderer& r, int w = kWidth, int h = kHeight) {
    auto target = r.createRenderTarget(w, h, 24);
    r.renderCamera(*camera, target.get());
    return target->color;
  }
  double groundAt(const std::vector<uint8_t>& px, float x, float z, int w = kWidth, int h = kHeight) const {
    const platform::RenderList list = platform::gatherRenderList(engine, *camera, w, h);
    glm::vec4 clip = list.view.projection * list.view.view * glm::vec4(x, 0, z, 1);
    clip /= clip.w;
    const int col = static_cast<int>((clip.x * 0.5f + 0.5f) * w), row = static_cast<int>((clip.y * 0.5f + 0.5f) * h);
    const uint8_t* p = &px[(static_cast<size_t>(row) * w + col) * 3];
    return 0.2126 * p[0] + 0.7152 * p[1] + 0.0722 * p[2];
  }

  std::string why;
  std::unique_ptr<platform::WindowBackend> window;
  eng::Engine engine;
  platform::Camera* camera = nullptr;
  platform::Atmosphere sunny = platform::sunnyDayAtmosphere();
};

// Ground points: in the shadow, at the box's and the fin's foot in their shadows, lit on the
// sun's side, lit well away from both (where acne would show).
struct Points {
  double shade, foot, finFoot, sunSide, away, awayFar;
};

TEST_F(GlShadow, TheBoxShadowsTheGroundBehindItAndOnlyThere) {
  WorldAtmosphere air(sunny);
  auto r = renderer();
  ASSERT_TRUE(r);
  ASSERT_TRUE(r->features().shadows);
  auto measure = [&](const std::vector<uint8_t>& px) {
    return Points{groundAt(px, -1.6f, 0.3f), groundAt(px, -1.08f, -0.4f), groundAt(px, -0.15f, 5.0f), groundAt(px, 2.5f, 0.0f),
                  groundAt(px, -4.0f, 3.5f), groundAt(px, 3.0f, -4.0f)};
  };
  const int fullSide = r->shadowMapSide();
  EXPECT_GE(fullSide, 1024);
  const Points on = measure(draw(*r));
  r->setShadowsEnabled(false);
  EXPECT_EQ(r->shadowMapSide(), 1) << "switched off, the map gives up its texels";
  r->renderScreen(engine);
  const int unshadowedCalls = r->frameStats().drawCalls;
  const Points off = measure(draw(*r));
  r->setShadowsEnabled(true);
  EXPECT_EQ(r->shadowMapSide(), fullSide);
  r->renderScreen(engine);
  EXPECT_GT(r->frameStats().drawCalls, unshadowedCalls) << "the shadow pass draws the casters";
  const Points again = measure(draw(*r));
  EXPECT_NEAR(again.shade, on.shade, 1.0) << "back at its full size, the map casts the same shadow";
  EXPECT_NEAR(again.finFoot, on.finFoot, 1.0);

  EXPECT_LT(on.shade, 0.6 * on.sunSide) << "shadowed " << on.shade << ", lit " << on.sunSide;
  EXPECT_LT(on.foot, 0.6 * on.sunSide) << "the shadow reaches the box's foot: " << on.foot;
  EXPECT_LT(on.finFoot, 0.6 * on.sunSide) << "and a thin fin's: " << on.finFoot;
  // No acne: lit ground is as bright as with no shadows at all.
  EXPECT_NEAR(on.sunSide, off.sunSide, 2.0);
  EXPECT_NEAR(on.away, off.away, 2.0);
  EXPECT_NEAR(on.awayFar, off.awayFar, 2.0);
  // Off: the ground behind the box is as bright as the rest.
  EXPECT_NEAR(off.shade, off.sunSide, 3.0);
  EXPECT_NEAR(off.foot, off.sunSide, 3.0);
  EXPECT_NEAR(off.finFoot, off.sunSide, 3.0);
}

// The map's side follows the view's height: a full-size view takes the map's full side, a
// small one half of it (no less than kMinShadowSide), whose box still shadows the ground
// behind it, to its foot, and each switch draws the same shadow the size drew before.
TEST_F(GlShadow, TheMapsSideFollowsTheViewAndTheSmallerOneStillShadows) {
  WorldAtmosphere air(sunny);
  auto r = renderer();
  ASSERT_TRUE(r);
  const int full = r->shadowMapSide();
  ASSERT_GE(full, platform::kMinShadowSide);
  const std::vector<uint8_t> small = draw(*r, kSmallWidth, kSmallHeight);
  EXPECT_EQ(r->shadowMapSide(), std::max(full / 2, platform::kMinShadowSide));
  const auto at = [&](float x, float z) { return groundAt(small, x, z, kSmallWidth, kSmallHeight); };
  EXPECT_LT(at(-1.6f, 0.3f), 0.6 * at(2.5f, 0.0f)) << "the smaller map shadows the box";
  EXPECT_LT(at(-1.08f, -0.4f), 0.6 * at(2.5f, 0.0f)) << "to its foot";
  EXPECT_NEAR(at(-4.0f, 3.5f), at(3.0f, -4.0f), 3.0) << "and lit ground away from it evenly, no acne";
  draw(*r);
  EXPECT_EQ(r->shadowMapSide(), full) << "a 720-pixel view takes the full side";
  EXPECT_EQ(draw(*r, kSmallWidth, kSmallHeight), small) << "back to the small view: the same shadow";
}

TEST_F(GlShadow, WeakerWeatherShadowsAreLighterAndBareScenesHaveNone) {
  auto r = renderer();
  ASSERT_TRUE(r);
  auto contrast = [&](const platform::Atmosphere* a) {
    std::optional<WorldAtmosphere> air;
    if (a) air.emplace(*a);
    const std::vector<uint8_t> px = draw(*r);
    return groundAt(px, -1.6f, 0.3f) / std::max(groundAt(px, 2.5f, 0.0f), 1.0);
  };
  platform::Atmosphere rain = platform::overcastRainAtmosphere();
  rain.sunDirection = sunny.sunDirection;
  const double day = contrast(&sunny), wet = contrast(&rain), bare = contrast(nullptr);
  EXPECT_LT(day, 0.6);
  EXPECT_GT(wet, day) << "rain's shadow is paler";
  EXPECT_LT(wet, 0.97) << "but still there";
  EXPECT_NEAR(bare, 1.0, 0.03) << "the flat look casts no shadow";
}

TEST_F(GlShadow, AContextThatCannotMakeTheMapWarnsOnceAndDrawsWithoutShadows) {
  WorldAtmosphere air(sunny);
  auto reference = renderer();
  ASSERT_TRUE(reference);
  reference->setShadowsEnabled(false);
  const std::vector<uint8_t> unshadowed = draw(*reference);
  struct Case {
    const char* name;
    platform::GlFeatureSwitches features;
    const char* warning;
  };
  platform::GlFeatureSwitches tooBig, switchedOff;
  tooBig.shadowMapSize = 1 << 20;
  switchedOff.shadows = false;
  for (const Case& c : {Case{"a map beyond the GPU's size", tooBig, "beyond the GPU's"},
                        Case{"shadows switched off", switchedOff, "switched off"}}) {
    SCOPED_TRACE(c.name);
    testing::internal::CaptureStderr();
    auto r = renderer(c.features);
    ASSERT_TRUE(r);
    const std::vector<uint8_t> first = draw(*r);
    const std::vector<uint8_t> second = draw(*r);
    const std::string warnings = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(r->features().shadows);
    EXPECT_NE(warnings.find("no sun shadows"), std::string::npos) << warnings;
    EXPECT_NE(warnings.find(c.warning), std::string::npos) << warnings;
    EXPECT_EQ(warnings.find("no sun shadows"), warnings.rfind("no sun shadows")) << "told once: " << warnings;
    EXPECT_EQ(first, unshadowed);
    EXPECT_EQ(second, unshadowed);
  }
}

}  // namespace
