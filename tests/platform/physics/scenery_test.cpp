// Scenery colliders: trunks and big rocks from a scenery file stop what falls on them, bushes
// let it through to the ground; a missing file gives no scenery and the game goes on.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "support/physics_fixture.h"
#include "platform/physics/scenery_collider.h"
#include "world/scenery_list.h"

namespace {

using physics_test::Build;

// A scenery file of (kind, x, z) items at scale 1 on the ground at y = 0.
std::string writeScenery(const std::string& name, const std::vector<std::tuple<uint8_t, float, float>>& items) {
  std::string b = "ORSC";
  auto put = [&](const void* p, size_t n) { b.append(static_cast<const char*>(p), n); };
  const uint16_t version = 1, reserved = 0, yaw = 0;
  const auto count = static_cast<uint32_t>(items.size());
  put(&version, 2);
  put(&reserved, 2);
  put(&count, 4);
  for (const auto& [kind, x, z] : items) {
    const uint8_t shade = 0;
    const float y = 0.0f, scale = 1.0f;
    put(&kind, 1);
    put(&shade, 1);
    put(&yaw, 2);
    put(&x, 4);
    put(&y, 4);
    put(&z, 4);
    put(&scale, 4);
  }
  const auto path = std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()) + ".scenery");
  std::ofstream(path, std::ios::binary) << b;
  return path.string();
}

class SceneryTest : public physics_test::PhysicsTest {
 protected:
  eng::GameObject* dropBall(glm::vec3 at) {
    eng::GameObject* b = object("Ball" + std::to_string(balls_++), at);
    body(b);
    sphere(b, 0.3f);
    return b;
  }
  int balls_ = 0;
};

TEST_F(SceneryTest, TrunksAndBigRocksAreSolidAndBushesAreNot) {
  const std::string file = writeScenery("solid", {{0, 0, 0}, {5, 10, 0}, {3, 20, 0}});
  world::forgetSceneryLists();
  eng::GameObject *onTrunk, *onRock, *onBush;
  {
    Build b(engine);
    ground();
    object("Scenery")->addComponent<platform::SceneryCollider>()->file = file;
    onTrunk = dropBall({0, 6, 0});
    onRock = dropBall({10, 6, 0});
    onBush = dropBall({20, 6, 0});
  }
  seconds(2);
  EXPECT_NEAR(onTrunk->position().y, 3.3f, 0.1f) << "resting on the 3 m trunk";
  EXPECT_GT(onRock->position().y, 1.0f) << "resting on the rock";
  EXPECT_NEAR(onBush->position().y, 0.3f, 0.05f) << "through the bush to the ground";
  std::filesystem::remove(file);
}

TEST_F(SceneryTest, AMissingFileGivesNoSceneryAndTheGameGoesOn) {
  world::forgetSceneryLists();
  eng::GameObject* ball;
  {
    Build b(engine);
    ground();
    object("Scenery")->addComponent<platform::SceneryCollider>()->file = "/nonexistent/level.scenery";
    ball = dropBall({0, 6, 0});
  }
  seconds(2);
  EXPECT_NEAR(ball->position().y, 0.3f, 0.05f);
}

}  // namespace
