// The procedural materials: tiling without a seam, unit normals at every mip level, chains that
// halve to 1x1, the same pictures on every run, and detail that stays subtle.
#include <gtest/gtest.h>

#include <cmath>

#include "art/image.h"
#include "art/material_textures.h"

namespace {

using art::Image;
using art::MaterialKind;

// Mean colour difference of neighbouring pixels across the wrap (last column to the first,
// last row to the first) and inside the picture. A seam makes the first far larger.
struct Continuity {
  double acrossWrap = 0, inside = 0;
};

Continuity continuity(const Image& im) {
  auto diff = [&](int x0, int y0, int x1, int y1) {
    double d = 0;
    for (int c = 0; c < 3; ++c) d += std::abs(int(im.at(x0, y0)[c]) - int(im.at(x1, y1)[c]));
    return d / 3.0;
  };
  Continuity out;
  const int w = im.width, h = im.height;
  for (int y = 0; y < h; ++y) out.acrossWrap += diff(w - 1, y, 0, y);
  for (int x = 0; x < w; ++x) out.acrossWrap += diff(x, h - 1, x, 0);
  out.acrossWrap /= w + h;
  size_t n = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x + 1 < w; ++x, ++n) out.inside += diff(x, y, x + 1, y);
  for (int y = 0; y + 1 < h; ++y)
    for (int x = 0; x < w; ++x, ++n) out.inside += diff(x, y, x, y + 1);
  out.inside /= static_cast<double>(n);
  return out;
}

bool tiles(const Image& im) {
  const Continuity c = continuity(im);
  return c.acrossWrap <= 1.6 * c.inside + 1.0;
}

double luminanceSpread(const Image& im, double& mean) {
  double sum = 0, sq = 0;
  const size_t n = static_cast<size_t>(im.width) * im.height;
  for (size_t i = 0; i < n; ++i) {
    const uint8_t* p = &im.pixels[i * 4];
    const double l = 0.2126 * p[0] + 0.7152 * p[1] + 0.0722 * p[2];
    sum += l, sq += l * l;
  }
  mean = sum / n;
  return std::sqrt(std::max(0.0, sq / n - mean * mean));
}

class EveryMaterial : public testing::TestWithParam<int> {
 protected:
  MaterialKind kind() const { return static_cast<MaterialKind>(GetParam()); }
};

TEST_P(EveryMaterial, TilesHasUnitNormalsAndAFullMipChain) {
  const int side = art::materialSize(kind());
  const art::MaterialImages m = art::generateMaterial(kind(), side);
  SCOPED_TRACE(art::materialName(kind()));
  ASSERT_FALSE(m.colour.empty());
  ASSERT_EQ(m.colour[0].width, side);
  EXPECT_TRUE(tiles(m.colour[0])) << "colour across the wrap " << continuity(m.colour[0]).acrossWrap << " vs inside "
                                  << continuity(m.colour[0]).inside;
  EXPECT_TRUE(tiles(m.normal[0])) << "normals across the wrap " << continuity(m.normal[0]).acrossWrap << " vs inside "
                                  << continuity(m.normal[0]).inside;

  for (const auto* chain : {&m.colour, &m.normal}) {
    ASSERT_EQ(chain->size(), static_cast<size_t>(std::log2(side)) + 1);
    for (size_t i = 1; i < chain->size(); ++i) {
      EXPECT_EQ((*chain)[i].width, std::max(1, (*chain)[i - 1].width / 2));
      EXPECT_EQ((*chain)[i].height, std::max(1, (*chain)[i - 1].height / 2));
    }
    EXPECT_EQ(chain->back().width, 1);
    EXPECT_EQ(chain->back().height, 1);
  }
  // Every stored normal decodes to unit length within 8-bit rounding, at every level.
  for (const Image& level : m.normal) {
    double worst = 0;
    for (size_t i = 0; i < level.pixels.size(); i += 4) {
      const double x = level.pixels[i] / 127.5 - 1, y = level.pixels[i + 1] / 127.5 - 1, z = level.pixels[i + 2] / 127.5 - 1;
      worst = std::max(worst, std::abs(std::sqrt(x * x + y * y + z * z) - 1.0));
      ASSERT_GT(z, 0.0) << "a normal facing into the surface at level " << level.width;
    }
    EXPECT_LT(worst, 0.015) << "level " << level.width;
  }
  // Detail is grain, not pattern: brightness varies only a little.
  double mean = 0;
  const double spread = luminanceSpread(m.colour[0], mean);
  EXPECT_LT(spread, 0.12 * 255) << "mean " << mean;
  EXPECT_GT(spread, 0.004 * 255) << "no detail at all";
}

