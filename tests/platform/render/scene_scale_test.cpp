// The 3D view drawn at a scale: the window's picture stays full size with the scene stretched
// over it and the UI drawn sharp on top; a context that cannot scale draws at full size.
#include <gtest/gtest.h>

#include <cstdlib>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/trace.h"
#include "platform/render/gl/gl_renderer.h"
#include "platform/services.h"
#include "platform/ui/ui_elements.h"
#include "platform/ui/ui_rect.h"
#include "support/window_test_support.h"

namespace {

constexpr int kScaleShotW = 256, kScaleShotH = 192;

struct ScaleRgb {
  int r, g, b;
};

bool isSky(ScaleRgb p) { return std::abs(p.r - 51) <= 2 && std::abs(p.g - 77) <= 2 && std::abs(p.b - 102) <= 2; }
bool isRed(ScaleRgb p) { return p.r > 60 && p.g < 10 && p.b < 10; }
bool isGreen(ScaleRgb p) { return p.g > 240 && p.r < 5 && p.b < 5; }

class SceneScaleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window = window_test::openHiddenWindow(kScaleShotW, kScaleShotH, why);
    SKIP_WITHOUT_WINDOW(window, why);
    services.emplace(platform::Services{nullptr, nullptr, nullptr, nullptr, nullptr, &window->renderer(), nullptr});
    window_test::addCamera(engine, {0, 0, -5});
    // A box whose left edge crosses the middle row, and a green UI panel 40 px square (200
    // reference pixels at 256 wide) in the top-left corner.
    window_test::addShape(engine, "Box", "box", {0, 0, 0});
    eng::GameObject* canvas = engine.createObject("Canvas");
    eng::GameObject* panel = engine.createObject("Panel", canvas);
    panel->addComponent<platform::Image>()->color = eng::Color{0, 1, 0, 1};
    auto* rect = panel->addComponent<platform::UiRect>();
    rect->anchor = "top-left";
    rect->width = 200, rect->height = 200;
  }

  // The window's picture as a screenshot reads it (rows bottom-up).
  platform::Texture frameAt(float scale) {
    window->pinSceneScale(scale);
    window->drawFrame(engine, {}, 1.0f / 60);
    platform::Texture shot(kScaleShotW, kScaleShotH);
    static_cast<platform::GlRenderer&>(window->renderer()).readScreen(shot);
    return shot;
  }
  static ScaleRgb at(const platform::Texture& t, int x, int yFromTop) {
    const uint8_t* p = &t.pixels[(static_cast<size_t>(kScaleShotH - 1 - yFromTop) * kScaleShotW + x) * 3];
    return {p[0], p[1], p[2]};
  }
  // Pixels of a row that are neither of the two colours on either side of an edge.
  template <typename A, typename B>
  static int blendedPixels(const platform::Texture& t, int yFromTop, int x0, int x1, A isA, B isB) {
    int n = 0;
    for (int x = x0; x < x1; ++x) n += !isA(at(t, x, yFromTop)) && !isB(at(t, x, yFromTop)) ? 1 : 0;
    return n;
  }

  std::string why;
  std::unique_ptr<platform::WindowBackend> window;
  std::optional<platform::ScopedServices> services;
  eng::Engine engine;
};

TEST_F(SceneScaleTest, HalfScaleIsStretchedOverTheWholeWindowUnderASharpUi) {
  const platform::Texture full = frameAt(1.0f);
  const platform::Texture half = frameAt(0.5f);
  auto& gl = static_cast<platform::GlRenderer&>(window->renderer());
  EXPECT_FLOAT_EQ(window->sceneScale(), 0.5f);
  EXPECT_EQ(gl.sceneWidth(), kScaleShotW / 2);
  EXPECT_EQ(gl.sceneHeight(), kScaleShotH / 2);
  ASSERT_EQ(half.width, kScaleShotW);
  ASSERT_EQ(half.height, kScaleShotH);

  // The picture fills the window: sky in every corner the UI leaves, the box in the middle.
  EXPECT_TRUE(isRed(at(half, kScaleShotW / 2, kScaleShotH / 2)));
  for (auto [x, y] : {std::pair{kScaleShotW - 2, 1}, std::pair{1, kScaleShotH - 2}, std::pair{kScaleShotW - 2, kScaleShotH - 2}})
    EXPECT_TRUE(isSky(at(half, x, y))) << x << "," << y;

  // The scene's edge: one jump at full scale, a linear blend when stretched from half.
  const int row = kScaleShotH / 2;
  EXPECT_EQ(blendedPixels(full, row, 60, kScaleShotW / 2, isSky, isRed), 0);
  EXPECT_GE(blendedPixels(half, row, 60, kScaleShotW / 2, isSky, isRed), 1) << "the stretch filters linearly";

  // The UI is drawn at the window's own resolution at either scale: its right edge, over the
  // sky, goes from green to sky from one pixel to the next.
  for (const platform::Texture* t : {&full, &half}) {
    const int y = 20;
    EXPECT_TRUE(isGreen(at(*t, 39, y)));
    EXPECT_TRUE(isSky(at(*t, 40, y)));
    EXPECT_EQ(blendedPixels(*t, y, 0, 80, isGreen, isSky), 0) << (t == &half ? "half" : "full");
  }
}

