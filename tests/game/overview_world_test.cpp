// The overview's country, as the generated scene and its files place it: the jeep stands on its
// four wheels on the carved track, and the first camera looks along that track into trees,
// bushes and rocks of the levels' own kinds, none of them in the jeep's way.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <glm/glm.hpp>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "content/euler_angles.h"
#include "world/scenery_list.h"
#include "world/terrain_map.h"

namespace {

using nlohmann::json;
// Ends in a slash because the file names found in the scene are appended to it directly.
const std::string kOverviewScenes = std::string(OFFROAD_SOURCE_DIR) + "/scenes/";

// Looks through the direct children, not deeper, and gives the first match or null. The pointer
// leads into the document passed in, so it is good only while that document lives unchanged.
const json* namedChild(const json& o, const std::string& name) {
  if (!o.contains("children")) return nullptr;
  for (const json& c : o["children"])
    if (c.value("name", "") == name) return &c;
  return nullptr;
}

// Matches on the "type" field; when an object holds several components of one type, the first is
// taken.
const json* firstComponent(const json& o, const std::string& type) {
  if (!o.contains("components")) return nullptr;
  for (const json& c : o["components"])
    if (c.value("type", "") == type) return &c;
  return nullptr;
}

// A key left out reads as zeros, so an object without "position" stands at its parent's origin and
// one without "euler" is not turned.
glm::vec3 field3(const json& o, const char* key) {
  if (!o.contains(key)) return glm::vec3(0.0f);
  return {o[key][0].get<float>(), o[key][1].get<float>(), o[key][2].get<float>()};
}

// Loads the scene, then the terrain and scenery files it names. Parts that could not be found stay
// null, and each test asserts those it needs before using them. environment points into this
// object's own scene, so a copy would still point into the original; the tests keep it as a local
// and do not copy it.
struct OverviewWorld {
  json scene;
  const json* environment = nullptr;
  std::shared_ptr<const world::TerrainMap> ground;
  glm::vec3 groundAt{0.0f};
  std::shared_ptr<const world::SceneryList> scenery;
  // Filled by the loaders and printed by the tests when ground or scenery is null.
  std::string problem;

