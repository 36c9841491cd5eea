// What a camera leaves out: boxes and spheres against its view volume, scenery beyond its
// reach (smaller things sooner), and ground chunks out of view or far away drawn coarser.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/engine.h"
#include "engine/object.h"
#include "platform/physics/terrain_collider.h"
#include "platform/render/camera.h"
#include "platform/render/camera_view.h"
#include "platform/render/frustum.h"
#include "platform/render/render_list.h"
#include "platform/render/renderer.h"
#include "platform/render/scenery_shapes.h"
#include "platform/render/terrain_chunks.h"
#include "world/scenery_list.h"
#include "support/terrain_file_writer.h"

namespace {

using platform::Box3;

// A camera at the origin looking along +Z: 90 degrees wide and high, near 1, far 100 unless asked.
platform::Frustum lookingAlongZ(float farClip = 100.0f) {
  // The view matrix applies first, then the projection. With 90 degrees each way and a square
  // aspect, the side planes lie where |x| = z and |y| = z, so the cases below can be checked by
  // hand: 20 m ahead the view reaches 20 m to each side.
  return platform::Frustum(glm::perspectiveLH_NO(glm::radians(90.0f), 1.0f, 1.0f, farClip) *
                           glm::lookAtLH(glm::vec3(0), glm::vec3(0, 0, 1), glm::vec3(0, 1, 0)));
}

TEST(Frustum, BoxesInsideOutsideAndStraddling) {
  struct Case {
    const char* name;
    Box3 box;
    bool seen;
  };
  // A box counts as seen when some part of it is inside, even if no corner is. The box across the
  // left edge has its near side at x = -15, inside the limit of -20 at z = 20, while the one
  // wholly left stops at -25, outside even the limit of -22 at z = 22. The ground plane has all
  // its corners behind the eye or beyond the far plane, so a test of corners alone would lose it.
  const Case cases[] = {
      {"ahead, wholly inside", {{-1, -1, 10}, {1, 1, 12}}, true},
      {"behind the eye", {{-1, -1, -12}, {1, 1, -10}}, false},
      {"round the eye, across the near plane", {{-2, -2, -2}, {2, 2, 2}}, true},
      {"across the left edge", {{-30, -1, 20}, {-15, 1, 22}}, true},
      {"wholly left of the view", {{-40, -1, 20}, {-25, 1, 22}}, false},
      {"wholly right of the view", {{25, -1, 20}, {40, 1, 22}}, false},
      {"above the view", {{-1, 30, 20}, {1, 40, 22}}, false},
      {"below, reaching up into it", {{-1, -40, 20}, {1, -19, 22}}, true},
      {"beyond the far plane", {{-1, -1, 101}, {1, 1, 110}}, false},
      {"across the far plane", {{-1, -1, 95}, {1, 1, 110}}, true},
      {"a ground plane under everything", {{-500, -3, -500}, {500, -2, 500}}, true},
  };
  const platform::Frustum f = lookingAlongZ();
  for (const Case& c : cases) EXPECT_EQ(f.intersects(c.box), c.seen) << c.name;
}

TEST(Frustum, SpheresAndCarriedBoxes) {
  const platform::Frustum f = lookingAlongZ();
  EXPECT_TRUE(f.intersectsSphere({0, 0, 50}, 1.0f));
  EXPECT_FALSE(f.intersectsSphere({0, 0, -5}, 1.0f));
  // The near plane at z = 1 is 6 m from this centre, so a radius of 6 only just reaches it, and
  // contact has to count as seen.
  EXPECT_TRUE(f.intersectsSphere({0, 0, -5}, 6.0f)) << "big enough to reach past the near plane";
  // The edge at z = 20 is x = -20, but the plane slants at 45 degrees, so its distance is 10 /
  // sqrt(2), about 7.07: more than a radius of 5 and less than the 8 tried next.
  EXPECT_FALSE(f.intersectsSphere({-30, 0, 20}, 5.0f)) << "10 m left of the edge, 7 m off its plane";
  EXPECT_TRUE(f.intersectsSphere({-30, 0, 20}, 8.0f));

  // A box turned a quarter about Y and moved: the world box around it.
  const glm::mat4 m = glm::rotate(glm::translate(glm::mat4(1.0f), {10, 0, 0}), glm::radians(90.0f), {0, 1, 0});
  // The turn applies before the move and takes (x, y, z) to (z, y, -x). The box's z of 0 to 2
  // becomes x 0 to 2, then 10 to 12 after the move, and its x of 0 to 4 becomes z -4 to 0.
  const Box3 b = platform::transformBox({{0, 0, 0}, {4, 1, 2}}, m);
  EXPECT_NEAR(b.min.x, 10.0f, 1e-4f);
  EXPECT_NEAR(b.max.x, 12.0f, 1e-4f);
  EXPECT_NEAR(b.min.z, -4.0f, 1e-4f);
  EXPECT_NEAR(b.max.z, 0.0f, 1e-4f);
  // The distance is to the nearest point of the box, and a point inside it is at distance zero.
  EXPECT_FLOAT_EQ(platform::distanceToBox({0, 0, 0}, {{3, -1, -1}, {5, 1, 1}}), 3.0f);
  EXPECT_FLOAT_EQ(platform::distanceToBox({4, 0, 0}, {{3, -1, -1}, {5, 1, 1}}), 0.0f);
}

TEST(SceneryDistance, BigThingsReachFartherThanSmallOnes) {
  struct Case {
    float radius, distance, reach;
  };
  // The figures fit a share of radius / 3 held between a quarter and one. A radius of 1.5 gives a
  // half, so 100 of 200 and 500 of 1000; 0.3 would give a tenth, which is raised to a quarter, so
  // 50.
  const Case cases[] = {
      {4.0f, 200.0f, 200.0f},  // a pine: all of it
      {3.0f, 200.0f, 200.0f},
      {1.5f, 200.0f, 100.0f},  // a big rock: half
      {0.3f, 200.0f, 50.0f},   // a pebble: never under a quarter
      {1.5f, 1000.0f, 500.0f},
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(platform::sceneryReach(c.radius, c.distance), c.reach) << "radius " << c.radius;

  platform::NullRenderer r(64, 64);
  EXPECT_FLOAT_EQ(r.sceneryDistance(), platform::Renderer::kMaxSceneryDistance) << "all of it until asked";
  r.setSceneryDistance(300.0f);
  EXPECT_FLOAT_EQ(r.sceneryDistance(), 300.0f);
  r.setSceneryDistance(5.0f);
  EXPECT_FLOAT_EQ(r.sceneryDistance(), platform::Renderer::kMinSceneryDistance);
  r.setSceneryDistance(1e9f);
  EXPECT_FLOAT_EQ(r.sceneryDistance(), platform::Renderer::kMaxSceneryDistance);
  // NaN compares false with both limits, so a plain clamp would let it through; the distance must
  // still end up at a usable value, the maximum.
  r.setSceneryDistance(std::nanf(""));
  EXPECT_FLOAT_EQ(r.sceneryDistance(), platform::Renderer::kMaxSceneryDistance);
}

world::SceneryItem item(world::SceneryKind kind, float x, float z) {
  world::SceneryItem it;
  it.kind = kind;
  it.x = x;
  it.z = z;
  return it;
}

// This counts mesh instances, not items: one pine adds 3 and one bush adds 1, which is why the
// expected numbers below are parts.
size_t drawnParts(const std::array<std::vector<platform::RenderInstance>, platform::kSceneryMeshCount>& batches) {
  size_t n = 0;
  for (const auto& b : batches) n += b.size();
  return n;
}

TEST(SceneryDistance, ACameraDrawsTheItemsInViewAndReach) {
  using K = world::SceneryKind;
  struct Case {
    const char* name;
    world::SceneryItem item;
    size_t parts;  // drawn with the scenery distance at 200 m
  };
  // The bush at 150 m is nearer than the 200 m setting but beyond its own shorter reach. The last
  // pine stands at x = -23, 3 m outside the edge at z = 20, and is still drawn whole, so the check
  // must use the item's extent and not only its position.
  const Case cases[] = {
      {"a pine ahead, near", item(K::Pine, 0, 20), 3},
      {"a pine ahead, 190 m off", item(K::Pine, 0, 190), 3},
      {"a pine ahead, past the distance", item(K::Pine, 0, 230), 0},
      {"a bush ahead, near", item(K::Bush, 0, 20), 1},
      {"a bush ahead, where the pines still show", item(K::Bush, 0, 150), 0},
      {"a rock 40 m ahead", item(K::Rock, 0, 40), 1},
      {"a pine behind the camera", item(K::Pine, 0, -20), 0},
      {"a pine far to the side", item(K::Pine, -80, 20), 0},
      {"a pine whose crown reaches into view from beside it", item(K::Pine, -23, 20), 3},
  };
  // The far plane is put at 1000 m so that the pine at 230 m can only be left out by the scenery
  // distance.
  const platform::Frustum f = lookingAlongZ(1000.0f);
  uint32_t stamp = 9000;  // a handle of its own for each list, so nothing kept is reused
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    world::SceneryList list;
    list.items = {c.item};
    const platform::SceneryField field{eng::Handle{1, ++stamp}, &list, glm::mat4(1.0f)};
    EXPECT_EQ(drawnParts(platform::visibleScenery(field, f, glm::vec3(0), 200.0f)), c.parts);
  }
  // With every distance allowed and the whole row in view, every part of every item is drawn.
  world::SceneryList row;
  for (int i = 0; i < 8; ++i) row.items.push_back(item(static_cast<K>(i), 0, 10.0f + 6.0f * i));
  const platform::SceneryField field{eng::Handle{1, ++stamp}, &row, glm::mat4(1.0f)};
  size_t all = 0;
  for (const auto& b : platform::sceneryRenderInstances(field).batches) all += b.size();
  EXPECT_EQ(drawnParts(platform::visibleScenery(field, f, glm::vec3(0), platform::kAllScenery)), all);
}

// A flat 321 x 321 terrain file of 2 m cells (a level's size), all grass.
std::filesystem::path writeFlatTerrain() {
  const auto file = std::filesystem::temp_directory_path() /
                    ("culling-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + ".terrain");
  // 321 samples a side make 320 cells of 2 m, which is the 640 m used below to work out how many
  // chunks the map has.
  test_support::writeTerrainFile(
      file, {.side = 321, .cell = 2.0f}, [](uint32_t, uint32_t) { return uint16_t{0}; },
      [](uint32_t, uint32_t) { return uint8_t{1}; });
  return file;
}

TEST(GroundChunks, TheListHoldsTheChunksInViewNearOnesFinest) {
  const auto file = writeFlatTerrain();
  eng::Engine e;
  auto* t = e.createObject("Ground")->addComponent<platform::TerrainCollider>();
  t->heightmap = file.string();
  // The test stops here if the file was not taken as a grid, since the chunk counts below would
  // then say nothing about culling.
  ASSERT_EQ(t->form(), platform::TerrainCollider::Form::Grid);
  // 2 m up in the map's first chunk, looking along the map's x axis.
  eng::GameObject* eye = e.createObject("Camera");
  eye->setLocalPosition({10, 2, 20});
  // A quarter turn about Y swings the view from +Z to +X, so chunks with a smaller x than the
  // eye's 10 lie behind it.
  eye->setLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
  auto* cam = eye->addComponent<platform::Camera>();
  const platform::RenderList list = platform::gatherRenderList(e, *cam, 320, 180);

  int ground = 0, finest = 0, coarsest = 0;
  for (const platform::RenderBatch& b : list.pass(platform::RenderPass::Opaque)) {
    if (b.mesh.kind != platform::MeshKey::Kind::Ground) continue;
    ++ground;
    // A piece number packs chunk and level together as chunk * levels + level: with 3 levels,
    // piece 7 would be chunk 2 at level 1. Division gives back the chunk and the remainder the
    // level, where 0 is the finest.
    const auto& chunk = b.mesh.chunks->chunks[static_cast<size_t>(b.mesh.piece / b.mesh.chunks->levels)];
    const int level = b.mesh.piece % b.mesh.chunks->levels;
    // The chunk's far side is compared, with 1 m to spare, so the chunk the camera stands in
    // passes although part of it is behind the eye.
    EXPECT_GE(chunk.bounds.max.x, 10.0f - 1.0f) << "nothing behind the camera";
    if (chunk.column == 0 && chunk.row == 0) {
      EXPECT_EQ(level, 0) << "the chunk under the camera is finest";
    }
    finest += level == 0;
    coarsest += level == platform::kTerrainLods - 1;
  }
  EXPECT_GT(ground, 2);
  // Rounding up counts a partly filled chunk at the map's edge, so side * side is the whole map,
  // and drawing fewer shows that some were culled.
  const int side = static_cast<int>(std::ceil(640.0f / platform::kChunkMetres));
  EXPECT_LT(ground, side * side) << "of the map's chunks only those in view";
  EXPECT_GE(finest, 1);
  EXPECT_GE(coarsest, 1) << "the far end of the map is coarse";
  std::filesystem::remove(file);
}

}  // namespace
