// Terrain colliders become upward-facing triangles; invalid ones become nothing.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/object.h"
#include "platform/physics/terrain_collider.h"
#include "platform/render/terrain_shapes.h"

namespace {

// One row of the table: points and width describe a road, heights and columns a grid, and a row
// that fills both forms or neither expects no triangles.
struct TerrainCase {
  const char* name;
  std::vector<glm::vec3> points;
  float width;
  std::vector<float> heights;
  int columns;
  // Two for each road segment or grid cell: three points make 2 segments, so 4; a 2 x 4 grid has 1
  // * 3 cells, so 6.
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
  // This setting outlives the loop, so it is reset after it; EXPECT checks do not return early, so
  // a failing case still reaches the reset.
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
    // The list is flat, three vertices to a triangle; when 0 are expected, the normal check below
    // has nothing to visit.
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
  // Putting the old value back must bring the old signature back, so it reflects field values and
  // not the number of edits.
  a->points[1].y = 0.0f;
  EXPECT_EQ(platform::terrainSignature(*a), before);
  a->width = 9;
  EXPECT_NE(platform::terrainSignature(*a), before);

  eng::GameObject* hidden = e.createObject("B", nullptr, false);
  hidden->addComponent<platform::TerrainCollider>();
  const auto list = platform::collectTerrains(e);
  // ASSERT ends the test here on a wrong size, so list[0] is never read from an empty list.
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].component, a->handle());
}

}  // namespace
