// The ground in chunks: the level each distance asks for, chunk layout on maps that do and do
// not divide into whole chunks, and edges that show no crack where chunks of different levels
// meet (the higher edge's skirt reaches down to the lower one); the shared-vertex pieces the
// GPU draws are those same triangles in a fraction of the memory.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "platform/render/terrain_chunks.h"
#include "world/terrain_map.h"

namespace {

using platform::MeshVertex;
using platform::TerrainChunks;

// A bumpy map: hills and a sharp ridge, so coarser levels really differ from the finest.
std::shared_ptr<const world::TerrainMap> bumpyMap(int columns, int rows, float cell = 2.0f) {
  auto map = std::make_shared<world::TerrainMap>();
  map->columns = columns;
  map->rows = rows;
  map->cellSize = cell;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      const float ridge = (c % 5 == 2) ? 1.5f : 0.0f;
      map->heights.push_back(4.0f * std::sin(0.37f * static_cast<float>(c)) * std::cos(0.23f * static_cast<float>(r)) +
                             ridge + 0.3f * static_cast<float>((r * 7 + c * 3) % 4));
      map->surfaces.push_back(static_cast<uint8_t>((c / 20) % 2));
    }
  return map;
}

TEST(TerrainChunks, EachDistanceGetsItsLevel) {
  struct Case {
    float distance;
    int level;
  };
  const Case cases[] = {{0.0f, 0},   {40.0f, 0},   {95.9f, 0},    {96.0f, 1},
                        {223.0f, 1}, {224.0f, 2},  {479.0f, 2},   {480.0f, 3},
                        {5000.0f, 3}, {std::numeric_limits<float>::infinity(), 3},
                        {std::numeric_limits<float>::quiet_NaN(), 3}};
  for (const Case& c : cases) EXPECT_EQ(platform::terrainLod(c.distance), c.level) << "at " << c.distance << " m";
  for (float d = 0.0f; d < 1000.0f; d += 7.0f)
    EXPECT_LE(platform::terrainLod(d), platform::terrainLod(d + 7.0f)) << "never finer farther away";
}

TEST(TerrainChunks, AShorterReachBringsEachLevelNearerAndABadOneIsIgnored) {
  struct Case {
    float distance, reach;
    int level;
  };
  const float low = platform::kLowDetailGroundReach;
  const Case cases[] = {{47.9f, low, 0},  {48.0f, low, 1},  {111.9f, low, 1}, {112.0f, low, 2},
                        {239.9f, low, 2}, {240.0f, low, 3}, {95.9f, 1.0f, 0}, {191.9f, 2.0f, 0},
                        {96.0f, 0.0f, 1}, {95.9f, -1.0f, 0}, {96.0f, std::numeric_limits<float>::quiet_NaN(), 1},
                        {95.9f, std::numeric_limits<float>::infinity(), 0}};
  for (const Case& c : cases)
    EXPECT_EQ(platform::terrainLod(c.distance, c.reach), c.level) << "at " << c.distance << " m, reach " << c.reach;
  for (float d = 0.0f; d < 1000.0f; d += 7.0f)
    EXPECT_GE(platform::terrainLod(d, low), platform::terrainLod(d)) << "never finer than the full reach at " << d;
}

// A view's share of the level distances: by how many pixels a metre spans in it against the
// reference view (720 pixels tall, 60 degrees), held within the floor and 1.
TEST(TerrainChunks, AViewsReachFollowsItsPixelsPerMetre) {
  const auto focal = [](float degrees) { return 1.0f / std::tan(0.5f * degrees * 3.14159265f / 180.0f); };
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  struct Case {
    int pixels;
    float focal, reach;
  };
  const Case cases[] = {{720, focal(60), 1.0f},  {1440, focal(60), 1.0f},  {540, focal(60), 0.75f},
                        {360, focal(60), 0.5f},  {180, focal(60), platform::kMinGroundViewReach},
                        {360, focal(30), 1.0f},  {400, focal(50), 400.0f / 720.0f * focal(50) / focal(60)},
                        {0, focal(60), 1.0f},    {-5, focal(60), 1.0f}, {360, nan, 1.0f}, {360, inf, 1.0f},
                        {360, -1.0f, 1.0f}};
  for (const Case& c : cases)
    EXPECT_NEAR(platform::groundViewReach(c.pixels, c.focal), c.reach, 1e-4f) << c.pixels << " px, focal " << c.focal;
  // The look it keeps: a half-size view takes level 1 where the cell is as small on its screen
  // as at the full view's first change.
  const float half = platform::groundViewReach(360, focal(60));
  EXPECT_EQ(platform::terrainLod(47.9f, half), 0);
  EXPECT_EQ(platform::terrainLod(48.0f, half), 1);
}

