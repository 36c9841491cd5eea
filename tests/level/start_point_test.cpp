// The start point: one delayed move of the selected vehicle onto its pose.
#include <gtest/gtest.h>

#include "level/start_point.h"
#include "level_test_support.h"
#include "level_world.h"

namespace leveltest {
namespace {

// Builds a start point under the given level's root. The pose is set before the component is
// added, so it is already in place whenever that component wakes and reads it.
eng::GameObject* startPoint(LevelWorld& w, const std::string& level, glm::vec3 at, float yawDegrees) {
  auto* o = w.e.createObject("Start", w.e.find("Levels/" + level), true);
  o->setPosition(at);
  o->setRotation(glm::angleAxis(glm::radians(yawDegrees), glm::vec3(0, 1, 0)));
  o->addComponent<Spwan>();  // wakes when its level root is activated
  return o;
}

TEST(StartPoint, MovesTheSelectedVehicleOnceShortlyAfterTheLevelStarts) {
  LevelWorld w({.selectedLevel = 1, .selectedIndex = 1});
  // Raising the parent makes local and world poses differ. A move written as a local position
  // would leave the jeep at y = 6 instead of 1.
  w.obj("Jeeps")->setPosition({0.0f, 5.0f, 0.0f});  // the vehicle's world pose is what moves
  startPoint(w, "Level2", {4.0f, 1.0f, -2.0f}, 90.0f);
  w.step();
  ASSERT_TRUE(w.active("Levels/Level2/Start"));
  EXPECT_NEAR(glm::length(w.jeep(1)->position() - glm::vec3(0, 5, 0)), 0.0f, 1e-5f) << "not in the start frame";
  w.step();
  EXPECT_NEAR(glm::length(w.jeep(1)->position() - glm::vec3(4, 1, -2)), 0.0f, 1e-5f);
  // A yaw of 90 degrees about +Y turns the forward axis from +Z to +X.
  EXPECT_NEAR(glm::dot(w.jeep(1)->forward(), glm::vec3(1, 0, 0)), 1.0f, 1e-5f);
  EXPECT_NEAR(glm::length(w.jeep(0)->position() - glm::vec3(0, 5, 0)), 0.0f, 1e-5f) << "only the selected one";

  // Parked away from the start point, so a second move within the next second would show.
  w.jeep(1)->setPosition({50.0f, 0.0f, 50.0f});
  w.stepFor(1.0);
  EXPECT_NEAR(glm::length(w.jeep(1)->position() - glm::vec3(50, 0, 50)), 0.0f, 1e-5f) << "no repeat";
}

TEST(StartPoint, TwoStartPointsEachMoveOnceAndTheLaterWins) {
  LevelWorld w;
  startPoint(w, "Level1", {1.0f, 0.0f, 0.0f}, 0.0f);
  // Created inactive, so during the first two steps only the first start point can act.
  auto* later = w.e.createObject("Start2", w.e.find("Levels/Level1"), false);
  later->setPosition({9.0f, 0.0f, 9.0f});
  later->addComponent<Spwan>();
  w.step(2);
  EXPECT_NEAR(glm::length(w.jeep(0)->position() - glm::vec3(1, 0, 0)), 0.0f, 1e-5f);
  later->setActive(true);
  w.step();
  EXPECT_NEAR(glm::length(w.jeep(0)->position() - glm::vec3(9, 0, 9)), 0.0f, 1e-5f);
}

TEST(StartPoint, AnIndexOutsideTheVehiclesLeavesThemWhereTheyAre) {
  LevelWorld w;
  auto* start = startPoint(w, "Level1", {7.0f, 0.0f, 7.0f}, 0.0f);
  w.step();
  // Changed between the level's start and the delayed move, so the index read at the move is what
  // gets tested.
  w.gp->selectedJeep = 4;
  w.step();
  EXPECT_NEAR(glm::length(w.jeep(0)->position()), 0.0f, 1e-5f);
  EXPECT_TRUE(anyWarningContains(w.trace, "outside GamePlay.jeeps"));
  (void)start;
}

}  // namespace
}  // namespace leveltest
