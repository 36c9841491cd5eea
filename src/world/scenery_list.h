// scenery_list.h - a level's scenery (trees, bushes, rocks, fences, signs) as the authoring
// tools place it: one small binary file of instances beside the level's scene file, read once
// per process and shared by physics (trunks, big rocks, fences) and rendering.
//
// File layout (little-endian):
//   bytes 0-3   magic "ORSC"
//   4-5         version (1)
//   6-7         reserved (0)
//   8-11        item count (u32, at most 200000)
//   12-         count items of 20 bytes: kind (u8), shade (u8, 0..255 picks a colour
//               variant), yaw (u16, 0..65535 over a full turn about +Y), x, y, z (f32, metres
//               in the scenery object's frame, the foot of the item), scale (f32, > 0)
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace world {

enum class SceneryKind : uint8_t { Pine, SavannaTree, BroadTree, Bush, Rock, BigRock, Fence, Sign };
constexpr int kSceneryKindCount = 8;
const char* sceneryKindName(SceneryKind k);

struct SceneryItem {
  SceneryKind kind = SceneryKind::Bush;
  uint8_t shade = 0;
  float yaw = 0.0f;  // radians about +Y; 0 faces +Z
  float x = 0.0f, y = 0.0f, z = 0.0f;
  float scale = 1.0f;
};

// A solid part of an item a vehicle hits: an upright cylinder (trunks, posts), a sphere (big
// rocks) or a box turned by the item's yaw (fence rails), in the scenery object's frame.
struct SceneryBlock {
  enum class Shape { Cylinder, Sphere, Box } shape = Shape::Box;
  float x = 0.0f, y = 0.0f, z = 0.0f;  // centre
  float halfX = 0.0f, halfY = 0.0f, halfZ = 0.0f;  // cylinder: radius, half height, radius
  float yaw = 0.0f;
};

struct SceneryList {
  std::vector<SceneryItem> items;
};

// The solid parts of one item; none for bushes and small rocks, which a vehicle drives over.
std::vector<SceneryBlock> sceneryBlocks(const SceneryItem& item);

// --- Reading ----------------------------------------------------------------------------------
// Parses a file's bytes; false with `problem` (what is wrong, without the file name) when
// they are not a whole scenery file.
bool parseSceneryList(const std::string& bytes, SceneryList& out, std::string& problem);

// The list in `path`, read on first use and kept for the process (a level restart reads
// nothing). Null with `problem` when the file is missing or damaged; a damaged file is read
// again on the next call.
std::shared_ptr<const SceneryList> loadSceneryList(const std::string& path, std::string& problem);
// Drops every kept list, so that the next load reads the files again.
void forgetSceneryLists();

}  // namespace world
