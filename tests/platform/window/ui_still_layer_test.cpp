// The still UI's layer (imgui_ui_layer.h): a UI that stays the same is drawn straight twice,
// into the layer on its third frame and blended from it after, giving the picture drawn
// straight; a change in what is drawn, or a picture uploaded again, is drawn straight at once
// and lets the texture go; tile by tile, a part that changes every frame is drawn live the
// same frame while the rest comes from the layer, one that stops changing joins the layer,
// and the picture stays the one drawn straight; and through the window, a label changed after
// frames of the layer shows its new colour.
#include <gtest/gtest.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <vector>

#include "platform/render/gl/gl_api.h"
#include "platform/render/gl/gl_renderer.h"
#include "platform/services.h"
#include "platform/ui/imgui/imgui_gl_renderer.h"
#include "platform/ui/imgui/imgui_ui_layer.h"
#include "platform/ui/ui_elements.h"
#include "platform/ui/ui_rect.h"
#include "support/window_test_support.h"

namespace {

using Path = platform::ImGuiUiLayer::Path;
constexpr int kLayerShotW = 320, kLayerShotH = 180;

// A window for its context and ImGui's; frames are a blue "3D view" with a draw list over it.
class UiStillLayer : public ::testing::Test {
 protected:
  void SetUp() override {
    window = window_test::openHiddenWindow(kLayerShotW, kLayerShotH, why);
    SKIP_WITHOUT_WINDOW(window, why);
    // A frame of the window's own sets ImGui's shared drawing data up (arcs, the font).
    eng::Engine empty;
    window->drawFrame(empty, {}, 1.0f / 60);
    list.emplace(ImGui::GetDrawListSharedData());
    renderer = platform::ImGuiGlRenderer::create(why);
    ASSERT_TRUE(renderer) << why;
    panel(ImVec2(40, 30), IM_COL32(240, 120, 20, 140));
  }
  // A translucent rounded panel at `at` with an opaque white bar and a line of text on it.
  void panel(ImVec2 at, ImU32 colour) {
    list->_ResetForNewFrame();
    list->PushClipRectFullScreen();
    list->PushTextureID(ImGui::GetIO().Fonts->TexID);
    list->AddRectFilled(at, ImVec2(at.x + 200, at.y + 100), colour, 12.0f);
    list->AddRectFilled(ImVec2(at.x + 20, at.y + 60), ImVec2(at.x + 180, at.y + 80), IM_COL32_WHITE);
    list->AddText(ImVec2(at.x + 20, at.y + 20), IM_COL32(255, 255, 255, 230), "Still 42");
    lists[0] = &*list;
    data.Valid = true;
    data.CmdLists = lists;
    data.CmdListsCount = 1;
    data.TotalVtxCount = list->VtxBuffer.Size;
    data.TotalIdxCount = list->IdxBuffer.Size;
    data.DisplayPos = ImVec2(0, 0);
    data.DisplaySize = ImVec2(kLayerShotW, kLayerShotH);
    data.FramebufferScale = ImVec2(1, 1);
  }
  // Two panels in tiles of their own: a still one top left (its text crossing a tile's edge)
  // and a gauge bottom right whose needle's colour and angle come from `reading`.
  void panelAndGauge(int reading, ImVec2 stillAt = ImVec2(10, 10)) {
    list->_ResetForNewFrame();
    list->PushClipRectFullScreen();
    list->PushTextureID(ImGui::GetIO().Fonts->TexID);
    list->AddRectFilled(stillAt, ImVec2(stillAt.x + 110, stillAt.y + 50), IM_COL32(240, 120, 20, 140), 8.0f);
    list->AddText(ImVec2(stillAt.x + 8, stillAt.y + 16), IM_COL32(255, 255, 255, 230), "Coins 12");
    const ImVec2 centre(250, 130);
    list->AddCircleFilled(centre, 40, IM_COL32(20, 20, 30, 200));
    const float a = 0.1f * static_cast<float>(reading);
    list->AddLine(centre, ImVec2(centre.x + 35 * std::cos(a), centre.y + 35 * std::sin(a)),
                  IM_COL32(255, 40 + (reading * 37) % 200, 20, 255), 4.0f);
    lists[0] = &*list;
    data.TotalVtxCount = list->VtxBuffer.Size;
    data.TotalIdxCount = list->IdxBuffer.Size;
  }
  void clearView() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, kLayerShotW, kLayerShotH);
    glClearColor(0.1f, 0.2f, 0.6f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  std::vector<uint8_t> readWindow() {
    std::vector<uint8_t> px(static_cast<size_t>(kLayerShotW) * kLayerShotH * 4, 0);
    glReadPixels(0, 0, kLayerShotW, kLayerShotH, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    return px;
  }
  // One frame: the view cleared, the UI through the layer; its pixels.
  Path frame(uint64_t picturesVersion = 0) {
    clearView();
    const Path path = layer.draw(data, picturesVersion, 0,
                                 [this](const std::vector<platform::UiPixelBox>* within) { renderer->render(data, within); });
    pixels = readWindow();
    return path;
  }
  // The same frame's UI drawn straight, without the layer.
  std::vector<uint8_t> straight() {
    clearView();
    renderer->render(data);
    return readWindow();
  }
  const uint8_t* at(int x, int yFromTop) const {
    return &pixels[(static_cast<size_t>(kLayerShotH - 1 - yFromTop) * kLayerShotW + x) * 4];
  }
  // The largest difference of any channel between two pictures.
  static int largestDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    int d = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) d = std::max(d, std::abs(int{a[i]} - int{b[i]}));
    return d;
  }

