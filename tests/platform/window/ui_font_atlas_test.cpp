// The UI font atlas in one channel: text drawn through it is crisp (fully covered pixels in
// the text's colour, the panel's colour between letters), an icon and a panel keep their
// colours, and the whole picture is the very one ImGui's RGBA atlas of the same coverage
// draws, with the atlas's pixels and font files gone from the CPU.
#include <gtest/gtest.h>
#include <imgui.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/render/gl/gl_api.h"
#include "platform/render/gl/gl_renderer.h"
#include "platform/services.h"
#include "platform/ui/ui_elements.h"
#include "platform/ui/ui_icons.h"
#include "platform/ui/ui_rect.h"
#include "support/window_test_support.h"

namespace {

constexpr int kAtlasShotW = 320, kAtlasShotH = 180;

class UiFontAtlas : public ::testing::Test {
 protected:
  void SetUp() override {
    window = window_test::openHiddenWindow(kAtlasShotW, kAtlasShotH, why);
    SKIP_WITHOUT_WINDOW(window, why);
    services.emplace(platform::Services{nullptr, nullptr, nullptr, nullptr, nullptr, &window->renderer(), nullptr});
    // A dark panel over the top half, white text on it, and a yellow star below.
    eng::GameObject* canvas = engine.createObject("Canvas");
    eng::GameObject* panel = engine.createObject("Panel", canvas);
    panel->addComponent<platform::Image>()->color = eng::Color{0.1f, 0.1f, 0.3f, 1};
    place(panel, "top-left", 0, 0, 1280, 360);
    eng::GameObject* label = engine.createObject("Label", canvas);
    auto* text = label->addComponent<platform::Text>();
    text->text = "Off-road 4x4";
    text->fontSize = 120;
    text->color = eng::Color{1, 1, 1, 1};
    place(label, "top-left", 40, 60, 1200, 240);
    eng::GameObject* star = engine.createObject("Star", canvas);
    auto* icon = star->addComponent<platform::UiIcon>();
    icon->icon = "star";
    icon->color = eng::Color{1, 0.8f, 0, 1};
    place(star, "bottom-left", 40, -40, 260, 260);
  }
  static void place(eng::GameObject* o, const char* anchor, float x, float y, float w, float h) {
    auto* rect = o->addComponent<platform::UiRect>();
    rect->anchor = anchor;
    rect->x = x, rect->y = y, rect->width = w, rect->height = h;
  }
  std::vector<uint8_t> frame() {
    window->drawFrame(engine, {}, 1.0f / 60);
    platform::Texture shot(kAtlasShotW, kAtlasShotH);
    static_cast<platform::GlRenderer&>(window->renderer()).readScreen(shot);
    return shot.pixels;
  }
  static const uint8_t* at(const std::vector<uint8_t>& px, int x, int yFromTop) {
    return &px[(static_cast<size_t>(kAtlasShotH - 1 - yFromTop) * kAtlasShotW + x) * 3];
  }

  std::string why;
  std::unique_ptr<platform::WindowBackend> window;
  std::optional<platform::ScopedServices> services;
  eng::Engine engine;
};

TEST_F(UiFontAtlas, TextIsCrispIconsKeepTheirColourAndThePictureIsTheRgbaAtlasOne) {
  const std::vector<uint8_t> alpha = frame();
  int white = 0, panel = 0, between = 0;
  for (int y = 0; y < kAtlasShotH / 2; ++y)
    for (int x = 0; x < kAtlasShotW; ++x) {
      const uint8_t* p = at(alpha, x, y);
      if (p[0] >= 250 && p[1] >= 250 && p[2] >= 250) ++white;
      else if (p[0] <= 30 && p[1] <= 30 && p[2] >= 70 && p[2] <= 80) ++panel;
      else ++between;
    }
  EXPECT_GT(white, 300) << "letters drawn in full white";
  EXPECT_LT(white, 3000) << "letters, not the white boxes of their quads";
  EXPECT_GT(panel, 20000) << "the panel's colour round them";
  EXPECT_LT(between, 3 * white) << "edges stay thin: a 30-pixel line is not blurred";
  // The star's middle: 40 + 130 reference pixels from the left and the bottom, a quarter of that here.
  const uint8_t* star = at(alpha, (40 + 130) / 4, kAtlasShotH - 1 - (40 + 130) / 4);
  EXPECT_GT(star[0], 240);
  EXPECT_GT(star[1], 190);
  EXPECT_LT(star[2], 20);

  // The atlas the drawer uses holds one byte a texel.
  ImGuiIO& io = ImGui::GetIO();
  const ImTextureID ours = io.Fonts->TexID;
  GLint format = 0, w = 0, h = 0;
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(reinterpret_cast<intptr_t>(ours)));
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &format);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
  EXPECT_EQ(format, GL_R8);
  ASSERT_GT(w * h, 0);
  // Its coverage read back and made the RGBA atlas ImGui's backend uploads: white, coverage in alpha.
  std::vector<uint8_t> coverage(static_cast<size_t>(w) * h);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RED, GL_UNSIGNED_BYTE, coverage.data());
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glBindTexture(GL_TEXTURE_2D, 0);
  std::vector<uint8_t> rgbaPixels(coverage.size() * 4, 255);
  for (size_t i = 0; i < coverage.size(); ++i) rgbaPixels[i * 4 + 3] = coverage[i];
  const uint8_t* rgba = rgbaPixels.data();
  GLuint reference = 0;
  glGenTextures(1, &reference);
  glBindTexture(GL_TEXTURE_2D, reference);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glBindTexture(GL_TEXTURE_2D, 0);
  io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(reference)));
  const std::vector<uint8_t> full = frame();
  io.Fonts->SetTexID(ours);
  glDeleteTextures(1, &reference);
  EXPECT_TRUE(full == alpha) << "the one-channel atlas draws the RGBA atlas's picture";
  EXPECT_EQ(io.Fonts->TexPixelsAlpha8, nullptr) << "the CPU pixels are let go once on the GPU";
  EXPECT_EQ(io.Fonts->ConfigData.Size, 0) << "and so are the font files";
}

}  // namespace