TEST(TerrainChunks, ChunksTileTheMapAndCoarserLevelsCostLess) {
  struct Case {
    const char* name;
    int columns, rows;
    size_t chunks;
  };
  // 2 m cells: n cells a chunk.
  const int n = static_cast<int>(platform::kChunkMetres / 2.0f);
  for (const Case& c : {Case{"whole chunks", 3 * n + 1, 2 * n + 1, 3 * 2}, Case{"a short last chunk", 2 * n + 17, n + 8, 3 * 2},
                        Case{"smaller than one chunk", 9, 5, 1}}) {
    SCOPED_TRACE(c.name);
    const auto map = bumpyMap(c.columns, c.rows);
    const auto chunks = platform::chunkTerrainMap(map);
    ASSERT_EQ(chunks->chunks.size(), c.chunks);
    int cells = 0;
    for (const auto& chunk : chunks->chunks) cells += chunk.columns * chunk.rows;
    EXPECT_EQ(cells, (c.columns - 1) * (c.rows - 1)) << "every cell in exactly one chunk";
    for (int i = 0; i < static_cast<int>(chunks->chunks.size()); ++i) {
      size_t before = std::numeric_limits<size_t>::max();
      for (int level = 0; level < platform::kTerrainLods; ++level) {
        const auto v = platform::terrainPieceVertices(*chunks, platform::terrainPiece(*chunks, i, level));
        ASSERT_FALSE(v.empty());
        EXPECT_LE(v.size(), before) << "chunk " << i << " level " << level;
        before = v.size();
        for (const MeshVertex& p : v) {
          EXPECT_GT(p.normal.y, 0.0f) << "ground and skirts light as ground facing up";
          const auto& b = chunks->chunks[static_cast<size_t>(i)].bounds;
          EXPECT_TRUE(p.position.x >= b.min.x && p.position.x <= b.max.x && p.position.y >= b.min.y - 1e-4f &&
                      p.position.y <= b.max.y + 1e-4f && p.position.z >= b.min.z && p.position.z <= b.max.z)
              << "inside the chunk's bounds, which culling trusts";
        }
      }
    }
  }
}

// The shared edge x = edge of two chunks as triangles give it: the ground's height along the
// edge and how low the chunk's skirt reaches there; nullopt where it has none.
struct EdgeProfile {
  std::optional<float> top, bottom;
};

EdgeProfile profileAt(const std::vector<MeshVertex>& v, float edge, float z) {
  EdgeProfile out;
  auto onEdge = [&](const glm::vec3& p) { return std::abs(p.x - edge) < 1e-4f; };
  for (size_t t = 0; t + 2 < v.size(); t += 3) {
    const glm::vec3 tri[3] = {v[t].position, v[t + 1].position, v[t + 2].position};
    const bool skirt = onEdge(tri[0]) && onEdge(tri[1]) && onEdge(tri[2]);
    for (int e = 0; e < 3; ++e) {
      const glm::vec3 a = tri[e], b = tri[(e + 1) % 3];
      if (!onEdge(a) || !onEdge(b) || std::abs(a.z - b.z) < 1e-6f) continue;
      if (z < std::min(a.z, b.z) - 1e-4f || z > std::max(a.z, b.z) + 1e-4f) continue;
      const float y = a.y + (b.y - a.y) * (z - a.z) / (b.z - a.z);
      if (skirt) {
        out.bottom = out.bottom ? std::min(*out.bottom, y) : y;
      } else {
        out.top = out.top ? std::max(*out.top, y) : y;
      }
    }
  }
  return out;
}

TEST(TerrainChunks, ChunksOfDifferentLevelsMeetWithoutACrack) {
  const int n = static_cast<int>(platform::kChunkMetres / 2.0f);  // cells a chunk
  const auto map = bumpyMap(3 * n + 1, n / 2 + 1);  // three chunks in a row along x
  const auto chunks = platform::chunkTerrainMap(map);
  ASSERT_EQ(chunks->chunks.size(), 3u);
  const float edge = static_cast<float>(n) * map->cellSize;  // between chunk 0 and chunk 1
  float widestGap = 0.0f;
  for (int a = 0; a < platform::kTerrainLods; ++a)
    for (int b = 0; b < platform::kTerrainLods; ++b) {
      SCOPED_TRACE("left level " + std::to_string(a) + ", right level " + std::to_string(b));
      const auto left = platform::terrainPieceVertices(*chunks, platform::terrainPiece(*chunks, 0, a));
      const auto right = platform::terrainPieceVertices(*chunks, platform::terrainPiece(*chunks, 1, b));
      for (float z = 0.0f; z <= map->depth(); z += 0.25f * map->cellSize) {
        const EdgeProfile l = profileAt(left, edge, z), r = profileAt(right, edge, z);
        ASSERT_TRUE(l.top && r.top && l.bottom && r.bottom) << "both sides have ground and a skirt at z " << z;
        const float low = std::min(*l.top, *r.top);
        const float reach = *l.top >= *r.top ? *l.bottom : *r.bottom;  // the higher side's skirt
        EXPECT_LE(reach, low + 1e-4f) << "a gap shows at z " << z;
        widestGap = std::max(widestGap, std::abs(*l.top - *r.top));
      }
    }
  EXPECT_GT(widestGap, 0.5f) << "the levels do differ along the edge, so the skirts matter";
  // The map's own outer edge (x = 0) has no skirt hanging into view from outside.
  const auto first = platform::terrainPieceVertices(*chunks, platform::terrainPiece(*chunks, 0, 2));
  EXPECT_FALSE(profileAt(first, 0.0f, 10.0f).bottom);
  EXPECT_TRUE(profileAt(first, 0.0f, 10.0f).top);
}

