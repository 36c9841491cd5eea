// Terrain files: a whole file reads back its heights and surfaces; a missing, truncated,
// wrong-sized or foreign file, or a route off the terrain, is a fault of the scene's check
// that names the file.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>

#include "content_test_support.h"
#include "content/scene_library.h"
#include "world/terrain_map.h"

using contenttest::SceneDir;

namespace {

// A terrain file of `cols` x `rows` points 2 m apart: height steps r * 100 + c (0.01 m each,
// from -1 m), surface (r + c) % 7.
std::string terrainBytes(uint32_t cols, uint32_t rows, uint16_t version = 1) {
  // The header takes 28 bytes: 4 for the tag, 2 each for version and reserved, 4 each for the two
  // sizes and the three floats. Heights add 2 bytes a point and surfaces 1, so a 4 x 3 terrain
  // takes 28 + 24 + 12 = 64 bytes, the number the truncation cases below rely on.
  std::string b = "ORTM";
  // Appends the raw bytes of a variable, so the types and the order of the calls below are the
  // file layout.
  auto put = [&](const void* p, size_t n) { b.append(static_cast<const char*>(p), n); };
  const uint16_t reserved = 0;
  const float cell = 2.0f, scale = 0.01f, base = -1.0f;
  put(&version, 2);
  put(&reserved, 2);
  put(&cols, 4);
  put(&rows, 4);
  put(&cell, 4);
  put(&scale, 4);
  put(&base, 4);
  for (uint32_t r = 0; r < rows; ++r)
    for (uint32_t c = 0; c < cols; ++c) {
      // The step tells where a point came from: 201 is row 2, column 1. Mixing up rows and columns
      // would show in the sampled heights.
      const uint16_t h = static_cast<uint16_t>(r * 100 + c);
      put(&h, 2);
    }
  // Surfaces form a block of their own after the last height, in the same row by row order.
  for (uint32_t r = 0; r < rows; ++r)
    for (uint32_t c = 0; c < cols; ++c) b.push_back(static_cast<char>((r + c) % 7));
  return b;
}

TEST(TerrainMap, ReadsHeightsAndSurfacesAndSamplesBetweenPoints) {
  world::TerrainMap map;
  std::string problem;
  ASSERT_TRUE(world::parseTerrainMap(terrainBytes(4, 3), map, problem)) << problem;
  EXPECT_EQ(map.columns, 4);
  EXPECT_EQ(map.rows, 3);
  // Four columns span three cells of 2 m.
  EXPECT_FLOAT_EQ(map.width(), 6.0f);
  // x 2 is column 1 and z 4 is row 2, hence step 201, a height of 1.01 m.
  EXPECT_FLOAT_EQ(map.heightAt(2.0f, 4.0f), -1.0f + 0.01f * 201);  // a grid point
  EXPECT_NEAR(map.heightAt(1.0f, 0.0f), -1.0f + 0.01f * 0.5f, 1e-5f);  // half way along row 0
  EXPECT_NEAR(map.heightAt(-50.0f, 0.0f), -1.0f, 1e-5f);               // clamped at the edge
  EXPECT_EQ(map.surfaceAt(2.0f, 2.0f), world::Surface::Mud);            // (1 + 1) % 7
  // The largest sum of row and column on a 4 x 3 grid is 2 + 3 = 5, so the remainder by 7 never
  // reaches 6.
  EXPECT_TRUE(map.uses(world::Surface::Track) && map.uses(world::Surface::Rock));  // ids 0 .. 5 occur
  EXPECT_FALSE(map.uses(world::Surface::Snow));                                     // id 6 does not
  // The far corner itself still belongs to the terrain.
  EXPECT_TRUE(map.contains(6.0f, 4.0f));
  EXPECT_FALSE(map.contains(6.1f, 1.0f));
}

// Compares surfaces with the track instead of with fixed numbers, so the grip values can be tuned
// as long as their order holds.
TEST(TerrainMap, SurfacesDriveDifferently) {
  const auto track = world::surfaceGrip(world::Surface::Track);
  for (world::Surface slow : {world::Surface::Mud, world::Surface::Sand, world::Surface::Water}) {
    EXPECT_LT(world::surfaceGrip(slow).friction, track.friction) << world::surfaceName(slow);
    EXPECT_GT(world::surfaceGrip(slow).rolling, track.rolling) << world::surfaceName(slow);
  }
  EXPECT_GT(world::surfaceGrip(world::Surface::Rock).friction, track.friction);
}

// One refused file: title becomes the test's name, and expected is a part of the reason the parser
// must give.
struct BadTerrain {
  const char* title;
  std::string bytes;
  std::string expected;
};
// googletest finds this by argument-dependent lookup and prints the title instead of the
// parameter's contents.
void PrintTo(const BadTerrain& c, std::ostream* os) { *os << c.title; }

class BadTerrainFile : public testing::TestWithParam<BadTerrain> {};

// Changes a copy and leaves the argument's source as it was. The index must lie inside the string,
// as operator[] does not check it.
std::string withByte(std::string b, size_t at, char v) {
  b[at] = v;
  return b;
}

// The cuts are chosen around the 28-byte header: 20 bytes end inside it, so only the length can be
// named, while 40 bytes leave the sizes readable and the message can say what a 4 x 3 terrain
// takes. Byte 63 is the last of the 64, the surface of column 3, row 2. The foreign file swaps
// just the 4-byte tag and keeps its length.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadTerrainFile,
    testing::Values(BadTerrain{"empty", "", "truncated: 0 bytes"},
                    BadTerrain{"header cut", terrainBytes(4, 3).substr(0, 20), "truncated: 20 bytes"},
                    BadTerrain{"foreign file", "PNG\x89" + terrainBytes(4, 3).substr(4), "not a terrain file"},
                    BadTerrain{"newer version", terrainBytes(4, 3, 2), "version 2 is not supported"},
                    BadTerrain{"too small", terrainBytes(1, 3), "size 1 x 3 is outside"},
                    BadTerrain{"data cut", terrainBytes(4, 3).substr(0, 40), "truncated: 40 bytes, a 4 x 3 terrain takes 64"},
                    BadTerrain{"data too long", terrainBytes(4, 3) + "xx", "wrong size: 66 bytes"},
                    BadTerrain{"unknown surface", withByte(terrainBytes(4, 3), 63, 9),
                               "surface id 9 at column 3, row 2 is unknown"}),
    [](const auto& tested) {
      // googletest takes only letters, digits and underscores in these names, so "header cut"
      // becomes header_cut. Titles must still differ after this change.
      std::string n = tested.param.title;
      for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

TEST_P(BadTerrainFile, IsRefusedWithTheReason) {
  world::TerrainMap map;
  std::string problem;
  EXPECT_FALSE(world::parseTerrainMap(GetParam().bytes, map, problem));
  EXPECT_NE(problem.find(GetParam().expected), std::string::npos) << problem;
  // A refused file leaves no heights behind in the map.
  EXPECT_TRUE(map.heights.empty());
}

// A level file with its terrain and a route of the given points, checked whole.
std::vector<std::string> checkLevel(const SceneDir& dir, const std::string& heightmap, const std::string& route) {
  // The scene only includes the level, so the faults below are found through the include and name
  // the level file. The heightmap is given relative to the level's own folder: "one.terrain" is
  // levels/one.terrain.
  dir.write("S.json", R"({"objects": [ {"include": "levels/one.json"} ]})");
  // The terrain's position is its corner of lowest x and z: at -3, -2 a terrain of 6 x 4 m is
  // centred on the origin. The route is pasted in as JSON text, so it must be a comma-separated
  // list of objects.
  dir.write("levels/one.json", R"({"name": "Level", "children": [
      {"name": "Terrain", "position": [-3, 0, -2],
       "components": [ {"type": "TerrainCollider", "heightmap": ")" + heightmap + R"("} ]},
      {"name": "Route", "components": [ {"type": "EditorPath"} ], "children": [)" + route + R"(]} ]})");
  content::SceneLibrary library(dir.path());
  std::vector<std::string> errors;
  library.check("S", errors);
  return errors;
}