  std::string why;
  std::unique_ptr<platform::WindowBackend> window;
  std::unique_ptr<platform::ImGuiGlRenderer> renderer;
  std::optional<ImDrawList> list;
  ImDrawList* lists[1] = {nullptr};
  ImDrawData data;
  platform::ImGuiUiLayer layer;
  std::vector<uint8_t> pixels;
};

TEST_F(UiStillLayer, AStillUiIsDrawnIntoTheLayerOnItsThirdFrameAndBlendedFromItAsDrawn) {
  const Path expected[] = {Path::Direct, Path::Direct, Path::Captured, Path::Composited, Path::Composited};
  std::vector<std::vector<uint8_t>> shots;
  for (size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(frame(), expected[i]);
    shots.push_back(pixels);
  }
  EXPECT_TRUE(layer.holding());
  // Blended premultiplied, the layer gives the straight picture to a unit in 255.
  EXPECT_LE(largestDifference(shots[0], shots[2]), 1) << "the capturing frame";
  EXPECT_LE(largestDifference(shots[0], shots[4]), 1) << "a frame from the layer alone";
  // And that picture is the UI's: the translucent orange over the blue, the white bar, the view round it.
  const uint8_t* orange = at(40 + 190, 30 + 40);
  EXPECT_GT(orange[0], 140);
  EXPECT_LT(orange[2], 120);
  const uint8_t* bar = at(40 + 100, 30 + 70);
  EXPECT_GE(bar[0], 250);
  EXPECT_GE(bar[2], 250);
  const uint8_t* view = at(300, 170);
  EXPECT_NEAR(view[2], 153, 1);
  EXPECT_LT(view[0], 30);
}

TEST_F(UiStillLayer, AChangeOrAnUploadIsDrawnStraightAtOnceAndLetsTheTextureGo) {
  for (int i = 0; i < 4; ++i) frame();
  ASSERT_TRUE(layer.holding());
  // The panel moved and turned green: drawn straight where it now is, the old place clear.
  panel(ImVec2(100, 60), IM_COL32(20, 220, 60, 255));
  EXPECT_EQ(frame(), Path::Direct);
  EXPECT_FALSE(layer.holding());
  const uint8_t* moved = at(100 + 190, 60 + 40);
  EXPECT_LT(moved[0], 40);
  EXPECT_GT(moved[1], 200);
  EXPECT_LT(at(45, 35)[0], 30) << "nothing left at the old place";
  // Still again: captured anew, and the layer shows the green panel, not the old one.
  EXPECT_EQ(frame(), Path::Direct);
  EXPECT_EQ(frame(), Path::Captured);
  EXPECT_EQ(frame(), Path::Composited);
  EXPECT_GT(at(100 + 190, 60 + 40)[1], 200);
  EXPECT_LT(at(45, 35)[0], 30);
  // The same draw data with a picture uploaded again (its pixels may differ): drawn straight.
  EXPECT_EQ(frame(7), Path::Direct);
  EXPECT_FALSE(layer.holding());
  // Another drawable size (fewer tiles) starts every tile again, and the layer after it.
  for (int i = 0; i < 3; ++i) frame(7);
  ASSERT_TRUE(layer.holding());
  data.DisplaySize = ImVec2(200, 120);
  const Path resized[] = {Path::Direct, Path::Direct, Path::Captured, Path::Composited};
  for (Path p : resized) EXPECT_EQ(frame(7), p);
  // Drawn in the bottom-left 200 x 120: display (150, 80) is 140 rows from the window top.
  EXPECT_GT(at(150, kLayerShotH - 120 + 80)[1], 200) << "the green panel at the smaller size";
}

