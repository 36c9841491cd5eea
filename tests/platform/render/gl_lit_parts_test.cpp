// The lit programs' cheaper builds on GL. Batches drawn by programs without the parts they do
// not need (contact patches far from every vehicle, headlights by day, the bare look in a
// weather) draw exactly what the programs with every part draw, by day, at night with the
// headlights on, in rain and in a bare scene; the patches are left out only where none
// reaches. The low detail variant's colour maths (fitted gamma, highlight, fog and the sky's
// gradient) light, fog and colour plain surfaces and a clear sky as the normal detail does,
// within a few levels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "platform/render/atmosphere.h"
#include "platform/render/gl/gl_renderer.h"
#include "platform/render/render_list.h"
#include "support/window_test_support.h"

namespace {

constexpr int kPartsW = 240, kPartsH = 160;

struct PartsWeather {
  const char* name;
  bool active;  // false: the bare look
  platform::Atmosphere air;
};

std::vector<PartsWeather> partsWeathers(eng::Handle carrier) {
  platform::Atmosphere sunny = platform::sunnyDayAtmosphere();
  // Low ahead of the camera: the highlight and the sun's glow in the fog are in the picture.
  sunny.sunDirection = glm::normalize(glm::vec3(0.2f, -0.35f, -1.0f));
  sunny.cloudCover = 0.0f;  // a clear sky is drawn alike in both details
  platform::Atmosphere night = platform::starryNightAtmosphere();
  night.headlights = 1.0f;
  night.headlightCarrier = carrier;
  return {{"day", true, sunny}, {"night", true, night}, {"rain", true, platform::overcastRainAtmosphere()},
          {"bare", false, {}}};
}

class GlLitParts : public ::testing::Test {
 protected:
  void SetUp() override {
    window = window_test::openHiddenWindow(64, 48, why);
    SKIP_WITHOUT_WINDOW(window, why);
    // 3 m up behind a jeep, looking along +Z a little down: the jeep on a wide floor, boxes
    // near it and far off in the fog, a ball and a disc; at night the jeep's lamps shine.
    camera = window_test::addCamera(engine, {0, 3, -6}, glm::angleAxis(glm::radians(8.0f), glm::vec3(1, 0, 0)));
    auto* floor = window_test::addShape(engine, "Floor", "plane", {0, 0, 150}, {0.45f, 0.5f, 0.35f, 1});
    floor->size = glm::vec3(400, 1, 400);
    jeep = &window_test::addShape(engine, "Jeep", "jeep", {0, 0.7f, 4}, {0.8f, 0.2f, 0.1f, 1})->object();
    for (const glm::vec3& at : {glm::vec3(-4, 1, 12), glm::vec3(6, 1, 40), glm::vec3(-10, 2, 120)}) {
      auto* box = window_test::addShape(engine, "Box", "box", at, {0.3f, 0.45f, 0.7f, 1});
      box->size = glm::vec3(2.0f);
    }
    window_test::addShape(engine, "Ball", "sphere", {3, 1.5f, 20}, {1.0f, 0.8f, 0.3f, 1});
    // A wide low disc whose centre is metres from the jeep but whose edge lies in its patch's
    // fade: only its scaled extent says the patch reaches it.
    auto* disc = window_test::addShape(engine, "Disc", "cylinder", {5.4f, 0.05f, 4}, {0.6f, 0.6f, 0.55f, 1});
    disc->size = glm::vec3(8, 0.1f, 8);
  }
  void TearDown() override { platform::clearWorldAtmosphere(); }
  std::unique_ptr<platform::GlRenderer> renderer(bool shadows) {
    platform::GlFeatureSwitches switches;
    switches.shadows = shadows;
    auto r = platform::GlRenderer::create([](int& w, int& h) { w = kPartsW, h = kPartsH; }, why, switches);
    EXPECT_NE(r, nullptr) << why;
    return r;
  }
  std::vector<uint8_t> draw(platform::GlRenderer& r, platform::FrameStats* stats = nullptr) {
    auto target = r.createRenderTarget(kPartsW, kPartsH, 24);
    const platform::FrameStats before = r.frameStats();
    r.renderCamera(*camera, target.get());
    if (stats) {
      const platform::FrameStats& after = r.frameStats();
      stats->drawCalls = after.drawCalls - before.drawCalls;
      stats->leanLit = after.leanLit - before.leanLit;
      stats->contactLit = after.contactLit - before.contactLit;
    }
    return target->color;
  }
  static int largestDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, size_t from = 0) {
    int worst = 0;
    for (size_t i = from; i < a.size(); ++i) worst = std::max(worst, std::abs(int(a[i]) - int(b[i])));
    return worst;
  }

