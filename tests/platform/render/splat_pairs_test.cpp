// The splat read a cell at a time (SurfaceSplat::pairs, for the low detail shader): each cell
// names its two commonest corner surfaces and which corners hold them, and weighing those
// corners bilinearly, as the shader does, gives the very weights the filtered splat gives
// wherever a cell has at most two surfaces.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include "platform/render/ground_material.h"
#include "world/terrain_map.h"

namespace {

// A map `columns` x `rows` of the given surfaces, row by row.
world::TerrainMap mapOf(int columns, int rows, std::vector<uint8_t> surfaces) {
  world::TerrainMap map;
  map.columns = columns, map.rows = rows;
  map.heights.assign(static_cast<size_t>(columns) * rows, 0.0f);
  map.surfaces = std::move(surfaces);
  return map;
}

std::array<uint8_t, 4> pairAt(const platform::SurfaceSplat& s, int c, int r) {
  const uint8_t* p = &s.pairs->pixels[(static_cast<size_t>(r) * s.pairs->width + c) * 4];
  return {p[0], p[1], p[2], p[3]};
}

TEST(SplatPairs, EachCellNamesItsTwoCommonestSurfacesAndTheirCorners) {
  struct Case {
    const char* what;
    std::vector<uint8_t> corners;  // (0, 0), (1, 0), (0, 1), (1, 1) of a 2 x 2 map
    std::array<uint8_t, 4> cell;   // first, second, first's corners, second's corners
  };
  const Case cases[] = {
      {"one surface", {3, 3, 3, 3}, {3, 3, 15, 0}},
      {"three and one", {1, 1, 5, 1}, {1, 5, 11, 4}},
      {"two and two, the lower surface first", {4, 2, 4, 2}, {2, 4, 10, 5}},
      {"a pair and two singles: the lower single second", {6, 0, 0, 5}, {0, 5, 6, 8}},
      {"four different: the two lowest", {6, 4, 2, 3}, {2, 3, 4, 8}},
      {"a surface the game lacks reads as the first", {9, 1, 1, 1}, {1, 0, 14, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const platform::SurfaceSplat s = platform::makeSurfaceSplat(mapOf(2, 2, c.corners));
    ASSERT_TRUE(s.pairs);
    ASSERT_EQ(s.pairs->width, 2);
    ASSERT_EQ(s.pairs->height, 2);
    EXPECT_EQ(pairAt(s, 0, 0), c.cell);
  }
}

TEST(SplatPairs, TheLastRowAndColumnRepeatTheMapsEdge) {
  // 3 x 2: surfaces 0 1 2 / 3 4 5. Past the edge a cell's corners are the edge's own points.
  const platform::SurfaceSplat s = platform::makeSurfaceSplat(mapOf(3, 2, {0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(pairAt(s, 2, 0), (std::array<uint8_t, 4>{2, 5, 3, 12})) << "the last column: its own two points";
  EXPECT_EQ(pairAt(s, 0, 1), (std::array<uint8_t, 4>{3, 4, 5, 10})) << "the last row";
  EXPECT_EQ(pairAt(s, 2, 1), (std::array<uint8_t, 4>{5, 5, 15, 0})) << "the corner: one point";
}

TEST(SplatPairs, WeighingTheCornersGivesTheFilteredWeightsWhereACellHasTwoSurfaces) {
  // Bands and a diagonal edge, seven surfaces in all: cells of one or two surfaces only.
  const int n = 12;
  std::vector<uint8_t> surfaces;
  for (int r = 0; r < n; ++r)
    for (int c = 0; c < n; ++c) surfaces.push_back(static_cast<uint8_t>(c + r < n ? (c / 2) % 7 : 6));
  const world::TerrainMap map = mapOf(n, n, surfaces);
  const platform::SurfaceSplat s = platform::makeSurfaceSplat(map);
  const auto weight = [&](int surface, int c, int r) {
    return s.weights[surface / 4]->pixels[(static_cast<size_t>(r) * n + c) * 4 + surface % 4] / 255.0f;
  };
  int checked = 0;
  for (int r = 0; r + 1 < n; ++r)
    for (int c = 0; c + 1 < n; ++c) {
      const std::array<uint8_t, 4> cell = pairAt(s, c, r);
      bool two = true;
      for (int k = 0; k < 4; ++k) {
        const uint8_t at = map.surfaces[static_cast<size_t>(r + k / 2) * n + c + k % 2];
        two = two && (at == cell[0] || at == cell[1]);
      }
      if (!two) continue;
      for (const float fx : {0.0f, 0.3f, 0.75f})
        for (const float fz : {0.1f, 0.5f, 1.0f}) {
          // The shader's weighing of a corner mask at (fx, fz) within the cell.
          const auto share = [&](uint8_t mask) {
            const float corner[4] = {(1 - fx) * (1 - fz), fx * (1 - fz), (1 - fx) * fz, fx * fz};
            float w = 0;
            for (int k = 0; k < 4; ++k) w += (mask >> k & 1) ? corner[k] : 0.0f;
            return w;
          };
          const auto filtered = [&](int surface) {
            return (1 - fz) * ((1 - fx) * weight(surface, c, r) + fx * weight(surface, c + 1, r)) +
                   fz * ((1 - fx) * weight(surface, c, r + 1) + fx * weight(surface, c + 1, r + 1));
          };
          EXPECT_NEAR(share(cell[2]), filtered(cell[0]), 1e-5f) << "cell " << c << ", " << r;
          if (cell[1] != cell[0]) {
            EXPECT_NEAR(share(cell[3]), filtered(cell[1]), 1e-5f) << "cell " << c << ", " << r;
          }
          ++checked;
        }
    }
  EXPECT_GT(checked, 500);
}

TEST(SplatPairs, AUniformSplatIsItsSurfaceInEveryCornerAndAMapsTexturesAreMadeOnUpload) {
  for (int surface = 0; surface < world::kSurfaceCount; ++surface) {
    const std::shared_ptr<platform::SurfaceSplat> s = platform::uniformSurfaceSplat(surface);
    ASSERT_TRUE(s && s->pairs);
    const uint8_t id = static_cast<uint8_t>(surface);
    EXPECT_EQ(s->pairs->pixels, (std::vector<uint8_t>{id, id, 15, 0}));
  }
  auto map = std::make_shared<world::TerrainMap>(mapOf(3, 3, {0, 1, 2, 3, 4, 5, 6, 0, 1}));
  const std::shared_ptr<platform::SurfaceSplat> kept = platform::surfaceSplat(map);
  ASSERT_TRUE(kept && kept->pairs && kept->pairs->refill);
  for (const auto* t : {kept->weights[0].get(), kept->weights[1].get(), kept->pairs.get()}) {
    EXPECT_TRUE(t->pixels.empty()) << "nothing is made before a program needs it";
    EXPECT_EQ(t->width, 3);
    EXPECT_EQ(t->height, 3);
  }
  kept->pairs->refill(*kept->pairs);
  EXPECT_EQ(kept->pairs->pixels, platform::makeSurfaceSplat(*map).pairs->pixels) << "made from the map on upload";
}

}  // namespace