TEST_F(UiStillLayer, APartThatChangesIsDrawnLiveTheSameFrameWhileTheStillOnesComeFromTheLayer) {
  // The gauge moves every frame: the panel's tiles are captured on the third frame, the
  // gauge's stay live.
  const Path expected[] = {Path::Direct, Path::Direct, Path::Captured, Path::Partial, Path::Partial};
  for (int i = 0; i < static_cast<int>(std::size(expected)); ++i) {
    SCOPED_TRACE(i);
    panelAndGauge(i);
    EXPECT_EQ(frame(), expected[i]);
    EXPECT_LE(largestDifference(pixels, straight()), 1) << "the picture drawn straight";
  }
  EXPECT_TRUE(layer.holding());
  EXPECT_GT(layer.layeredTiles(), 0);
  EXPECT_GT(layer.liveTiles(), 0);
  // The needle's newest colour shows the frame it changes: a reading of 9 is green 40 + 133.
  panelAndGauge(9);
  EXPECT_EQ(frame(), Path::Partial);
  const uint8_t* needle = at(250 + static_cast<int>(20 * std::cos(0.9f)), 130 + static_cast<int>(20 * std::sin(0.9f)));
  EXPECT_GE(needle[0], 250);
  EXPECT_NEAR(needle[1], 173, 3);

  // The gauge stops: two frames the same, then into the layer, then all from it.
  EXPECT_EQ(frame(), Path::Partial);
  EXPECT_EQ(frame(), Path::Captured);
  EXPECT_EQ(frame(), Path::Composited);
  EXPECT_EQ(layer.liveTiles(), 0);
  EXPECT_LE(largestDifference(pixels, straight()), 1);

  // Now the panel moves while the gauge stays: the panel's old and new tiles are live at
  // once, nothing left of it where it was, and the gauge still comes from the layer.
  panelAndGauge(9, ImVec2(70, 40));
  EXPECT_EQ(frame(), Path::Partial);
  EXPECT_GT(layer.layeredTiles(), 0);
  EXPECT_LE(largestDifference(pixels, straight()), 1);
  EXPECT_LT(at(12, 12)[0], 30) << "the panel's old place shows the view";
  EXPECT_GT(at(70 + 105, 40 + 45)[0], 140) << "and its new place the panel";
}

// Through the window's own drawer: a label's colour changed after frames drawn from the layer
// shows at once.
TEST(UiStillLayerWindow, ALabelChangedAfterStillFramesShowsItsNewColour) {
  std::string why;
  auto window = window_test::openHiddenWindow(kLayerShotW, kLayerShotH, why);
  SKIP_WITHOUT_WINDOW(window, why);
  platform::ScopedServices services(platform::Services{nullptr, nullptr, nullptr, nullptr, nullptr, &window->renderer(), nullptr});
  eng::Engine engine;
  eng::GameObject* canvas = engine.createObject("Canvas");
  eng::GameObject* block = engine.createObject("Block", canvas);
  auto* image = block->addComponent<platform::Image>();
  image->color = eng::Color{1, 0, 0, 1};
  auto* rect = block->addComponent<platform::UiRect>();
  rect->anchor = "top-left";
  rect->x = 0, rect->y = 0, rect->width = 640, rect->height = 360;
  auto centre = [&] {
    window->drawFrame(engine, {}, 1.0f / 60);
    platform::Texture shot(kLayerShotW, kLayerShotH);
    static_cast<platform::GlRenderer&>(window->renderer()).readScreen(shot);
    const uint8_t* p = &shot.pixels[(static_cast<size_t>(kLayerShotH - 1 - 45) * kLayerShotW + 80) * 3];
    return std::vector<uint8_t>(p, p + 3);
  };
  for (int i = 0; i < 5; ++i) EXPECT_EQ(centre(), (std::vector<uint8_t>{255, 0, 0})) << i;
  image->color = eng::Color{0, 0, 1, 1};
  EXPECT_EQ(centre(), (std::vector<uint8_t>{0, 0, 255}));
}

}  // namespace