TEST(TerrainFiles, AWholeFileOnTheRouteChecksClean) {
  SceneDir dir;
  dir.write("levels/one.terrain", terrainBytes(4, 3));
  const auto errors = checkLevel(dir, "one.terrain", R"({"name": "W0", "position": [0, 0, 0]},
                                                        {"name": "W1", "position": [2.5, 0, 1.5]})");
  EXPECT_TRUE(errors.empty()) << testing::PrintToString(errors);
}

TEST(TerrainFiles, FaultsNameTheTerrainFile) {
  struct Case {
    const char* title;
    std::string stored;  // empty: no file
    std::string heightmap;
    std::string expected;
  };
  const Case cases[] = {
      {"missing", "", "gone.terrain", "levels/gone.terrain: cannot read the terrain file"},
      {"truncated", terrainBytes(4, 3).substr(0, 50), "cut.terrain", "levels/cut.terrain: truncated: 50 bytes"},
      {"wrong size", terrainBytes(4, 3) + "extra", "long.terrain", "levels/long.terrain: wrong size"},
      {"outside the folder", "", "../../elsewhere.terrain", "lies outside the scene folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    // A new folder for each case, so that no file of an earlier case is found.
    SceneDir dir;
    // The case outside the folder climbs two levels from levels/, which leads above the scene
    // folder; no file is written for it.
    if (!c.stored.empty()) dir.write("levels/" + c.heightmap, c.stored);
    const auto errors = checkLevel(dir, c.heightmap, R"({"name": "W0", "position": [0, 0, 0]})");
    // A single fault: a terrain that cannot be read does not also bring a complaint about the
    // route.
    ASSERT_EQ(errors.size(), 1u) << testing::PrintToString(errors);
    EXPECT_NE(errors[0].find("levels/one.json: Level/Terrain: TerrainCollider.heightmap: "), std::string::npos)
        << errors[0];
    EXPECT_NE(errors[0].find(c.expected), std::string::npos) << errors[0];
  }
}

TEST(TerrainFiles, ARouteLeavingTheTerrainIsAFaultAtThePointThatLeaves) {
  SceneDir dir;
  dir.write("levels/one.terrain", terrainBytes(4, 3));
  // The terrain spans x -3 .. 3 and z -2 .. 2; W1 stands past its far edge.
  const auto errors = checkLevel(dir, "one.terrain", R"({"name": "W0", "position": [0, 0, 0]},
                                                        {"name": "W1", "position": [0, 0, 2.5]},
                                                        {"name": "W2", "position": [0, 0, 9]})");
  // W2 is off the terrain as well, but only the first point that leaves is reported.
  ASSERT_EQ(errors.size(), 1u) << testing::PrintToString(errors);
  EXPECT_NE(errors[0].find("levels/one.json: Level/Route/W1: position: the route leaves the terrain of Level/Terrain "
                           "(one.terrain, 6 x 4 m)"),
            std::string::npos)
      << errors[0];
}

}  // namespace
