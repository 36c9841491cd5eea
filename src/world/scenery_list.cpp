// scenery_list.cpp - scenery file parsing, the solid parts of each kind, the per-process cache.
#include "world/scenery_list.h"

#include <cmath>
#include <cstring>

#include "world/binary_file.h"

namespace world {
namespace {

constexpr char kMagic[4] = {'O', 'R', 'S', 'C'};
constexpr uint16_t kVersion = 1;
constexpr size_t kHeaderBytes = 12;
// One item's size in the file, 1 + 1 + 2 + 4 * 4 = 20 bytes; the fields are read one by one, so
// the layout of SceneryItem in memory does not matter.
constexpr size_t kItemBytes = 20;
constexpr uint32_t kMaxItems = 200000;
constexpr float kTurn = 6.28318530718f;

}  // namespace

const char* sceneryKindName(SceneryKind k) {
  // Indexed by the enum's value, so the names must keep the order of SceneryKind. A new kind needs
  // a name here, a higher kSceneryKindCount and a case in sceneryBlocks().
  static const char* const names[kSceneryKindCount] = {"pine", "savanna tree", "broad tree", "bush",
                                                       "rock", "big rock",     "fence",      "sign"};
  const auto i = static_cast<int>(k);
  return i >= 0 && i < kSceneryKindCount ? names[i] : "?";
}

// Every size is multiplied by the item's scale. Only the fence's box carries the yaw, since
// turning a cylinder or sphere about its upright axis changes nothing.
std::vector<SceneryBlock> sceneryBlocks(const SceneryItem& it) {
  using S = SceneryBlock::Shape;
  const float s = it.scale;
  auto upright = [&](float radius, float height) {
    // The item's y is its foot but a block's y is its centre, hence the lift by half the height. A
    // pine at scale 1 gets radius 0.3 and half height 1.5, centred 1.5 above the foot.
    return SceneryBlock{S::Cylinder, it.x, it.y + height * 0.5f, it.z, radius, height * 0.5f, radius, 0.0f};
  };
  switch (it.kind) {
    case SceneryKind::Pine: return {upright(0.3f * s, 3.0f * s)};
    case SceneryKind::SavannaTree: return {upright(0.3f * s, 3.5f * s)};
    case SceneryKind::BroadTree: return {upright(0.35f * s, 3.0f * s)};
    // The sphere is partly sunk: at scale 1 it reaches from 0.8 below the foot to 1.4 above it.
    case SceneryKind::BigRock: return {{S::Sphere, it.x, it.y + 0.3f * s, it.z, 1.1f * s, 1.1f * s, 1.1f * s, 0.0f}};
    case SceneryKind::Sign: return {upright(0.12f * s, 2.4f * s)};
    case SceneryKind::Fence: {
      // A 4 m section along its yaw: one post at its start and a rail body to the next post.
      const float dx = std::sin(it.yaw) * 2.0f * s, dz = std::cos(it.yaw) * 2.0f * s;
      // dx and dz span half the section, so the box is centred 2 m along and its half length of 2
      // covers all 4 m. At scale 1 the rail body fills heights 0.2 to 1.1, below the top of the
      // 1.3 m post. With yaw 0 the section runs along +Z.
      return {upright(0.1f * s, 1.3f * s),
              {S::Box, it.x + dx, it.y + 0.65f * s, it.z + dz, 0.06f * s, 0.45f * s, 2.0f * s, it.yaw}};
    }
    case SceneryKind::Bush:
    case SceneryKind::Rock: return {};
  }
  return {};
}

bool parseSceneryList(const std::string& bytes, SceneryList& out, std::string& problem) {
  // Emptied first, so that a failed header check does not leave an earlier list in `out`.
  out = {};
  if (bytes.size() < kHeaderBytes) {
    problem = "truncated: " + std::to_string(bytes.size()) + " bytes, shorter than the " +
              std::to_string(kHeaderBytes) + "-byte header";
    return false;
  }
  if (std::memcmp(bytes.data(), kMagic, 4) != 0) {
    problem = "not a scenery file (no \"ORSC\" at the start)";
    return false;
  }
  if (readU16(bytes, 4) != kVersion) {
    problem = "version " + std::to_string(readU16(bytes, 4)) + " is not supported (this game reads version 1)";
    return false;
  }
  const uint32_t count = readU32(bytes, 8);
  // Must come before the resize below: the count is taken from the file, and this bounds the
  // memory it can ask for to 200000 items.
  if (count > kMaxItems) {
    problem = std::to_string(count) + " items is more than the " + std::to_string(kMaxItems) + " a file may hold";
    return false;
  }
  // The size must match exactly: 2 items need 12 + 2 * 20 = 52 bytes, and extra bytes are refused
  // as well as missing ones. Passing this check is what keeps the loop's reads inside the buffer.
  const size_t expected = kHeaderBytes + static_cast<size_t>(count) * kItemBytes;
  if (bytes.size() != expected) {
    problem = std::string(bytes.size() < expected ? "truncated" : "wrong size") + ": " + std::to_string(bytes.size()) +
              " bytes, " + std::to_string(count) + " items take " + std::to_string(expected);
    return false;
  }
  out.items.resize(count);
  for (uint32_t i = 0; i < count; ++i) {
    const size_t at = kHeaderBytes + static_cast<size_t>(i) * kItemBytes;
    SceneryItem& it = out.items[i];
    const auto kind = static_cast<uint8_t>(bytes[at]);
    it.shade = static_cast<uint8_t>(bytes[at + 1]);
    // A full turn is 65536 steps, so 16384 gives a quarter turn (about 1.571 radians) and 65535
    // stays just short of a full one.
    it.yaw = static_cast<float>(readU16(bytes, at + 2)) * (kTurn / 65536.0f);
    it.x = readF32(bytes, at + 4);
    it.y = readF32(bytes, at + 8);
    it.z = readF32(bytes, at + 12);
    it.scale = readF32(bytes, at + 16);
    std::string why;
    // The kind stays a plain number until it has passed this test; it is cast to the enum only
    // after all checks, so a parsed item always has a named kind.
    if (kind >= kSceneryKindCount)
      why = "kind " + std::to_string(kind) + " is unknown (0 .. " + std::to_string(kSceneryKindCount - 1) + ")";
    else if (!std::isfinite(it.x) || !std::isfinite(it.y) || !std::isfinite(it.z))
      why = "its position is not a finite number";
    else if (!std::isfinite(it.scale) || it.scale <= 0.0f || it.scale > 100.0f)
      why = "its scale must lie in (0, 100]";
    if (!why.empty()) {
      problem = "item " + std::to_string(i) + ": " + why;
      // One bad item refuses the whole file, so the items already read are dropped too.
      out = {};
      return false;
    }
    it.kind = static_cast<SceneryKind>(kind);
  }
  return true;
}

namespace {
// A named array, because a string literal cannot itself be a template argument.
constexpr char kSceneryUnreadable[] = "cannot read the scenery file";
using SceneryFiles = FileCache<SceneryList, parseSceneryList, kSceneryUnreadable>;
}  // namespace

void forgetSceneryLists() { SceneryFiles::forget(); }

std::shared_ptr<const SceneryList> loadSceneryList(const std::string& path, std::string& problem) { return SceneryFiles::load(path, problem); }

}  // namespace world
