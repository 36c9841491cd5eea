// Ground a level designer writes by hand: road ribbons and height grids.
#include "support/physics_fixture.h"
#include "world/terrain_geometry.h"

namespace physics_test {
namespace {

using platform::TerrainCollider;

// Each case breaks one rule, and the builder must both return false and name the offending field
// in its problem text. The text is searched for the field name only, so the rest of the wording
// may change freely.
TEST(TerrainGeometry, BadFieldsAreNamedInTheProblem) {
  struct Case {
    const char* what;
    std::vector<glm::vec3> points;
    float width;
    const char* field;
  };
  // The stacked points differ in height alone: they share x and z, which leaves no direction on
  // the ground to lay a width across.
  const Case roads[] = {
      {"one point", {{0, 0, 0}}, 8, "points"},
      {"no width", {{0, 0, 0}, {0, 0, 10}}, 0, "width"},
      {"stacked points", {{0, 0, 0}, {0, 5, 0}}, 8, "points[0] and points[1]"},
      {"not finite", {{0, 0, 0}, {0, std::nanf(""), 10}}, 8, "points[1]"},
  };
  for (const Case& c : roads) {
    world::TerrainMesh mesh;
    std::string problem;
    EXPECT_FALSE(world::buildRoadRibbon(c.points, c.width, mesh, problem)) << c.what;
    EXPECT_NE(problem.find(c.field), std::string::npos) << c.what << ": " << problem;
  }
  struct Grid {
    const char* what;
    std::vector<float> heights;
    int columns;
    float cell;
    const char* field;
  };
  // Heights must fill whole rows, with at least two rows and two columns: five heights in 2
  // columns leave a row half full, and three heights in 3 columns make a single row.
  const Grid grids[] = {
      {"one column", {0, 0}, 1, 1, "columns"},
      {"ragged", {0, 0, 0, 0, 0}, 2, 1, "heights"},
      {"one row", {0, 0, 0}, 3, 1, "heights"},
      {"bad cell", {0, 0, 0, 0}, 2, -1, "cellSize"},
      {"not finite", {0, 0, INFINITY, 0}, 2, 1, "heights[2]"},
  };
  for (const Grid& g : grids) {
    std::string problem;
    EXPECT_FALSE(world::checkHeightGrid(g.heights, g.columns, g.cell, problem)) << g.what;
    EXPECT_NE(problem.find(g.field), std::string::npos) << g.what << ": " << problem;
  }
}

TEST(TerrainGeometry, RibbonSpansTheWidthAndFacesUp) {
  world::TerrainMesh mesh;
  std::string problem;
  // Three points give two vertices each, so 6, and two stretches of two triangles give 4 * 3 = 12
  // indices.
  ASSERT_TRUE(world::buildRoadRibbon({{0, 0, 0}, {0, 0, 10}, {10, 1, 20}}, 6, mesh, problem)) << problem;
  ASSERT_EQ(mesh.vertices.size(), 6u);
  ASSERT_EQ(mesh.indices.size(), 12u);
  EXPECT_NEAR(mesh.vertices[0].x, -3.0f, 1e-5f) << "left of a road heading +Z is -X";
  EXPECT_NEAR(mesh.vertices[1].x, 3.0f, 1e-5f);
  for (size_t i = 0; i < mesh.indices.size(); i += 3) {
    glm::vec3 a = mesh.vertices[static_cast<size_t>(mesh.indices[i])];
    glm::vec3 b = mesh.vertices[static_cast<size_t>(mesh.indices[i + 1])];
    glm::vec3 c = mesh.vertices[static_cast<size_t>(mesh.indices[i + 2])];
    // The cross product follows the winding order, so a positive y means the triangle's front is
    // up; swapping two indices would turn it over.
    EXPECT_GT(glm::cross(b - a, c - a).y, 0.0f) << "triangle " << i / 3;
  }
  // At the bend the edges are pushed out so that the road keeps its width across.
  glm::vec3 across = mesh.vertices[3] - mesh.vertices[2];
  // Vertices 2 and 3 belong to the middle point, where the road turns 45 degrees. A joint of just
  // 6 m along the bisector would pinch both stretches to 6 * cos(22.5°), about 5.5 m.
  EXPECT_GT(glm::length(across), 6.0f);
}

class TerrainTest : public PhysicsTest {
 protected:
  eng::GameObject* dropBall(glm::vec3 at) {
    eng::GameObject* b = object("Ball" + std::to_string(balls_++), at);
    body(b);
    sphere(b, 0.5f);
    return b;
  }
  int balls_ = 0;
};

TEST_F(TerrainTest, BallsRestOnTheRoadAndFallBesideIt) {
  eng::GameObject *onRoad, *beside;
  {
    Build b(engine);
    eng::GameObject* road = object("Road", glm::vec3(100, 0, 0));
    auto* t = road->addComponent<TerrainCollider>();
    // Points are local to the object at x = 100, so the road spans x 96 to 104. The ball at 101
    // lands on the level stretch at height 2 and rests a radius higher, at 2.5; the one at 106 has
    // nothing under it.
    t->points = {{0, 0, 0}, {0, 2, 20}, {0, 2, 40}};
    t->width = 8;
    onRoad = dropBall({101, 6, 30});
    beside = dropBall({106, 6, 30});
  }
  seconds(3);
  EXPECT_NEAR(onRoad->position().y, 2.5f, 0.05f);
  EXPECT_LT(beside->position().y, -5.0f);
}

TEST_F(TerrainTest, BallsRestOnTheHeightGrid) {
  eng::GameObject *low, *high;
  {
    Build b(engine);
    eng::GameObject* hills = object("Hills", glm::vec3(-50, 0, -50));
    auto* t = hills->addComponent<TerrainCollider>();
    // Twelve heights in 3 columns make 4 rows, 20 m along x and 30 m along z from the corner at
    // -50. The low ball is at local (5, 5), on the flat at 0; the high one is at local (15, 25),
    // past the ramp that ends at 20.
    t->columns = 3;
    t->cellSize = 10;
    // Flat at 0 for the first 10 m along +Z, a ramp, then flat at 2.
    t->heights = {0, 0, 0, 0, 0, 0, 2, 2, 2, 2, 2, 2};
    low = dropBall({-45, 8, -45});
    high = dropBall({-35, 8, -25});
  }
  seconds(3);
  EXPECT_NEAR(low->position().y, 0.5f, 0.05f);
  EXPECT_NEAR(high->position().y, 2.5f, 0.05f);
  EXPECT_NEAR(high->position().z, -25.0f, 0.05f) << "resting, not rolling";
}

TEST_F(TerrainTest, InvalidTerrainMakesNoGroundAndDoesNotStopTheGame) {
  eng::GameObject* ball;
  {
    Build b(engine);
    auto* t = object("Broken")->addComponent<TerrainCollider>();
    // Points and heights are both filled in, and the test expects that conflict to be the problem
    // reported, although a single point would be refused as a road too.
    t->points = {{0, 0, 0}};
    t->heights = {0, 0, 0, 0};
    ball = dropBall({0, 3, 0});
  }
  std::string problem;
  EXPECT_EQ(engine.find("Broken")->getComponent<TerrainCollider>()->form(&problem), TerrainCollider::Form::Invalid);
  EXPECT_NE(problem.find("not both"), std::string::npos);
  seconds(2);
  EXPECT_LT(ball->position().y, -5.0f);
}

}  // namespace
}  // namespace physics_test
