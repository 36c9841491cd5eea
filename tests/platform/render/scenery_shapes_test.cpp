// The scenery's meshes: a tree's trunk is the prism's sides alone (its ends stand in the ground
// and inside the leaves, never seen), half the prism's triangles, and every tree stands on one;
// the prism that shows its ends (a savanna tree's flat crowns) keeps them.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/scenery_shapes.h"
#include "world/scenery_list.h"

namespace {

using platform::SceneryMesh;

TEST(SceneryShapes, TreesStandOnOpenTrunksAndCrownsKeepTheirEnds) {
  const auto prism = platform::sceneryMesh(SceneryMesh::Prism);
  const auto trunk = platform::sceneryMesh(SceneryMesh::Trunk);
  ASSERT_FALSE(trunk.empty());
  EXPECT_EQ(trunk.size() * 2, prism.size()) << "half the triangles";
  int prismCaps = 0;
  for (const auto& v : prism) prismCaps += std::abs(v.normal.y) > 0.99f;
  EXPECT_GT(prismCaps, 0) << "the prism's ends face up and down";
  for (const auto& v : trunk) {
    EXPECT_LT(std::abs(v.normal.y), 0.01f) << "a trunk's faces are its sides";
    EXPECT_NEAR(std::hypot(v.position.x, v.position.z), 0.5f, 1e-4f) << "on the rim";
  }

  // Each tree's trunk is drawn in the trunk batch: one trunk instance a tree, none for a rock.
  world::SceneryList list;
  for (world::SceneryKind kind : {world::SceneryKind::Pine, world::SceneryKind::SavannaTree,
                                  world::SceneryKind::BroadTree, world::SceneryKind::Rock}) {
    world::SceneryItem item;
    item.kind = kind;
    list.items.push_back(item);
  }
  platform::SceneryField field;
  field.list = &list;
  const platform::SceneryRenderParts& parts = platform::sceneryRenderInstances(field);
  const auto& trunks = parts.items[static_cast<size_t>(SceneryMesh::Trunk)];
  ASSERT_EQ(trunks.size(), 3u);
  for (uint32_t i = 0; i < 3; ++i) EXPECT_EQ(trunks[i], i) << "item " << i << "'s trunk";
  EXPECT_EQ(parts.items[static_cast<size_t>(SceneryMesh::Prism)].size(), 2u) << "the savanna tree's two crowns";
}

}  // namespace
