// The shader variants on GL: every lit and sky variant builds in this context's dialect; a
// renderer switched to low detail, or with shadows off, draws the same world (sky above, lit
// ground below, the box's shadow where shadows are on), and switched back draws exactly
// the picture it drew before; a renderer started in any tier (its programs built once, for
// it) draws what one switched there draws, and switches to every other tier.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "platform/render/atmosphere.h"
#include "platform/render/gl/gl_api.h"
#include "platform/render/gl/gl_program.h"
#include "platform/render/gl/gl_renderer.h"
#include "platform/render/graphics_quality.h"
#include "platform/render/render_list.h"
#include "support/window_test_support.h"

namespace {

constexpr int kDetailWidth = 200, kDetailHeight = 150;

struct DetailAtmosphere {
  explicit DetailAtmosphere(const platform::Atmosphere& a) { platform::setWorldAtmosphere(a); }
  ~DetailAtmosphere() { platform::clearWorldAtmosphere(); }
};

class GlDetail : public ::testing::Test {
 protected:
  void SetUp() override {
    window = window_test::openHiddenWindow(64, 48, why);
    SKIP_WITHOUT_WINDOW(window, why);
    // 6 m up, looking down at 18 degrees along +Z: the sky in the picture's top part, the
    // floor and a box (its shadow falling towards -X) below.
    camera = window_test::addCamera(engine, {0, 6, -8}, glm::angleAxis(glm::radians(18.0f), glm::vec3(1, 0, 0)));
    auto* floor = window_test::addShape(engine, "Floor", "plane", {0, 0, 0}, {0.5f, 0.5f, 0.5f, 1});
    floor->size = glm::vec3(60, 1, 60);
    auto* box = window_test::addShape(engine, "Box", "box", {0, 1, 2}, {0.6f, 0.3f, 0.2f, 1});
    box->size = glm::vec3(2.0f);
  }
  std::unique_ptr<platform::GlRenderer> renderer(const platform::GraphicsQuality* start = nullptr) {
    auto r = platform::GlRenderer::create([](int& w, int& h) { w = kDetailWidth, h = kDetailHeight; }, why, {}, start);
    EXPECT_NE(r, nullptr) << why;
    return r;
  }
  std::vector<uint8_t> draw(platform::GlRenderer& r) {
    auto target = r.createRenderTarget(kDetailWidth, kDetailHeight, 24);
    r.renderCamera(*camera, target.get());
    return target->color;
  }
  // The pixel at (fx, fy) of the picture, from its top-left corner in 0..1.
  static glm::ivec3 at(const std::vector<uint8_t>& px, float fx, float fy) {
    const int x = static_cast<int>(fx * (kDetailWidth - 1));
    const int y = kDetailHeight - 1 - static_cast<int>(fy * (kDetailHeight - 1));  // rows are bottom-up
    const uint8_t* p = &px[(static_cast<size_t>(y) * kDetailWidth + x) * 3];
    return {p[0], p[1], p[2]};
  }
  static double luminance(glm::ivec3 p) { return 0.2126 * p.r + 0.7152 * p.g + 0.0722 * p.b; }

