// The 3D view's stretch over the window: filtered, or in the low-detail tier at exactly twice
// the size each 3D pixel copied to a 2 x 2 block, which matches the filtered picture wherever
// the view is flat and keeps one-pixel detail as two-pixel detail; any other size is filtered.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <optional>
#include <vector>

#include "platform/render/gl/gl_api.h"
#include "platform/render/gl/gl_render_target.h"
#include "platform/render/gl/gl_renderer.h"
#include "platform/services.h"
#include "support/window_test_support.h"

namespace {

constexpr int kStretchW = 256, kStretchH = 192;

TEST(SceneStretchChoice, OnlyExactlyTwiceTheSizeEachWayDoublesPixels) {
  struct Case {
    int sceneW, sceneH, screenW, screenH;
    bool doubles;
  };
  const Case cases[] = {
      {640, 360, 1280, 720, true},    // the probe tier's half scale
      {128, 96, 256, 192, true},
      {641, 360, 1281, 720, false},   // an odd window rounds the view up
      {640, 360, 1281, 720, false},
      {640, 361, 1280, 721, false},
      {320, 180, 1280, 720, false},   // four times
      {1280, 720, 1280, 720, false},  // full size
      {768, 432, 1280, 720, false},   // 0.6
      {0, 0, 0, 0, false},
      {-1, -1, -2, -2, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(platform::stretchDoublesPixels(c.sceneW, c.sceneH, c.screenW, c.screenH), c.doubles)
        << c.sceneW << "x" << c.sceneH << " over " << c.screenW << "x" << c.screenH;
}

// A scene target of the window's context, painted with known pixels and stretched.
class SceneStretch : public ::testing::Test {
 protected:
  void SetUp() override {
    window = window_test::openHiddenWindow(kStretchW, kStretchH, why);
    SKIP_WITHOUT_WINDOW(window, why);
  }
  // The view at `scale`: flat orange on the left half, flat blue on the right, and in the top
  // rows one-pixel stripes of white and black. Returns the view's size.
  std::array<int, 2> paint(float scale) {
    target.setScale(scale);
    int w = 0, h = 0;
    const unsigned fbo = target.begin(kStretchW, kStretchH, w, h);
    EXPECT_NE(fbo, 0u);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glEnable(GL_SCISSOR_TEST);
    const auto fill = [](int x, int y, int fw, int fh, float r, float g, float b) {
      glScissor(x, y, fw, fh);
      glClearColor(r, g, b, 1.0f);
      glClear(GL_COLOR_BUFFER_BIT);
    };
    fill(0, 0, w / 2, h, 0.9f, 0.5f, 0.1f);
    fill(w / 2, 0, w - w / 2, h, 0.1f, 0.2f, 0.8f);
    for (int x = 0; x < w; ++x) fill(x, h - 8, 1, 8, x % 2 ? 0.0f : 1.0f, x % 2 ? 0.0f : 1.0f, x % 2 ? 0.0f : 1.0f);
    glDisable(GL_SCISSOR_TEST);
    return {w, h};
  }
  std::vector<uint8_t> read(unsigned framebuffer, int w, int h) {
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return px;
  }
  // The window's picture after the view at `scale` is stretched, and the view's own pixels.
  std::vector<uint8_t> stretched(float scale, bool doublePixels, std::vector<uint8_t>* view = nullptr) {
    const auto [w, h] = paint(scale);
    if (view) {
      int vw = 0, vh = 0;
      *view = read(target.begin(kStretchW, kStretchH, vw, vh), w, h);
    }
    target.finish(kStretchW, kStretchH, doublePixels);
    return read(0, kStretchW, kStretchH);
  }
  static const uint8_t* pixel(const std::vector<uint8_t>& px, int width, int x, int y) {
    return &px[(static_cast<size_t>(y) * width + x) * 4];
  }

  std::string why;
  std::unique_ptr<platform::WindowBackend> window;
  platform::GlSceneTarget target;
};

TEST_F(SceneStretch, TwiceTheSizeCopiesEachViewPixelToABlockThatMatchesTheFilteredPictureWhereFlat) {
  std::vector<uint8_t> view;
  const std::vector<uint8_t> doubled = stretched(0.5f, true, &view);
  const int vw = kStretchW / 2;
  ASSERT_EQ(target.width(), vw);
  ASSERT_EQ(target.height(), kStretchH / 2);
  int wrong = 0;
  for (int y = 0; y < kStretchH; ++y)
    for (int x = 0; x < kStretchW; ++x)
      for (int c = 0; c < 3; ++c)
        wrong += pixel(doubled, kStretchW, x, y)[c] != pixel(view, vw, x / 2, y / 2)[c] ? 1 : 0;
  EXPECT_EQ(wrong, 0) << "each window pixel is the view's pixel under it";
  // One-pixel stripes stay black and white, two pixels wide.
  const int top = kStretchH - 4;
  EXPECT_EQ(pixel(doubled, kStretchW, 20, top)[0], 255);
  EXPECT_EQ(pixel(doubled, kStretchW, 21, top)[0], 255);
  EXPECT_EQ(pixel(doubled, kStretchW, 22, top)[0], 0);
  EXPECT_EQ(pixel(doubled, kStretchW, 23, top)[0], 0);

  // The filtered stretch of the same view: the same colours in the flat parts, away from the
  // halves' edge and the stripes; a blend across the edge where the doubled one jumps.
  const std::vector<uint8_t> filtered = stretched(0.5f, false);
  int largest = 0;
  for (int y = 0; y < kStretchH - 24; ++y)
    for (int x = 0; x < kStretchW; ++x) {
      if (std::abs(x - kStretchW / 2) < 4) continue;
      for (int c = 0; c < 3; ++c)
        largest = std::max(largest, std::abs(pixel(doubled, kStretchW, x, y)[c] - pixel(filtered, kStretchW, x, y)[c]));
    }
  EXPECT_LE(largest, 1);
  const int row = kStretchH / 2;
  const uint8_t* leftOfEdge = pixel(filtered, kStretchW, kStretchW / 2 - 1, row);
  EXPECT_LT(leftOfEdge[0], pixel(doubled, kStretchW, kStretchW / 2 - 1, row)[0]) << "the filter blends the edge";
  EXPECT_GT(leftOfEdge[0], pixel(doubled, kStretchW, kStretchW / 2, row)[0]);
}

TEST_F(SceneStretch, AnyOtherSizeOrTheNormalTierIsFiltered) {
  // 0.6 of the window: asked to double, it filters, so the stripes blend to grey.
  const std::vector<uint8_t> odd = stretched(0.6f, true);
  const int top = kStretchH - 3;
  int grey = 0;
  for (int x = 0; x < kStretchW; ++x) {
    const int r = pixel(odd, kStretchW, x, top)[0];
    grey += r > 40 && r < 215 ? 1 : 0;
  }
  EXPECT_GT(grey, kStretchW / 4);
  // Half scale without the doubling: filtered, the stripes grey too.
  const std::vector<uint8_t> normal = stretched(0.5f, false);
  grey = 0;
  for (int x = 0; x < kStretchW; ++x) {
    const int r = pixel(normal, kStretchW, x, top)[0];
    grey += r > 40 && r < 215 ? 1 : 0;
  }
  EXPECT_GT(grey, kStretchW / 4);
}

// Through the window: the renderer doubles in its low-detail tier only. A box's edge crosses the
// middle row; doubled, every 2 x 2 block of the window is one colour.
TEST(SceneStretchWindow, TheLowDetailTierDoublesTheViewAndTheNormalOneFiltersIt) {
  std::string why;
  auto window = window_test::openHiddenWindow(kStretchW, kStretchH, why);
  SKIP_WITHOUT_WINDOW(window, why);
  std::optional<platform::ScopedServices> services;
  services.emplace(platform::Services{nullptr, nullptr, nullptr, nullptr, nullptr, &window->renderer(), nullptr});
  eng::Engine engine;
  window_test::addCamera(engine, {0, 0, -5});
  window_test::addShape(engine, "Box", "box", {0.3f, 0.1f, 0});
  auto& renderer = static_cast<platform::GlRenderer&>(window->renderer());
  window->pinSceneScale(0.5f);
  const auto frame = [&](bool low) {
    renderer.setLowDetail(low);
    window->drawFrame(engine, {}, 1.0f / 60);
    platform::Texture shot(kStretchW, kStretchH);
    renderer.readScreen(shot);
    // Pairs of neighbours inside one 2 x 2 block that differ.
    int split = 0;
    for (int y = 0; y + 1 < kStretchH; y += 2)
      for (int x = 0; x + 1 < kStretchW; x += 2) {
        const uint8_t* a = &shot.pixels[(static_cast<size_t>(y) * kStretchW + x) * 3];
        const uint8_t* right = a + 3;
        const uint8_t* up = a + static_cast<size_t>(kStretchW) * 3;
        for (int c = 0; c < 3; ++c) split += (a[c] != right[c]) + (a[c] != up[c]);
      }
    return split;
  };
  EXPECT_EQ(frame(true), 0) << "low detail at half scale: one colour a block";
  EXPECT_GT(frame(false), 0) << "normal detail: the edge is filtered across blocks";
  services.reset();
}

}  // namespace