  std::string why;
  std::unique_ptr<platform::WindowBackend> window;
  eng::Engine engine;
  platform::Camera* camera = nullptr;
  eng::GameObject* jeep = nullptr;
};

TEST_F(GlLitParts, LeanProgramsDrawWhatTheFullOnesDraw) {
  for (bool shadows : {true, false}) {
    auto r = renderer(shadows);
    ASSERT_TRUE(r);
    for (const PartsWeather& w : partsWeathers(jeep->handle())) {
      SCOPED_TRACE(std::string(w.name) + (shadows ? ", shadows" : ", no shadows"));
      if (w.active) platform::setWorldAtmosphere(w.air);
      else platform::clearWorldAtmosphere();
      platform::FrameStats lean, full;
      r->setLeanLit(true);
      const std::vector<uint8_t> leanPicture = draw(*r, &lean);
      r->setLeanLit(false);
      const std::vector<uint8_t> fullPicture = draw(*r, &full);
      EXPECT_GT(lean.leanLit, 0) << "batches take the leaner programs";
      EXPECT_EQ(full.leanLit, 0);
      EXPECT_GT(lean.contactLit, 0) << "the floor under the jeep keeps its patch";
      EXPECT_LT(lean.contactLit, lean.drawCalls - 1) << "the boxes and the ball are drawn without it";
      EXPECT_EQ(largestDifference(leanPicture, fullPicture), 0) << "the same picture";
    }
  }
}

TEST_F(GlLitParts, LowDetailLightsFogsAndColoursPlainSurfacesAsTheNormalDetail) {
  for (const PartsWeather& w : partsWeathers(jeep->handle())) {
    if (!w.active) continue;  // the bare look has no colour maths to fit
    SCOPED_TRACE(w.name);
    platform::setWorldAtmosphere(w.air);
    auto r = renderer(false);
    ASSERT_TRUE(r);
    const std::vector<uint8_t> normal = draw(*r);
    r->setLowDetail(true);
    const std::vector<uint8_t> low = draw(*r);
    // A clear sky whole; else below the horizon (rows are bottom-up): clouds are a veil in low
    // detail, and it has no stars.
    const bool clear = w.air.cloudCover == 0.0f && w.air.stars == 0.0f;
    const size_t rows = clear ? kPartsH : kPartsH * 55 / 100;
    const std::vector<uint8_t> normalLand(normal.begin(), normal.begin() + rows * kPartsW * 3);
    const std::vector<uint8_t> lowLand(low.begin(), low.begin() + rows * kPartsW * 3);
    double sum = 0;
    for (size_t i = 0; i < normalLand.size(); ++i) sum += std::abs(int(normalLand[i]) - int(lowLand[i]));
    const double mean = sum / static_cast<double>(normalLand.size());
    EXPECT_LE(largestDifference(normalLand, lowLand), 6) << "every pixel within a few levels";
    EXPECT_LT(mean, 1.0) << "and on the whole closer still";
    EXPECT_NE(normalLand, lowLand) << "the low detail maths are in use";
  }
}

}  // namespace
