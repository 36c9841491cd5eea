// The ground's packed vertices: normals survive the 2_10_10_10 packing within a step, odd
// inputs pack to something sane, and a packed ground piece is the same surface as its
// MeshVertex list (every triangle's corners in place, normals within a step, still up).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/render/packed_vertex.h"
#include "platform/render/terrain_chunks.h"
#include "world/terrain_map.h"

namespace {

constexpr float kPackedStep = 1.0f / 511.0f;

TEST(PackedVertex, NormalsRoundTripWithinAStep) {
  const glm::vec3 cases[] = {{0, 1, 0},          {0, -1, 0},          {1, 0, 0},      {-1, 0, 0},
                             {0, 0, 1},          {0, 0, -1},          {0.6f, 0.8f, 0}, {-0.48f, 0.6f, -0.64f},
                             {0.001f, 0.999f, -0.002f}, {-0.57735f, -0.57735f, 0.57735f}};
  for (const glm::vec3& n : cases) {
    SCOPED_TRACE(testing::Message() << n.x << "," << n.y << "," << n.z);
    const glm::vec3 back = platform::unpackNormal(platform::packNormal(n));
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(back[i], n[i], 0.5f * kPackedStep + 1e-6f);
    // Exact unit axes come back exact, so flat ground stays exactly flat.
    for (int i = 0; i < 3; ++i)
      if (n[i] == 1.0f || n[i] == -1.0f || n[i] == 0.0f) {
        EXPECT_EQ(back[i], n[i]);
      }
  }
  // The two spare bits stay clear; each component keeps to its own ten.
  EXPECT_EQ(platform::packNormal({-1, -1, -1}) >> 30, 0u);
  EXPECT_EQ(platform::packNormal({0, 1, 0}), 511u << 10);
}

TEST(PackedVertex, OutOfRangeAndNonFiniteComponentsPackSafely) {
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    glm::vec3 in, out;
  };
  const Case cases[] = {{{3, -7, 0.5f}, {1, -1, 256.0f / 511.0f}},
                        {{nan, inf, -inf}, {0, 0, 0}}};
  for (const Case& c : cases) {
    const glm::vec3 back = platform::unpackNormal(platform::packNormal(c.in));
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(back[i], c.out[i], 1e-6f) << i;
  }
  // -512, which no packing makes, still reads as -1 (as the GPU clamps it).
  EXPECT_EQ(platform::unpackNormal(0x200u).x, -1.0f);
}

TEST(PackedVertex, APackedGroundPieceIsTheSameSurface) {
  auto map = std::make_shared<world::TerrainMap>();
  map->columns = 90;
  map->rows = 70;
  map->cellSize = 2.0f;
  for (int r = 0; r < map->rows; ++r)
    for (int c = 0; c < map->columns; ++c) {
      map->heights.push_back(6.0f * std::sin(0.41f * static_cast<float>(c)) * std::cos(0.29f * static_cast<float>(r)) +
                             ((c % 7 == 3) ? 2.5f : 0.0f));
      map->surfaces.push_back(0);
    }
  const auto chunks = platform::chunkTerrainMap(map);
  ASSERT_GT(platform::terrainPieceCount(*chunks), 1);
  for (int p = 0; p < platform::terrainPieceCount(*chunks); ++p) {
    SCOPED_TRACE(p);
    const std::vector<platform::MeshVertex> plain = platform::terrainPieceVertices(*chunks, p);
    const std::vector<platform::PackedVertex> packed = platform::packVertices(plain);
    ASSERT_EQ(packed.size(), plain.size());
    ASSERT_FALSE(packed.empty());
    for (size_t i = 0; i < plain.size(); ++i) {
      ASSERT_EQ(packed[i].position, plain[i].position) << i;
      const glm::vec3 n = platform::unpackNormal(packed[i].normal);
      ASSERT_GE(n.y, 0.0f) << i;
      // Lit the same: the direction differs by well under a degree.
      ASSERT_GT(glm::dot(glm::normalize(n), plain[i].normal), 0.99995f) << i;
    }
  }
}

}  // namespace

namespace {

// A road's or a hand-written grid's triangle list shared by position: two squares meeting on
// an edge (one corner written as -0) keep their six triangles over six distinct corners,
// the normals of a shared corner averaged.
TEST(PackedVertex, SharingByPositionKeepsEveryTriangle) {
  using platform::MeshVertex;
  const glm::vec3 up(0, 1, 0), tilted = glm::normalize(glm::vec3(1, 1, 0));
  const std::vector<MeshVertex> triangles = {
      {{0, 0, 0}, up},     {{0, 0, 1}, up},  {{1, 0, 1}, up},     {{-0.0f, 0, 0}, up}, {{1, 0, 1}, up},
      {{1, 0, 0}, up},     {{1, 0, 0}, tilted}, {{1, 0, 1}, tilted}, {{2, 1, 1}, tilted}};
  const platform::IndexedGround shared = platform::indexGround(triangles);
  ASSERT_EQ(shared.indices.size(), triangles.size());
  EXPECT_EQ(shared.vertices.size(), 5u) << "(0,0,0) and (-0,0,0) are one corner";
  for (size_t i = 0; i < triangles.size(); ++i)
    EXPECT_EQ(shared.vertices.at(shared.indices[i]).position, triangles[i].position) << "corner " << i;
  const glm::vec3 corner = platform::unpackNormal(shared.vertices.at(shared.indices[5]).normal);
  EXPECT_NEAR(glm::length(corner), 1.0f, 0.01f);
  EXPECT_GT(corner.x, 0.1f) << "the shared corner leans between its faces";
  EXPECT_TRUE(platform::indexGround({}).vertices.empty());
}

}  // namespace