  // GoogleTest's ASSERT macros cannot be used in a constructor, so a missing Environment just
  // leaves the pointers null for the test to catch. A scene file that cannot be opened makes
  // json::parse throw, which fails the test as well.
  OverviewWorld() {
    std::ifstream in(kOverviewScenes + "OverView.json");
    scene = json::parse(in);
    for (const json& o : scene["objects"])
      if (o.value("name", "") == "Environment") environment = &o;
    if (!environment) return;
    if (const json* t = namedChild(*environment, "Terrain")) {
      groundAt = field3(*t, "position");
      ground = world::loadTerrainMap(
          kOverviewScenes + (*firstComponent(*t, "TerrainCollider"))["heightmap"].get<std::string>(), problem);
    }
    if (const json* s = namedChild(*environment, "Scenery"))
      scenery = world::loadSceneryList(
          kOverviewScenes + (*firstComponent(*s, "SceneryCollider"))["file"].get<std::string>(), problem);
  }
  // The map counts from the terrain's own corner of the scene, so its position is taken off before
  // the lookup and its height added after. With the terrain at (-100, 2, -100), a point at x 20 is
  // looked up at 120, and 2 is added to the result. The point's own y plays no part. Needs ground
  // to be loaded.
  float height(glm::vec3 p) const { return ground->heightAt(p.x - groundAt.x, p.z - groundAt.z) + groundAt.y; }
  world::Surface surface(glm::vec3 p) const { return ground->surfaceAt(p.x - groundAt.x, p.z - groundAt.z); }
};

TEST(OverviewWorld, TheJeepStandsOnItsWheelsOnTheTrack) {
  const OverviewWorld w;
  ASSERT_NE(w.environment, nullptr);
  ASSERT_TRUE(w.ground) << w.problem;
  const json* jeep = namedChild(*w.environment, "Jeep");
  ASSERT_NE(jeep, nullptr);
  const glm::vec3 at = field3(*jeep, "position");
  const glm::quat turn = content::eulerDegreesToQuat(field3(*jeep, "euler"));
  int wheels = 0;
  for (const json& c : (*jeep)["children"]) {
    const json* shape = firstComponent(c, "MeshShape");
    // The body and other children of the jeep are passed over; only mesh shapes named "wheel"
    // count.
    if (!shape || (*shape)["shape"] != "wheel") continue;
    ++wheels;
    // A wheel's position is relative to the jeep, so it is turned with the jeep before the jeep's
    // position is added. Without the turn, a jeep standing on a slope would have its wheels tested
    // in the wrong places.
    const glm::vec3 hub = at + turn * field3(c, "position");
    // size.x is taken as the wheel's diameter: 0.8 gives a radius of 0.4, and the hub must then be
    // 0.4 above the ground, give or take 0.05.
    const float radius = field3(*shape, "size").x / 2;
    EXPECT_NEAR(hub.y - radius, w.height(hub), 0.05f) << c["name"] << ": on the ground, not in it or above it";
    EXPECT_EQ(w.surface(hub), world::Surface::Track) << c["name"];
  }
  // The checks above sit inside the loop and would pass unseen if no wheel were found.
  EXPECT_EQ(wheels, 4);
}

TEST(OverviewWorld, TheFirstViewLooksAlongTheTrackIntoTheLevelsScenery) {
  const OverviewWorld w;
  ASSERT_NE(w.environment, nullptr);
  ASSERT_TRUE(w.ground) << w.problem;
  ASSERT_TRUE(w.scenery) << w.problem;
  const json* jeep = namedChild(*w.environment, "Jeep");
  ASSERT_NE(jeep, nullptr);
  const glm::vec3 jeepAt = field3(*jeep, "position");
  const json* cam = nullptr;
  for (const json& o : w.scene["objects"])
    if (o.value("name", "") == "Cam") cam = &o;
  ASSERT_NE(cam, nullptr);
  const glm::vec3 eye = field3(*cam, "position");
  // The camera looks along its own +Z axis, so turning that axis gives the view direction.
  const glm::vec3 forward = content::eulerDegreesToQuat(field3(*cam, "euler")) * glm::vec3(0, 0, 1);
  // Half the field of view, widened in proportion for a 16:9 screen: 60 degrees gives 30, then
  // about 53.3 to each side. The sum runs from left to right in floats, so 16 / 9 is not cut down
  // to 1.
  const float halfView = glm::radians((*firstComponent(*cam, "Camera"))["fieldOfView"].get<float>() * 0.5f * 16 / 9);

  // What of each kind stands in the first camera's view within 150 m, and nothing solid within
  // a few metres of the jeep, where the orbiting camera passes.
  std::map<world::SceneryKind, int> seen;
  for (const world::SceneryItem& it : w.scenery->items) {
    const glm::vec3 p(it.x, it.y, it.z);
    // An item without blocks has nothing solid to it and may stand close to the jeep. The distance
    // is taken over the ground to the item's position, not to its edge.
    if (!world::sceneryBlocks(it).empty()) {
      EXPECT_GT(glm::length(glm::vec2(p.x - jeepAt.x, p.z - jeepAt.z)), 6.0f)
          << world::sceneryKindName(it.kind) << " at " << p.x << "," << p.z;
    }
    // Holds for every item in the list, in view or not.
    EXPECT_NEAR(p.y, w.height(p), 0.5f) << world::sceneryKindName(it.kind) << " stands on the ground";
    const glm::vec3 to = p - eye;
    // The angle is taken in the ground plane, so how far the camera tilts up or down does not
    // change what counts as in view.
    const float along = glm::dot(glm::normalize(glm::vec2(to.x, to.z)), glm::normalize(glm::vec2(forward.x, forward.z)));
    // Rounding can lift the dot product of two unit vectors just above 1, where acos gives NaN;
    // the comparison would then be false and an item straight ahead would go uncounted. The clamp
    // prevents that.
    if (glm::length(to) < 150.0f && std::acos(glm::clamp(along, -1.0f, 1.0f)) < halfView) ++seen[it.kind];
  }
  // Indexing the map gives 0 for a kind that was not seen, so an absent kind lowers the sum and
  // fails the limit.
  EXPECT_GE(seen[world::SceneryKind::Pine] + seen[world::SceneryKind::BroadTree], 40) << "trees in view";
  EXPECT_GE(seen[world::SceneryKind::Bush], 10) << "bushes in view";
  EXPECT_GE(seen[world::SceneryKind::Rock] + seen[world::SceneryKind::BigRock], 5) << "rocks in view";
  // The track runs on ahead of the jeep.
  for (float ahead : {10.0f, 30.0f}) {
    // The direction is flattened before it is normalised, so the steps are full metres over the
    // ground even when the camera looks down. They start from the jeep, not from the camera.
    const glm::vec3 p = jeepAt + glm::normalize(glm::vec3(forward.x, 0, forward.z)) * ahead;
    EXPECT_EQ(w.surface(p), world::Surface::Track) << ahead << " m ahead";
  }
}

}  // namespace
