// A material's texture id belongs to the renderer (and so the GL context) that uploaded it: a
// renderer made after that one has gone draws the texture from an upload of its own, never
// through the old id, which names nothing in its context or, reused, another texture.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/render/gl/gl_api.h"
#include "platform/render/gl/gl_renderer.h"
#include "platform/render/gl/gl_texture_owner.h"
#include "platform/render/render_list.h"
#include "support/window_test_support.h"

namespace {

constexpr int kOwnerW = 64, kOwnerH = 48;

std::shared_ptr<platform::Texture> solidOwnerTexture(uint8_t r, uint8_t g, uint8_t b) {
  auto t = std::make_shared<platform::Texture>(8, 8, platform::TextureFormat::RGBA32, true);
  for (size_t i = 0; i < t->pixels.size(); i += 4) t->pixels[i] = r, t->pixels[i + 1] = g, t->pixels[i + 2] = b;
  for (size_t i = 3; i < t->pixels.size(); i += 4) t->pixels[i] = 255;
  t->repeat = true;
  return t;
}

struct OwnerRgb {
  int r, g, b;
};

// The middle of what `r` draws of `list` (a white box filling the view's centre).
OwnerRgb middleOfOwnerDraw(platform::GlRenderer& r, const platform::RenderList& list) {
  auto target = r.createRenderTarget(kOwnerW, kOwnerH, 24);
  r.renderList(list, target.get());
  const uint8_t* p = &target->color[(static_cast<size_t>(kOwnerH / 2) * kOwnerW + kOwnerW / 2) * 3];
  return {p[0], p[1], p[2]};
}

TEST(GlTextureOwner, ALaterRendererDrawsAMaterialTextureFromItsOwnUpload) {
  std::string why;
  auto window = window_test::openHiddenWindow(kOwnerW, kOwnerH, why);
  SKIP_WITHOUT_WINDOW(window, why);
  eng::Engine engine;
  auto* cam = window_test::addCamera(engine, {0, 0, -3});
  window_test::addShape(engine, "Box", "box", {0, 0, 0}, {1, 1, 1, 1});
  platform::RenderList list = platform::gatherRenderList(engine, *cam, kOwnerW, kOwnerH);
  ASSERT_EQ(list.materials.size(), 1u);
  const auto green = solidOwnerTexture(0, 255, 0);
  list.materials[0].texture = green;
  const auto size = [](int& w, int& h) { w = kOwnerW, h = kOwnerH; };

  auto first = platform::GlRenderer::create(size, why);
  ASSERT_TRUE(first) << why;
  const OwnerRgb before = middleOfOwnerDraw(*first, list);
  ASSERT_GT(before.g, 60) << "the first renderer draws the green texture";
  ASSERT_LT(before.r, 10);
  const uint32_t firstId = green->gpuId;
  ASSERT_TRUE(first->holdsTexture(*green));
  first.reset();  // its textures go with it

  auto second = platform::GlRenderer::create(size, why);
  ASSERT_TRUE(second) << why;
  EXPECT_FALSE(second->holdsTexture(*green)) << "the old id is not the new renderer's";
  // A texture of the new renderer's own first: the driver may well hand it the freed number.
  const auto red = solidOwnerTexture(255, 0, 0);
  second->upload(*red);
  ASSERT_TRUE(second->holdsTexture(*red));
  SCOPED_TRACE(red->gpuId == firstId ? "the red texture took the old id" : "the old id names nothing now");

  const OwnerRgb after = middleOfOwnerDraw(*second, list);
  EXPECT_GT(after.g, 60) << "still the green texture, uploaded again";
  EXPECT_LT(after.r, 10) << "not the red texture that took the old id";
  EXPECT_TRUE(second->holdsTexture(*green));
  EXPECT_TRUE(glIsTexture(green->gpuId)) << "its id names a texture in this context";
  EXPECT_NE(green->gpuId, red->gpuId);

  // Owners are never shared, and a texture nobody uploaded is nobody's.
  const uint32_t a = platform::newGlTextureOwner(), b = platform::newGlTextureOwner();
  EXPECT_NE(a, 0u);
  EXPECT_NE(a, b);
  EXPECT_FALSE(platform::ownsGpuId(platform::Texture(1, 1), 0));
}

}  // namespace