// Every piece of maps that do and do not divide into whole chunks (skirts on inner edges, a
// short last chunk), and of one flat map (equal heights must not merge distinct points).
TEST(TerrainChunks, SharedVertexPiecesAreTheSameTrianglesInLessMemory) {
  auto flat = std::make_shared<world::TerrainMap>();
  flat->columns = 70, flat->rows = 40, flat->cellSize = 2.0f;
  flat->heights.assign(70 * 40, 3.0f);
  flat->surfaces.assign(70 * 40, 0);
  for (const auto& map : {bumpyMap(200, 150), bumpyMap(33, 33), std::shared_ptr<const world::TerrainMap>(flat)}) {
    const auto chunks = platform::chunkTerrainMap(map);
    ASSERT_GT(platform::terrainPieceCount(*chunks), 0);
    for (int piece = 0; piece < platform::terrainPieceCount(*chunks); ++piece) {
      SCOPED_TRACE("piece " + std::to_string(piece) + " of a " + std::to_string(map->columns) + "-column map");
      const std::vector<MeshVertex> triangles = platform::terrainPieceVertices(*chunks, piece);
      const platform::IndexedGround shared = platform::terrainPieceIndexed(*chunks, piece);
      ASSERT_EQ(shared.indices.size(), triangles.size());
      for (size_t i = 0; i < triangles.size(); ++i) {
        ASSERT_LT(shared.indices[i], shared.vertices.size());
        ASSERT_EQ(shared.vertices[shared.indices[i]].position, triangles[i].position) << "vertex " << i;
      }
      for (const platform::PackedVertex& v : shared.vertices)
        EXPECT_GT(platform::unpackNormal(v.normal).y, 0.0f) << "normals lean up, as the faces'";
      const size_t bytes = shared.vertices.size() * sizeof(platform::PackedVertex) + shared.indices.size() * 4;
      const size_t packed = triangles.size() * sizeof(platform::PackedVertex);
      EXPECT_LT(bytes, packed) << "never more than the packed triangles";
      if (triangles.size() >= 600) {
        EXPECT_LT(bytes, packed / 2) << "and at most half of a piece of some size";
      }
    }
  }
  EXPECT_TRUE(platform::terrainPieceIndexed(*platform::chunkTerrainMap(bumpyMap(33, 33)), -1).indices.empty());
}

TEST(TerrainChunks, PiecesOutOfRangeAreEmpty) {
  const auto chunks = platform::chunkTerrainMap(bumpyMap(33, 33));
  EXPECT_EQ(platform::terrainPieceCount(*chunks), platform::kTerrainLods);
  EXPECT_TRUE(platform::terrainPieceVertices(*chunks, -1).empty());
  EXPECT_TRUE(platform::terrainPieceVertices(*chunks, platform::kTerrainLods).empty());
  EXPECT_TRUE(platform::chunkTerrainMap(nullptr)->chunks.empty());
}

// The far ground's program takes coarse pieces beyond the sun's map only, never a road's or a
// grid's single piece, nor a piece out of range.
TEST(TerrainChunks, OnlyCoarsePiecesBeyondTheShadowTakeTheFarGround) {
  const auto chunks = platform::chunkTerrainMap(bumpyMap(129, 129));
  ASSERT_EQ(chunks->levels, platform::kTerrainLods);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    int chunk, level;
    float depth, shadowReach;
    bool far;
  } cases[] = {
      {0, 0, 500.0f, 0.0f, false},  // the finest levels keep the ground's own program at any distance
      {0, 1, 500.0f, 0.0f, false},
      {0, 2, 200.0f, 0.0f, true},
      {1, 3, 600.0f, 0.0f, true},
      {0, 2, 60.0f, 70.0f, false},  // still partly inside the sun's map
      {0, 2, 70.0f, 70.0f, true},
      {0, 3, 10.0f, -5.0f, true},   // a negative reach is none
      {0, 2, nan, 0.0f, false},     // a distance not known is near
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("chunk " + std::to_string(c.chunk) + " level " + std::to_string(c.level) + " at " +
                 std::to_string(c.depth) + " m, shadow " + std::to_string(c.shadowReach) + " m");
    const int piece = platform::terrainPiece(*chunks, c.chunk, c.level);
    EXPECT_EQ(platform::farGroundPiece(*chunks, piece, c.depth, c.shadowReach), c.far);
  }
  EXPECT_FALSE(platform::farGroundPiece(*chunks, -1, 500.0f, 0.0f));
  TerrainChunks grid;
  grid.whole.resize(3);
  grid.chunks.resize(1);
  EXPECT_FALSE(platform::farGroundPiece(grid, 0, 500.0f, 0.0f)) << "a grid's one piece";
}

}  // namespace
