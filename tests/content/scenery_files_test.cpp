// Scenery files: a whole file reads back its items and their solid parts; a truncated,
// foreign, wrong-sized or out-of-range file is refused with the reason, and the scene's check
// names the file.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>

#include "content_test_support.h"
#include "content/scene_library.h"
#include "world/scenery_list.h"

using contenttest::SceneDir;

namespace {

// The fields stand in the order in which they are written to the file. A yaw counts 65536 steps to
// a full turn, so 16384 is a quarter.
struct Item {
  uint8_t kind, shade;
  uint16_t yaw;
  float x, y, z, scale;
};

// Builds a file in memory: 4 letters, 2 bytes of version, 2 reserved and 4 of count make a 12-byte
// header, and each item adds 20 bytes. Three items give 72. The version can be set so that a test
// can make an unsupported file.
std::string sceneryBytes(const std::vector<Item>& items, uint16_t version = 1) {
  std::string b = "ORSC";
  // Copies the bytes as they lie in memory, so numbers come out in the byte order of the machine
  // running the test.
  auto put = [&](const void* p, size_t n) { b.append(static_cast<const char*>(p), n); };
  const uint16_t reserved = 0;
  const auto count = static_cast<uint32_t>(items.size());
  put(&version, 2);
  put(&reserved, 2);
  put(&count, 4);
  // Fields are written one by one, not as a whole struct, so any padding in Item stays out of the
  // file.
  for (const Item& it : items) {
    put(&it.kind, 1);
    put(&it.shade, 1);
    put(&it.yaw, 2);
    put(&it.x, 4);
    put(&it.y, 4);
    put(&it.z, 4);
    put(&it.scale, 4);
  }
  return b;
}

// One item of each sort the test needs: a pine, a bush and a fence. The fence stands at x 0 and z
// 0, so the position of its rail there is pure offset.
const std::vector<Item> kThree = {{0, 10, 0, 1, 2, 3, 1.0f}, {3, 200, 16384, -4, 0, 5, 0.5f}, {6, 0, 16384, 0, 1, 0, 1.0f}};

TEST(SceneryList, ReadsItemsAndGivesSolidPartsOnlyToWhatAVehicleHits) {
  world::SceneryList list;
  std::string problem;
  ASSERT_TRUE(world::parseSceneryList(sceneryBytes(kThree), list, problem)) << problem;
  ASSERT_EQ(list.items.size(), 3u);
  EXPECT_EQ(list.items[0].kind, world::SceneryKind::Pine);
  EXPECT_EQ(list.items[1].shade, 200);
  EXPECT_NEAR(list.items[1].yaw, 3.14159265f / 2, 1e-4f);
  EXPECT_FLOAT_EQ(list.items[1].z, 5.0f);
  EXPECT_FLOAT_EQ(list.items[1].scale, 0.5f);

  // A pine's trunk stands on its foot; a bush has nothing solid.
  const auto trunk = world::sceneryBlocks(list.items[0]);
  ASSERT_EQ(trunk.size(), 1u);
  EXPECT_EQ(trunk[0].shape, world::SceneryBlock::Shape::Cylinder);
  // The centre of the cylinder less half its height gives its lowest point, which must equal the
  // item's y of 2.
  EXPECT_FLOAT_EQ(trunk[0].y - trunk[0].halfY, 2.0f);
  EXPECT_TRUE(world::sceneryBlocks(list.items[1]).empty());
  // A fence section turned a quarter runs along +X: its rail's centre lies 2 m that way.
  const auto fence = world::sceneryBlocks(list.items[2]);
  ASSERT_EQ(fence.size(), 2u);
  // Unturned, the section runs along +Z. The quarter turn moves the 2 m offset of the rail from z
  // to x, which is why z is checked for 0 as well.
  EXPECT_NEAR(fence[1].x, 2.0f, 1e-4f);
  EXPECT_NEAR(fence[1].z, 0.0f, 1e-4f);
}

struct BadScenery {
  const char* title;
  std::string bytes;
  std::string expected;
};
// Prints the title in place of the raw file bytes.
void PrintTo(const BadScenery& c, std::ostream* os) { *os << c.title; }

class BadSceneryFile : public testing::TestWithParam<BadScenery> {};

// The cuts are chosen by size. 9 bytes end inside the 12-byte header, 40 bytes hold the header,
// one item and 8 bytes of the next, and one extra byte makes 73. Cutting leaves the count at 3, so
// the reader can tell how many bytes should be there.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadSceneryFile,
    testing::Values(BadScenery{"header cut", sceneryBytes(kThree).substr(0, 9), "truncated: 9 bytes"},
                    BadScenery{"foreign file", "ORTM" + sceneryBytes(kThree).substr(4), "not a scenery file"},
                    BadScenery{"newer version", sceneryBytes(kThree, 2), "version 2 is not supported"},
                    BadScenery{"items cut", sceneryBytes(kThree).substr(0, 40), "truncated: 40 bytes, 3 items take 72"},
                    BadScenery{"too long", sceneryBytes(kThree) + "x", "wrong size: 73 bytes"},
                    BadScenery{"unknown kind", sceneryBytes({{9, 0, 0, 0, 0, 0, 1}}), "item 0: kind 9 is unknown"},
                    BadScenery{"no position", sceneryBytes({kThree[0], {1, 0, 0, NAN, 0, 0, 1}}),
                               "item 1: its position is not a finite number"},
                    BadScenery{"zero scale", sceneryBytes({{1, 0, 0, 0, 0, 0, 0}}), "item 0: its scale must lie"}),
    [](const auto& param_info) {
      std::string n = param_info.param.title;
      for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

TEST_P(BadSceneryFile, IsRefusedWithTheReason) {
  world::SceneryList list;
  std::string problem;
  EXPECT_FALSE(world::parseSceneryList(GetParam().bytes, list, problem));
  EXPECT_NE(problem.find(GetParam().expected), std::string::npos) << problem;
  // In the position case item 0 is good and only item 1 is bad, yet the list must be empty: a
  // refused file gives no partial result.
  EXPECT_TRUE(list.items.empty());
}

TEST(SceneryFiles, TheCheckReadsTheFileAndNamesItWhenItIsBad) {
  struct Case {
    const char* title;
    std::string stored;  // empty: no file
    std::string expected;  // empty: checks clean
  };
  const Case cases[] = {
      {"whole", sceneryBytes(kThree), ""},
      {"missing", "", "levels/trees.scenery: cannot read the scenery file"},
      {"truncated", sceneryBytes(kThree).substr(0, 30), "levels/trees.scenery: truncated: 30 bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    // Lists read earlier are dropped first, so that each case is judged by its own file.
    world::forgetSceneryLists();
    SceneDir dir;
    // The "missing" case stores nothing, so the component names a file that does not exist.
    if (!c.stored.empty()) dir.write("levels/trees.scenery", c.stored);
    dir.write("S.json", R"({"objects": [ {"include": "levels/one.json"} ]})");
    // The component gives just "trees.scenery" while the file lies in levels/, so the name is
    // taken from the folder of the fragment and not from that of the scene.
    dir.write("levels/one.json", R"({"name": "Level", "children": [
        {"name": "Scenery", "components": [ {"type": "SceneryCollider", "file": "trees.scenery"} ]} ]})");
    content::SceneLibrary library(dir.path());
    std::vector<std::string> errors;
    // The result is not used, because the list of errors decides each case below.
    library.check("S", errors);
    if (c.expected.empty()) {
      EXPECT_TRUE(errors.empty()) << testing::PrintToString(errors);
      continue;
    }
    ASSERT_EQ(errors.size(), 1u) << testing::PrintToString(errors);
    // The message must give both places: the component that asks for the file, and the scenery
    // file itself in the next check.
    EXPECT_NE(errors[0].find("levels/one.json: Level/Scenery: SceneryCollider.file: "), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(c.expected), std::string::npos) << errors[0];
  }
}

}  // namespace