TEST_P(EveryMaterial, IsTheSameOnEveryRun) {
  const int side = 32;
  Image c1, n1, c2, n2;
  art::generateMaterialBase(kind(), side, c1, n1);
  art::generateMaterialBase(kind(), side, c2, n2);
  EXPECT_EQ(c1, c2);
  EXPECT_EQ(n1, n2);
}

INSTANTIATE_TEST_SUITE_P(Materials, EveryMaterial, testing::Range(0, art::kMaterialKindCount),
                         [](const testing::TestParamInfo<int>& i) {
                           std::string name = art::materialName(static_cast<MaterialKind>(i.param));
                           for (char& c : name)
                             if (c == ' ') c = '_';
                           return name;
                         });

TEST(MaterialTextures, KindsDifferAndGroundKeepsItsColour) {
  // The ground's flat colours (no textures) by surface: the textured ground averages close to them.
  const float flat[art::kGroundMaterialCount][3] = {{0.55f, 0.45f, 0.33f}, {0.34f, 0.52f, 0.26f}, {0.33f, 0.25f, 0.17f},
                                                    {0.85f, 0.75f, 0.5f},  {0.5f, 0.48f, 0.46f},  {0.25f, 0.45f, 0.65f},
                                                    {0.82f, 0.85f, 0.89f}};
  for (int k = 0; k < art::kGroundMaterialCount; ++k) {
    const art::MaterialImages m = art::generateMaterial(static_cast<MaterialKind>(k), 64);
    const uint8_t* average = m.colour.back().pixels.data();
    for (int c = 0; c < 3; ++c)
      EXPECT_NEAR(average[c] / 255.0, flat[k][c], 0.09) << art::materialName(static_cast<MaterialKind>(k)) << " channel " << c;
  }
  Image grass, grassN, mud, mudN;
  art::generateMaterialBase(MaterialKind::Grass, 32, grass, grassN);
  art::generateMaterialBase(MaterialKind::Mud, 32, mud, mudN);
  EXPECT_NE(grass, mud);
}

TEST(Images, MipChainsHalveToOnePixelAndNormalsStayUnit) {
  struct Case {
    int w, h;
    size_t levels;
  };
  for (const Case c : {Case{8, 8, 4}, Case{8, 2, 4}, Case{1, 1, 1}, Case{5, 3, 3}}) {
    Image base(c.w, c.h, 4);
    for (size_t i = 0; i < base.pixels.size(); ++i) base.pixels[i] = static_cast<uint8_t>(i * 37);
    const auto chain = art::buildMipChain(base, art::MipKind::Colour);
    ASSERT_EQ(chain.size(), c.levels) << c.w << "x" << c.h;
    EXPECT_EQ(chain.back().width, 1);
    EXPECT_EQ(chain.back().height, 1);
  }
  EXPECT_TRUE(art::buildMipChain(Image(), art::MipKind::Colour).empty());

  // Two opposite slopes average to a flat normal, not to a short vector.
  Image slopes(2, 2, 4);
  const uint8_t left[4] = {38, 128, 218, 255}, right[4] = {218, 128, 218, 255};
  for (int y = 0; y < 2; ++y) {
    std::copy_n(left, 4, slopes.at(0, y));
    std::copy_n(right, 4, slopes.at(1, y));
  }
  const auto chain = art::buildMipChain(slopes, art::MipKind::Normal);
  float x, y, z;
  art::decodeNormal(chain.back().pixels.data(), x, y, z);
  EXPECT_NEAR(x, 0.0f, 0.01f);
  EXPECT_NEAR(chain.back().pixels[2], 255, 1) << "straight up, full length";
}

TEST(Images, TheSeamCheckCatchesASeam) {
  // A ramp across the picture jumps from its brightest to its darkest at the wrap.
  Image ramp(64, 64, 4);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) std::fill_n(ramp.at(x, y), 3, static_cast<uint8_t>(x * 4));
  EXPECT_FALSE(tiles(ramp));
}

}  // namespace
