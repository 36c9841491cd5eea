// Terrain colliders become upward-facing triangles; invalid ones become nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/object.h"
#include "platform/physics/terrain_collider.h"
#include "platform/render/terrain_shapes.h"
#include "support/terrain_file_writer.h"

namespace {

// Checks how terrain colliders become triangles, when their signature changes, and how they are
// gathered and cut into chunks. Each test builds its own engine and attaches colliders to objects
// in it, so no scene state passes from one test to the next. The table test sets a collider's
// fields directly and counts the triangles. The file test writes a small grid to disk, names it in
// a collider, and compares the per-surface, whole and chunked results with each other.
struct TerrainCase {
  const char* name;
  std::vector<glm::vec3> points;
  float width;
  std::vector<float> heights;
  int columns;
  // Counted as two triangles for each road segment or grid cell: three road points make 2
  // segments, so 4, and the 2 x 4 grid has 1 x 3 cells, so 6.
  size_t triangles;  // 0: not drawn
};

TEST(TerrainShapes, TrianglesForEachForm) {
  const TerrainCase cases[] = {
      {"straight road of two segments", {{0, 0, 0}, {0, 0, 5}, {0, 1, 10}}, 4, {}, 0, 4},
      {"3 x 3 grid", {}, 0, {0, 0, 0, 0, 1, 0, 0, 0, 0}, 3, 8},
      {"2 x 4 grid", {}, 0, {0, 1, 2, 3, 0, 1, 2, 3}, 4, 6},
      {"one road point", {{0, 0, 0}}, 4, {}, 0, 0},
      {"grid with a broken row", {}, 0, {0, 0, 0, 0, 0}, 3, 0},
      {"both forms at once", {{0, 0, 0}, {0, 0, 5}}, 4, {0, 0, 0, 0}, 2, 0},
      {"nothing given", {}, 4, {}, 0, 0},
  };
  // The table holds invalid shapes on purpose, so warnings stay quiet until the loop ends. The
  // checks inside are EXPECTs, which do not return early, so the reset below is reached after a
  // failed case too.
  eng::setWarningsQuiet(true);
  for (const TerrainCase& c : cases) {
    SCOPED_TRACE(c.name);
    eng::Engine e;
    auto* t = e.createObject("Ground")->addComponent<platform::TerrainCollider>();
    t->points = c.points;
    t->width = c.width;
    t->heights = c.heights;
    t->columns = c.columns;
    const auto tris = platform::terrainTriangles(*t);
    // The list holds three vertices a triangle. A case with 0 must give an empty list, and the
    // normal check below then has nothing to visit.
    EXPECT_EQ(tris.size(), c.triangles * 3);
    for (const auto& v : tris) EXPECT_GT(v.normal.y, 0.0f) << "ground faces up";
  }
  eng::setWarningsQuiet(false);
}

TEST(TerrainShapes, SignatureFollowsTheFieldsAndCollectionTheActiveOnes) {
  eng::Engine e;
  auto* a = e.createObject("A")->addComponent<platform::TerrainCollider>();
  a->points = {{0, 0, 0}, {0, 0, 5}};
  const uint64_t before = platform::terrainSignature(*a);
  a->points[1].y = 0.5f;
  EXPECT_NE(platform::terrainSignature(*a), before);
  // Putting the old value back must bring the old signature back, so it depends on what the fields
  // hold and not on how often they were changed.
  a->points[1].y = 0.0f;
  EXPECT_EQ(platform::terrainSignature(*a), before);
  a->width = 9;
  EXPECT_NE(platform::terrainSignature(*a), before);

  // The last argument creates the object inactive, so only A may appear in the collected list.
  eng::GameObject* hidden = e.createObject("B", nullptr, false);
  hidden->addComponent<platform::TerrainCollider>();
  const auto list = platform::collectTerrains(e);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].component, a->handle());
}

// A level's terrain file: one instance a ground, its full-detail triangles split by surface
// covering the whole grid, and its one chunk coloured by its commonest surface.
TEST(TerrainShapes, ATerrainFileSplitsBySurfaceAndItsChunkTakesTheCommonestColour) {
  const auto file = std::filesystem::temp_directory_path() / ("shapes-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + ".terrain");
  // Cells by their first corner: (0,0) track, (0,1) mud, (1,0) and (1,1) grass.
  constexpr uint8_t kSurfaces[9] = {0, 2, 1, 1, 1, 1, 1, 1, 1};
  // Three corners a side make 2 x 2 cells. Heights are flat, and surfaces are looked up row by
  // row, so corner (1,0) reads entry 3.
  test_support::writeTerrainFile(
      file, {.side = 3, .cell = 1.0f}, [](uint32_t, uint32_t) { return uint16_t{0}; },
      [&](uint32_t r, uint32_t c) { return kSurfaces[r * 3 + c]; });
  eng::Engine e;
  auto* t = e.createObject("Ground")->addComponent<platform::TerrainCollider>();
  t->heightmap = file.string();
  ASSERT_EQ(t->form(), platform::TerrainCollider::Form::Grid);
  const auto list = platform::collectTerrains(e);
  ASSERT_EQ(list.size(), 1u);
  size_t total = 0;
  // Indexed by surface number, two triangles a cell: one track cell, two grass cells and one mud
  // cell give 2 + 4 + 2 = 8.
  const size_t expected[] = {2, 4, 2};  // triangles of track, grass, mud
  for (int surface = 0; surface < 3; ++surface) {
    const auto tris = platform::terrainTriangles(*t, surface);
    EXPECT_EQ(tris.size(), expected[surface] * 3) << "surface " << surface;
    total += tris.size();
  }
  // Fails if a triangle is missing from the surface lists or counted under two of them.
  EXPECT_EQ(total, platform::terrainTriangles(*t).size());
  const auto chunks = platform::terrainChunks(list[0]);
  ASSERT_EQ(chunks->chunks.size(), 1u);
  EXPECT_EQ(chunks->chunks[0].surface, 1) << "grass covers most cells";
  EXPECT_EQ(platform::terrainPieceVertices(*chunks, platform::terrainPiece(*chunks, 0, 0)).size(),
            platform::terrainTriangles(*t).size())
      << "the finest level of a lone chunk is the whole grid, with no skirts on the map's own edges";
  std::filesystem::remove(file);
}

}  // namespace