  std::string why;
  std::unique_ptr<platform::WindowBackend> window;
  eng::Engine engine;
  platform::Camera* camera = nullptr;
};

TEST_F(GlDetail, EveryVariantBuildsInThisContextsDialect) {
  auto r = renderer();
  ASSERT_TRUE(r);
  using platform::ShaderDetail;
  for (ShaderDetail detail : {ShaderDetail::Normal, ShaderDetail::Low}) {
    for (bool shadows : {true, false})
      for (platform::LitSurface surface :
           {platform::LitSurface::Plain, platform::LitSurface::Textured, platform::LitSurface::Ground,
            platform::LitSurface::FarGround}) {
        // None, each alone, all, and all but each.
        std::vector<int> partSets{0, platform::kLitAllParts};
        for (int bit = 1; bit <= platform::kLitAllParts; bit <<= 1) {
          partSets.push_back(bit);
          partSets.push_back(platform::kLitAllParts & ~bit);
        }
        for (int parts : partSets) {
          std::string error;
          const unsigned lit = platform::buildGlProgram(
              r->dialect(), platform::litVertexSource(detail, shadows, surface, parts).c_str(),
              platform::litFragmentSource(detail, shadows, surface, parts).c_str(), error);
          EXPECT_NE(lit, 0u) << "lit, detail " << static_cast<int>(detail) << ", shadows " << shadows << ", surface "
                             << static_cast<int>(surface) << ", parts " << parts << ": " << error;
          if (lit) glDeleteProgram(lit);
        }
      }
    std::string error;
    const unsigned sky = platform::buildGlProgram(
        r->dialect(), platform::kSkyVertexBody, platform::shaderVariant(detail, platform::kSkyFragmentBody).c_str(), error);
    EXPECT_NE(sky, 0u) << "sky, detail " << static_cast<int>(detail) << ": " << error;
    if (sky) glDeleteProgram(sky);
  }
}

TEST_F(GlDetail, LowDetailAndShadowlessProgramsDrawTheSameWorldAndSwitchBackExactly) {
  platform::Atmosphere sunny = platform::sunnyDayAtmosphere();
  sunny.sunDirection = glm::normalize(glm::vec3(-1.5f, -1.0f, 0.0f));
  for (const auto& [name, weather] : {std::pair{"sunny", sunny}, std::pair{"rain", platform::overcastRainAtmosphere()}}) {
    SCOPED_TRACE(name);
    DetailAtmosphere air(weather);
    auto r = renderer();
    ASSERT_TRUE(r);
    const std::vector<uint8_t> normal = draw(*r);
    r->setLowDetail(true);
    const std::vector<uint8_t> low = draw(*r);
    r->setShadowsEnabled(false);
    const std::vector<uint8_t> lowFlat = draw(*r);
    r->setShadowsEnabled(true);
    r->setLowDetail(false);
    EXPECT_EQ(draw(*r), normal) << "back to normal detail and shadows: the same picture";

    for (const auto* px : {&normal, &low, &lowFlat}) {
      const glm::ivec3 sky = at(*px, 0.5f, 0.05f), floor = at(*px, 0.85f, 0.9f);
      EXPECT_GT(sky.b, sky.r) << "sky at the top: " << sky.r << "," << sky.g << "," << sky.b;
      EXPECT_GT(luminance(floor), 40) << "lit floor below";
      EXPECT_LT(std::abs(luminance(floor) - luminance(at(normal, 0.85f, 0.9f))), 25) << "the same floor's light";
    }
    if (std::string(name) == "rain") {
      EXPECT_NE(low, normal) << "the clouds are an even veil in low detail";
    }
    if (std::string(name) == "sunny") {
      // The box's shadow falls towards -X, left of it on the picture.
      const double shade = luminance(at(low, 0.33f, 0.71f)), lit = luminance(at(low, 0.85f, 0.9f));
      EXPECT_LT(shade, 0.8 * lit) << "low detail keeps the sun's shadow: " << shade << " against " << lit;
      EXPECT_GT(luminance(at(lowFlat, 0.33f, 0.71f)), shade + 10) << "and without shadows it is gone";
    }
  }
}

TEST_F(GlDetail, ARendererStartedInATierDrawsItAndSwitchesToEveryOther) {
  platform::Atmosphere sunny = platform::sunnyDayAtmosphere();
  sunny.sunDirection = glm::normalize(glm::vec3(-1.5f, -1.0f, 0.0f));
  DetailAtmosphere air(sunny);
  struct Tier {
    bool lowDetail, shadows;
  };
  const Tier tiers[] = {{false, true}, {true, true}, {false, false}, {true, false}};
  // Each tier's picture as a renderer started at today's defaults draws it once switched there.
  std::vector<std::vector<uint8_t>> expected;
  {
    auto reference = renderer();
    ASSERT_TRUE(reference);
    for (const Tier& t : tiers) {
      reference->setLowDetail(t.lowDetail);
      reference->setShadowsEnabled(t.shadows);
      expected.push_back(draw(*reference));
    }
  }
  for (const Tier& start : tiers) {
    SCOPED_TRACE("started low " + std::to_string(start.lowDetail) + ", shadows " + std::to_string(start.shadows));
    platform::GraphicsQuality quality;
    quality.lowDetail = start.lowDetail;
    quality.shadows = start.shadows;
    auto r = renderer(&quality);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->lowDetail(), start.lowDetail);
    EXPECT_EQ(r->shadowsEnabled(), start.shadows);
    EXPECT_TRUE(r->features().shadows) << "shadows stay possible when it starts without them";
    for (size_t i = 0; i < std::size(tiers); ++i) {
      r->setLowDetail(tiers[i].lowDetail);
      r->setShadowsEnabled(tiers[i].shadows);
      EXPECT_EQ(draw(*r), expected[i]) << "tier " << i << " as a renderer switched there draws it";
    }
  }
}

}  // namespace
