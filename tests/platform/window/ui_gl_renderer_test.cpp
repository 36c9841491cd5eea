// The UI's own GL renderer (imgui_gl_renderer.h) draws what ImGui asked: filled rectangles in
// their colours at their places (display offset and framebuffer scale applied), blended as
// ImGui blends, text through the font atlas (white where the glyph is, the background in its
// gaps), clip rectangles cutting draws with rows counted from the top, commands past a list's
// 64K vertices and a second list, whatever GL state came before, user callbacks and the reset
// one; and it leaves the GL state the 3D passes start from, so a frame drawn after the UI is
// the frame drawn before it.
#include <gtest/gtest.h>
#include <imgui.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/gl/gl_api.h"
#include "platform/render/gl/gl_renderer.h"
#include "platform/ui/imgui/imgui_gl_renderer.h"
#include "support/window_test_support.h"

namespace {

constexpr int kUiGlW = 320, kUiGlH = 180;
// The "3D view" each frame is cleared to, and that colour in bytes.
constexpr float kViewR = 0.1f, kViewG = 0.2f, kViewB = 0.6f;
const uint8_t kView[3] = {26, 51, 153};

class UiGlRenderer : public ::testing::Test {
 protected:
  void SetUp() override {
    window = window_test::openHiddenWindow(kUiGlW, kUiGlH, why);
    SKIP_WITHOUT_WINDOW(window, why);
    // A frame of the window's own sets ImGui's shared drawing data up (the font, its white texel).
    eng::Engine empty;
    window->drawFrame(empty, {}, 1.0f / 60);
    renderer = platform::ImGuiGlRenderer::create(why);
    ASSERT_TRUE(renderer) << why;
  }
  // A new list drawn after those made before, unclipped, with the font atlas bound.
  ImDrawList& newList(ImDrawListFlags flags = ImDrawListFlags_None) {
    lists.push_back(std::make_unique<ImDrawList>(ImGui::GetDrawListSharedData()));
    ImDrawList& l = *lists.back();
    l._ResetForNewFrame();
    l.Flags = flags;
    l.PushClipRect(ImVec2(-8192, -8192), ImVec2(8192, 8192));
    l.PushTextureID(ImGui::GetIO().Fonts->TexID);
    return l;
  }
  ImDrawData& drawData(ImVec2 size = ImVec2(kUiGlW, kUiGlH), ImVec2 origin = ImVec2(0, 0), ImVec2 scale = ImVec2(1, 1)) {
    pointers.clear();
    data = ImDrawData();
    for (auto& l : lists) {
      pointers.push_back(l.get());
      data.TotalVtxCount += l->VtxBuffer.Size;
      data.TotalIdxCount += l->IdxBuffer.Size;
    }
    data.Valid = true;
    data.CmdLists = pointers.data();
    data.CmdListsCount = static_cast<int>(pointers.size());
    data.DisplayPos = origin;
    data.DisplaySize = size;
    data.FramebufferScale = scale;
    return data;
  }
  // The view cleared, the UI drawn over it, the window's pixels read.
  void frame(const ImDrawData& d) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, kUiGlW, kUiGlH);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(kViewR, kViewG, kViewB, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    renderer->render(d);
    pixels.assign(static_cast<size_t>(kUiGlW) * kUiGlH * 4, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, kUiGlW, kUiGlH, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  }
  // Pixel (x, y), y counted from the top as ImGui counts.
  const uint8_t* at(int x, int yFromTop) const {
    return &pixels[(static_cast<size_t>(kUiGlH - 1 - yFromTop) * kUiGlW + x) * 4];
  }
  bool is(int x, int y, const uint8_t (&rgb)[3], int tolerance = 0) const {
    const uint8_t* p = at(x, y);
    for (int c = 0; c < 3; ++c)
      if (std::abs(int{p[c]} - int{rgb[c]}) > tolerance) return false;
    return true;
  }
  bool isView(int x, int y) const { return is(x, y, kView); }
  // Whether every pixel of [x0, x1) x [y0, y1) is `rgb`, and every pixel of the ring one pixel
  // round it is the view: the box drawn exactly there.
  ::testing::AssertionResult boxAt(int x0, int y0, int x1, int y1, const uint8_t (&rgb)[3], int tolerance = 0) const {
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        if (!is(x, y, rgb, tolerance))
          return ::testing::AssertionFailure() << "pixel " << x << "," << y << " inside is " << int{at(x, y)[0]} << " "
                                               << int{at(x, y)[1]} << " " << int{at(x, y)[2]};
    for (int y = y0 - 1; y <= y1; ++y)
      for (int x = x0 - 1; x <= x1; ++x) {
        const bool ring = y == y0 - 1 || y == y1 || x == x0 - 1 || x == x1;
        if (!ring || x < 0 || y < 0 || x >= kUiGlW || y >= kUiGlH) continue;
        if (!isView(x, y))
          return ::testing::AssertionFailure() << "pixel " << x << "," << y << " outside is " << int{at(x, y)[0]} << " "
                                               << int{at(x, y)[1]} << " " << int{at(x, y)[2]};
      }
    return ::testing::AssertionSuccess();
  }

  std::string why;
  std::unique_ptr<platform::WindowBackend> window;
  std::unique_ptr<platform::ImGuiGlRenderer> renderer;
  std::vector<std::unique_ptr<ImDrawList>> lists;
  std::vector<ImDrawList*> pointers;
  ImDrawData data;
  std::vector<uint8_t> pixels;
};

const uint8_t kRed[3] = {255, 0, 0};
const uint8_t kGreen[3] = {0, 255, 0};
const uint8_t kYellow[3] = {255, 255, 0};

TEST_F(UiGlRenderer, FilledRectanglesKeepTheirColourAndPlaceAtEveryOffsetAndScale) {
  struct Case {
    const char* name;
    ImVec2 size, origin, scale;
  };
  // The same pixels each time: ImGui's display units map to them through origin and scale.
  const Case cases[] = {
      {"units are pixels", ImVec2(kUiGlW, kUiGlH), ImVec2(0, 0), ImVec2(1, 1)},
      {"a display offset", ImVec2(kUiGlW, kUiGlH), ImVec2(100, 50), ImVec2(1, 1)},
      {"two pixels a unit", ImVec2(kUiGlW / 2, kUiGlH / 2), ImVec2(0, 0), ImVec2(2, 2)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    lists.clear();
    ImDrawList& l = newList();
    auto unit = [&](float px, float py) {
      return ImVec2(c.origin.x + px / c.scale.x, c.origin.y + py / c.scale.y);
    };
    l.AddRectFilled(unit(20, 10), unit(100, 40), IM_COL32(255, 0, 0, 255));
    // Half-white over the view: ImGui's SRC_ALPHA / ONE_MINUS_SRC_ALPHA.
    l.AddRectFilled(unit(200, 120), unit(260, 170), IM_COL32(255, 255, 255, 128));
    frame(drawData(c.size, c.origin, c.scale));
    EXPECT_TRUE(boxAt(20, 10, 100, 40, kRed));
    const uint8_t half[3] = {141, 153, 204};
    EXPECT_TRUE(boxAt(200, 120, 260, 170, half, 1));
  }
}

TEST_F(UiGlRenderer, TextIsWhiteWhereItsGlyphIsAndTheViewInItsGaps) {
  ImFont* font = ImGui::GetIO().Fonts->Fonts[0];
  ASSERT_NE(font, nullptr);
  const float size = 100.0f;
  const ImVec2 pen(40, 20);
  ImDrawList& l = newList();
  l.AddText(font, size, pen, IM_COL32_WHITE, "H");
  frame(drawData());
  const ImFontGlyph* g = font->FindGlyph('H');
  ASSERT_NE(g, nullptr);
  const float k = size / font->FontSize;
  const int x0 = static_cast<int>(pen.x + g->X0 * k), x1 = static_cast<int>(pen.x + g->X1 * k) + 1;
  const int y0 = static_cast<int>(pen.y + g->Y0 * k), y1 = static_cast<int>(pen.y + g->Y1 * k) + 1;
  ASSERT_GT(x1 - x0, 20);
  int white = 0;
  for (int y = 0; y < kUiGlH; ++y)
    for (int x = 0; x < kUiGlW; ++x) {
      const bool inside = x >= x0 && x < x1 && y >= y0 && y < y1;
      if (!inside) {
        ASSERT_TRUE(isView(x, y)) << "outside the glyph's box at " << x << "," << y;
        continue;
      }
      const uint8_t* p = at(x, y);
      if (p[0] >= 250 && p[1] >= 250 && p[2] >= 250) ++white;
    }
  const int area = (x1 - x0) * (y1 - y0);
  EXPECT_GT(white, area / 8) << "the letter's strokes in full white";
  EXPECT_LT(white, area * 3 / 4) << "a letter, not the white box of its quad";
  // An H: a quarter down it crosses two white stems with the view between them; half way down
  // the bar joins them.
  auto runs = [&](int y) {
    int count = 0;
    bool in = false;
    for (int x = x0; x < x1; ++x) {
      const bool w = at(x, y)[0] >= 250 && at(x, y)[2] >= 250;
      if (w && !in) ++count;
      in = w;
    }
    return count;
  };
  const int quarter = y0 + (y1 - y0) / 4;
  EXPECT_EQ(runs(quarter), 2);
  EXPECT_TRUE(isView((x0 + x1) / 2, quarter)) << "the gap between the stems";
  EXPECT_EQ(runs((y0 + y1) / 2), 1) << "the bar";
}

TEST_F(UiGlRenderer, AClipRectangleCutsItsDrawWithRowsCountedFromTheTop) {
  struct Case {
    const char* name;
    ImVec2 clipMin, clipMax;  // display units
    float scale;
    int x0, y0, x1, y1;  // the pixels drawn; x1 == x0 for none
  };
  const Case cases[] = {
      {"near the top", ImVec2(30, 10), ImVec2(90, 40), 1, 30, 10, 90, 40},
      {"near the bottom right", ImVec2(250, 150), ImVec2(300, 175), 1, 250, 150, 300, 175},
      {"two pixels a unit", ImVec2(10, 5), ImVec2(40, 30), 2, 20, 10, 80, 60},
      {"half off the top left", ImVec2(-50, -20), ImVec2(60, 30), 1, 0, 0, 60, 30},
      {"empty", ImVec2(100, 100), ImVec2(100, 140), 1, 0, 0, 0, 0},
      {"wholly off screen", ImVec2(400, 10), ImVec2(500, 40), 1, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    lists.clear();
    ImDrawList& l = newList();
    l.PushClipRect(c.clipMin, c.clipMax);
    l.AddRectFilled(ImVec2(-10, -10), ImVec2(kUiGlW + 10, kUiGlH + 10), IM_COL32(0, 255, 0, 255));
    l.PopClipRect();
    // A draw after the clip is popped is not cut.
    l.AddRectFilled(ImVec2(150 / c.scale, 60 / c.scale), ImVec2(170 / c.scale, 80 / c.scale), IM_COL32(255, 0, 0, 255));
    frame(drawData(ImVec2(kUiGlW / c.scale, kUiGlH / c.scale), ImVec2(0, 0), ImVec2(c.scale, c.scale)));
    if (c.x1 > c.x0) {
      EXPECT_TRUE(boxAt(c.x0, c.y0, c.x1, c.y1, kGreen));
    } else {
      int drawn = 0;
      for (int y = 0; y < kUiGlH; ++y)
        for (int x = 0; x < kUiGlW; ++x) drawn += is(x, y, kGreen);
      EXPECT_EQ(drawn, 0);
    }
    EXPECT_TRUE(boxAt(150, 60, 170, 80, kRed));
  }
}

TEST_F(UiGlRenderer, CommandsPastAListsSixtyFourThousandVerticesAndASecondListDrawAtTheirPlaces) {
  ASSERT_TRUE(ImGui::GetIO().BackendFlags & ImGuiBackendFlags_RendererHasVtxOffset);
  ImDrawList& big = newList(ImDrawListFlags_AllowVtxOffset);
  // 17,000 rectangles of four vertices each, all but the last in one corner.
  for (int i = 0; i < 16999; ++i) big.AddRectFilled(ImVec2(0, 0), ImVec2(4, 4), IM_COL32(0, 0, 255, 255));
  big.AddRectFilled(ImVec2(200, 100), ImVec2(240, 130), IM_COL32(255, 0, 0, 255));
  ASSERT_GT(big.VtxBuffer.Size, 65536);
  ASSERT_TRUE(std::any_of(big.CmdBuffer.begin(), big.CmdBuffer.end(), [](const ImDrawCmd& c) { return c.VtxOffset > 0; }))
      << "ImGui started a command past the first vertex";
  // The second list over the first, its indices counted from its own first vertex.
  ImDrawList& over = newList();
  over.AddRectFilled(ImVec2(230, 120), ImVec2(280, 160), IM_COL32(255, 255, 0, 255));
  over.AddRectFilled(ImVec2(20, 100), ImVec2(60, 140), IM_COL32(255, 255, 0, 255));
  frame(drawData());
  EXPECT_TRUE(is(210, 110, kRed)) << "the big list's last rectangle";
  EXPECT_TRUE(is(250, 140, kYellow)) << "the second list over it";
  EXPECT_TRUE(boxAt(20, 100, 60, 140, kYellow));
  EXPECT_TRUE(isView(100, 60));
}

// A stale state GL might hold when the UI starts: the UI sets every state it draws with.
TEST_F(UiGlRenderer, DrawsTheSameWhateverStateCameBeforeAndAfterCallbacks) {
  ImDrawList& l = newList();
  l.AddRectFilled(ImVec2(20, 10), ImVec2(100, 40), IM_COL32(255, 0, 0, 255));
  l.AddRectFilled(ImVec2(200, 120), ImVec2(260, 170), IM_COL32(255, 255, 255, 128));
  frame(drawData());
  const std::vector<uint8_t> clean = pixels;

  GLuint otherTexture = 0;
  glGenTextures(1, &otherTexture);
  auto stale = [otherTexture] {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_NEVER);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_FRONT_AND_BACK);
    glDisable(GL_BLEND);
    glBlendEquation(GL_FUNC_REVERSE_SUBTRACT);
    glBlendFunc(GL_ONE, GL_ONE);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 2, 2);
    glActiveTexture(GL_TEXTURE3);
    glBindTexture(GL_TEXTURE_2D, otherTexture);
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glUseProgram(0);
  };
  auto prepared = [&] {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, kUiGlW, kUiGlH);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(kViewR, kViewG, kViewB, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    stale();
    glViewport(0, 0, 3, 3);
  };
  prepared();
  renderer->render(drawData());
  pixels.assign(clean.size(), 0);
  glReadPixels(0, 0, kUiGlW, kUiGlH, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  EXPECT_TRUE(pixels == clean) << "drawn over stale state";

  // A user callback that spoils the state, then ImGui's reset, then the translucent rectangle.
  static int called = 0;
  static auto* spoil = +[](const ImDrawList*, const ImDrawCmd* cmd) {
    ++called;
    (*static_cast<std::function<void()>*>(cmd->UserCallbackData))();
  };
  std::function<void()> spoiler = stale;
  lists.clear();
  ImDrawList& c = newList();
  c.AddRectFilled(ImVec2(20, 10), ImVec2(100, 40), IM_COL32(255, 0, 0, 255));
  c.AddCallback(spoil, &spoiler);
  c.AddCallback(ImDrawCallback_ResetRenderState, nullptr);
  c.AddRectFilled(ImVec2(200, 120), ImVec2(260, 170), IM_COL32(255, 255, 255, 128));
  called = 0;
  frame(drawData());
  EXPECT_EQ(called, 1);
  EXPECT_TRUE(pixels == clean) << "drawn after a callback and the reset";
  glDeleteTextures(1, &otherTexture);
}

// What the 3D passes start from: a frame after the UI is the frame before it, and so is a
// frame with no camera (one clear of the whole window).
TEST_F(UiGlRenderer, LeavesTheStateTheThreeDPassesStartFrom) {
  eng::Engine scene;
  window_test::addCamera(scene, {0, 1, -6});
  auto* ground = window_test::addShape(scene, "Ground", "plane", {0, 0, 0}, {0.3f, 0.6f, 0.3f, 1});
  ground->size = {20, 1, 20};
  window_test::addShape(scene, "Box", "box", {0, 0.5f, 0}, {0.9f, 0.2f, 0.1f, 1});
  window_test::addShape(scene, "Glass", "box", {1, 0.8f, -1}, {0.2f, 0.4f, 1.0f, 0.5f});
  auto& gl = static_cast<platform::GlRenderer&>(window->renderer());
  auto shot = [&](const eng::Engine& e) {
    gl.renderScreen(e);
    platform::Texture t(kUiGlW, kUiGlH);
    gl.readScreen(t);
    return t.pixels;
  };
  // A UI that uses every state it sets: blending, the atlas, and a small clip last.
  ImDrawList& l = newList();
  l.AddText(ImVec2(60, 60), IM_COL32_WHITE, "UI 42");
  l.PushClipRect(ImVec2(10, 10), ImVec2(50, 50));
  l.AddRectFilled(ImVec2(0, 0), ImVec2(100, 100), IM_COL32(255, 255, 255, 100));
  l.PopClipRect();
  const ImDrawData& ui = drawData();
  const eng::Engine empty;
  const std::vector<uint8_t> before = shot(scene), emptyBefore = shot(empty);
  renderer->render(ui);
  EXPECT_TRUE(shot(scene) == before) << "the 3D frame after the UI";
  renderer->render(ui);
  EXPECT_TRUE(shot(empty) == emptyBefore) << "a frame without a camera after the UI";

  renderer->render(ui);
  struct Expected {
    const char* name;
    GLenum what;
    GLint value;
  };
  const Expected table[] = {
      {"blending", GL_BLEND, GL_FALSE},
      {"scissor", GL_SCISSOR_TEST, GL_FALSE},
      {"depth test", GL_DEPTH_TEST, GL_FALSE},
      {"culling", GL_CULL_FACE, GL_FALSE},
      {"program", GL_CURRENT_PROGRAM, 0},
      {"vertex array", GL_VERTEX_ARRAY_BINDING, 0},
      {"array buffer", GL_ARRAY_BUFFER_BINDING, 0},
      {"texture unit", GL_ACTIVE_TEXTURE, GL_TEXTURE0},
      {"texture", GL_TEXTURE_BINDING_2D, 0},
      {"blend source", GL_BLEND_SRC_RGB, GL_SRC_ALPHA},
      {"blend source alpha", GL_BLEND_SRC_ALPHA, GL_SRC_ALPHA},
      {"blend destination", GL_BLEND_DST_RGB, GL_ONE_MINUS_SRC_ALPHA},
      {"blend destination alpha", GL_BLEND_DST_ALPHA, GL_ONE_MINUS_SRC_ALPHA},
      {"blend equation", GL_BLEND_EQUATION_RGB, GL_FUNC_ADD},
  };
  for (const Expected& e : table) {
    GLint v = -1;
    if (e.what == GL_BLEND || e.what == GL_SCISSOR_TEST || e.what == GL_DEPTH_TEST || e.what == GL_CULL_FACE)
      v = glIsEnabled(e.what);
    else
      glGetIntegerv(e.what, &v);
    EXPECT_EQ(v, e.value) << e.name;
  }
  GLint viewport[4] = {};
  glGetIntegerv(GL_VIEWPORT, viewport);
  EXPECT_EQ(viewport[2], kUiGlW);
  EXPECT_EQ(viewport[3], kUiGlH);
}

}  // namespace