// The quality probe times frames the player sees: the 3D view at full scale whatever the
// frames' scale, finished before the UI goes on top of it.
TEST_F(SceneScaleTest, ATimedFrameDrawsTheViewAtFullScaleUnderTheUiAndReportsNothingForAnEmptyScene) {
  window->pinSceneScale(0.5f);
  const double ms = window->drawFrame(engine, {}, 1.0f / 60, true);
  EXPECT_GT(ms, 0.0);
  EXPECT_LT(ms, 5000.0);
  EXPECT_FLOAT_EQ(window->sceneScale(), 0.5f) << "the timed frame leaves the frames' scale as it was";
  platform::Texture shot(kScaleShotW, kScaleShotH);
  static_cast<platform::GlRenderer&>(window->renderer()).readScreen(shot);
  const int row = kScaleShotH / 2;
  EXPECT_TRUE(isRed(at(shot, kScaleShotW / 2, row)));
  EXPECT_EQ(blendedPixels(shot, row, 60, kScaleShotW / 2, isSky, isRed), 0) << "drawn at full scale, not stretched";
  EXPECT_TRUE(isGreen(at(shot, 39, 20))) << "the UI is drawn over the timed view";
  EXPECT_EQ(window->drawFrame(engine, {}, 1.0f / 60), 0.0) << "an untimed frame reports no time";
  eng::Engine empty;
  EXPECT_LT(window->drawFrame(empty, {}, 1.0f / 60, true), 0.0) << "no camera: nothing measured";
}

TEST_F(SceneScaleTest, AContextThatCannotScaleDrawsAtFullSizeWithOneWarning) {
  // A big green box behind the red one: whichever is drawn last, only a depth test keeps the
  // nearer red one in front.
  auto* behind = window_test::addShape(engine, "Behind", "box", {0, 0, 2}, {0, 1, 0, 1});
  behind->size = glm::vec3(3.0f);
  // The game's window goes without depth: the view is drawn off screen even at full size.
  auto& own = static_cast<platform::GlRenderer&>(window->renderer());
  EXPECT_FALSE(platform::GlRenderer::windowHasDepth());
  EXPECT_FALSE(own.needsWindowDepth());
  const platform::Texture depthless = frameAt(1.0f);
  EXPECT_EQ(own.sceneWidth(), kScaleShotW);
  EXPECT_TRUE(isRed(at(depthless, kScaleShotW / 2, kScaleShotH / 2)));
  services.reset();
  window.reset();
  // A window whose view cannot be drawn off screen is made with depth, and draws into it.
  std::vector<std::string> warnings;
  eng::trace().setSink([&](const std::string& line) {
    const auto event = nlohmann::json::parse(line);
    if (event.value("ev", "") == "warning") warnings.push_back(event.value("message", ""));
  });
  platform::WindowOptions options;
  options.width = kScaleShotW, options.height = kScaleShotH;
  options.hidden = true;
  options.offScreenView = false;
  window = platform::WindowBackend::open(options, why);
  eng::trace().setSink(nullptr);
  ASSERT_TRUE(window) << why;
  auto& renderer = static_cast<platform::GlRenderer&>(window->renderer());
  EXPECT_TRUE(platform::GlRenderer::windowHasDepth());
  EXPECT_FALSE(renderer.needsWindowDepth());
  int offScreen = 0;
  for (const std::string& w : warnings) offScreen += w.find("cannot be drawn off screen") != std::string::npos;
  EXPECT_EQ(offScreen, 1);
  renderer.setSceneScale(0.5f);
  EXPECT_FLOAT_EQ(renderer.sceneScale(), 1.0f);
  services.emplace(platform::Services{nullptr, nullptr, nullptr, nullptr, nullptr, &renderer, nullptr});
  renderer.renderScreen(engine);
  EXPECT_EQ(renderer.sceneWidth(), kScaleShotW);
  platform::Texture shot(kScaleShotW, kScaleShotH);
  renderer.readScreen(shot);
  EXPECT_TRUE(isRed(at(shot, kScaleShotW / 2, kScaleShotH / 2)));
  EXPECT_TRUE(isSky(at(shot, kScaleShotW - 2, kScaleShotH - 2)));
  services.reset();
}

}  // namespace
