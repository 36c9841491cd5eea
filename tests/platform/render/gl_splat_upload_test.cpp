// A terrain's surface weights (and the low detail's cells) on GL: once uploaded they leave the
// CPU, a second renderer (another context) gets the very same texels remade from the map, and a
// map gone leaves the texture as it was, with a warning, instead of uploading nothing.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/log.h"
#include "platform/render/gl/gl_api.h"
#include "platform/render/gl/gl_renderer.h"
#include "platform/render/ground_material.h"
#include "support/window_test_support.h"
#include "world/terrain_map.h"

namespace {

std::shared_ptr<world::TerrainMap> stripedMap() {
  auto map = std::make_shared<world::TerrainMap>();
  map->columns = 9, map->rows = 5;
  map->heights.assign(45, 0.0f);
  for (int i = 0; i < 45; ++i) map->surfaces.push_back(static_cast<uint8_t>(i % world::kSurfaceCount));
  return map;
}

std::vector<uint8_t> texels(unsigned id, int w, int h) {
  std::vector<uint8_t> out(static_cast<size_t>(w) * h * 4);
  glBindTexture(GL_TEXTURE_2D, id);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glBindTexture(GL_TEXTURE_2D, 0);
  return out;
}

TEST(GlSplatUpload, WeightsLeaveTheCpuAndAnotherContextGetsTheSameTexels) {
  std::string why;
  auto window = window_test::openHiddenWindow(32, 32, why);
  SKIP_WITHOUT_WINDOW(window, why);
  const auto size = [](int& w, int& h) { w = h = 32; };
  auto map = stripedMap();
  const platform::SurfaceSplat expected = platform::makeSurfaceSplat(*map);
  std::shared_ptr<platform::SurfaceSplat> splat = platform::surfaceSplat(map);
  ASSERT_TRUE(splat);
  auto first = platform::GlRenderer::create(size, why);
  auto second = platform::GlRenderer::create(size, why);
  ASSERT_TRUE(first && second) << why;
  // Both weights textures and the low detail's cells.
  for (int which = 0; which < 3; ++which) {
    SCOPED_TRACE(which);
    platform::Texture& tex = which < 2 ? *splat->weights[which] : *splat->pairs;
    const std::vector<uint8_t>& made = which < 2 ? expected.weights[which]->pixels : expected.pairs->pixels;
    first->upload(tex);
    ASSERT_NE(tex.gpuId, 0u);
    EXPECT_TRUE(tex.pixels.empty()) << "the GPU holds them now";
    EXPECT_EQ(texels(tex.gpuId, 9, 5), made);
    tex.gpuId = 0;  // as another context sees it: none of its own yet
    second->upload(tex);
    ASSERT_NE(tex.gpuId, 0u);
    EXPECT_EQ(texels(tex.gpuId, 9, 5), made) << "remade from the map";
  }
  // With the map gone nothing can be remade: the texture is left as it was and said so.
  eng::setWarningsQuiet(true);
  map.reset();
  platform::Texture& tex = *splat->weights[0];
  const unsigned before = tex.gpuId;
  first->upload(tex);
  EXPECT_EQ(tex.gpuId, before);
}

}  // namespace
