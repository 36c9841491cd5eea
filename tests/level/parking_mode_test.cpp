// GamePlay in parking mode: the challenge root instead of the career level, no intro, and the
// won challenge's best time, payout and unlock of the next challenge.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "level/parking_challenge.h"
#include "level_test_support.h"
#include "level_world.h"
#include "platform/vehicle/vehicle_camera.h"

namespace leveltest {
namespace {

// Only mode 2 selects a challenge. A missing mode and an unknown one both play the career, and in
// each row the root of the same number on the other side must stay inactive.
TEST(ParkingMode, StartsTheChallengeOfTheSelectedLevelWithoutAnIntro) {
  struct Case {
    std::optional<int> mode;
    int selected;
    const char* active;    // the root that plays
    const char* inactive;  // the one that does not
    bool parking;
  };
  const Case cases[] = {
      {2, 2, "Parking/Challenge3", "Levels/Level3", true},
      {2, 9, "Parking/Challenge5", "Levels/Level5", true},  // clamped to the last challenge
      {1, 1, "Levels/Level2", "Parking/Challenge2", false},
      {std::nullopt, 0, "Levels/Level1", "Parking/Challenge1", false},
      {5, 0, "Levels/Level1", "Parking/Challenge1", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.active);
    LevelWorld w({.selectedLevel = c.selected, .parkingLevels = 5});
    // The mode can still be written after the world is built, since the level starts on the first
    // step. Written after that step it would come too late.
    if (c.mode) w.store.SetInt("Mode", *c.mode);
    w.step();
    EXPECT_EQ(w.gp->parkingMode(), c.parking);
    EXPECT_TRUE(w.active(c.active));
    EXPECT_FALSE(w.active(c.inactive));
    if (c.parking) {
      // LevelNo counts from 1 while the selection counts from 0: a selection of 9 is clamped to 4
      // and gives 5.
      EXPECT_EQ(w.gp->LevelNo, std::min(c.selected, 4) + 1);
      EXPECT_TRUE(w.active("Canvas/EngineStartBtn")) << "no intro to wait out";
      EXPECT_TRUE(w.active("Cameras/MainCam"));
      EXPECT_FALSE(w.active("Canvas/SkipBtn"));
      EXPECT_FALSE(w.active("Canvas/Controls"));
      for (auto* cut : {"CutScenes/Cut1", "CutScenes/Cut2", "CutScenes/Cut3", "CutScenes/Cut4"})
        EXPECT_FALSE(w.active(cut));
      // The checks above cover just the first frame. Running 60 s, 1200 frames, also catches a
      // delayed intro step that would switch the checkpoint on later.
      w.stepFor(60.0);
      EXPECT_FALSE(w.active("Checkpoints/Check3")) << "the career's intro never ends into the challenge";
    }
    if (c.mode && *c.mode == 5) {
      EXPECT_TRUE(anyWarningContains(w.trace, "\"Mode\" holds 5"));
    }
  }
}

// The unlock value is the zero-based index of the highest open challenge. A win raises it to the
// selected index plus one, capped at 4, but leaves a larger stored value alone: winning 2 with 2
// stored gives 3, winning 1 with 3 stored keeps 3.
TEST(ParkingMode, AWinPaysLikeTheCareerKeepsTheBestTimeAndOpensTheNextChallenge) {
  struct Case {
    const char* label;
    int selected;
    std::optional<int> unlocked;    // "UnlockedLevels2" before
    // When empty, the key is not written at all, which differs from a stored 0 that could pass for
    // an unbeatable time.
    std::optional<float> best;      // the challenge's "ParkingBest" before
    float seconds;                  // the run's time
    int unlockedAfter;
    float bestAfter;
  };
  const Case cases[] = {
      {"first win on a fresh store", 0, std::nullopt, std::nullopt, 31.6f, 1, 31.6f},
      {"the highest open one", 2, 2, std::nullopt, 40.0f, 3, 40.0f},
      {"beating the best time", 1, 3, 35.0f, 30.5f, 3, 30.5f},
      {"not beating it", 1, 3, 25.0f, 30.5f, 3, 25.0f},
      {"the last challenge opens nothing more", 4, 4, std::nullopt, 28.8f, 4, 28.8f},
      {"a tampered unlock is never lowered", 4, 99, std::nullopt, 28.8f, 99, 28.8f},
      {"a negative unlock counts as the first", 0, -3, std::nullopt, 20.0f, 1, 20.0f},
      {"a negative best time counts as none", 3, 3, -1.0f, 50.0f, 4, 50.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    LevelWorld w({.selectedLevel = c.selected, .coins = 100, .parkingLevels = 5});
    w.store.SetInt("Mode", 2);
    // The key ends in the zero-based index, so the third challenge keeps its time under
    // "ParkingBest2".
    const std::string bestKey = "ParkingBest" + std::to_string(c.selected);
    if (c.unlocked) w.store.SetInt("UnlockedLevels2", *c.unlocked);
    if (c.best) w.store.SetFloat(bestKey, *c.best);
    w.step();
    // Called only after a step, so the level has started in parking mode when the result comes in.
    w.gp->ParkingComplete(c.seconds);
    // No frame is stepped between the win and these two reads, so a best time or payout that
    // waited for the panel would fail. The payout is 420 on top of the 100 coins given.
    EXPECT_FLOAT_EQ(w.store.GetFloat(bestKey), c.bestAfter) << "written at once";
    EXPECT_EQ(w.store.GetInt("Coins"), 520) << "the career's payout, at once";
    w.stepFor(3.6);
    EXPECT_TRUE(w.active("Canvas/CompletePanel")) << "the career's panel after its advert break";
    EXPECT_EQ(w.store.GetInt("UnlockedLevels2"), c.unlockedAfter);
    // Looks for the key itself, since reading a number could not tell an absent entry from a
    // stored zero.
    EXPECT_FALSE(w.store.lookup("UnlockedLevels")) << "the career's progress is untouched";
    // The other challenges must have no entry at all, which catches a time filed under the wrong
    // index.
    for (int i = 0; i < 5; ++i)
      if (i != c.selected) {
        EXPECT_FALSE(w.store.lookup("ParkingBest" + std::to_string(i)));
      }
  }
}

// The selections 3 and 4 sit on either side of the limit: 3 still has a successor, while 4 keeps
// its stored selection and leads to the menu.
TEST(ParkingMode, NextPlaysTheFollowingChallengeAndGoesHomeAfterTheLast) {
  for (int selected : {0, 3, 4}) {
    SCOPED_TRACE(selected);
    LevelWorld w({.selectedLevel = selected, .parkingLevels = 5});
    w.store.SetInt("Mode", 2);
    // Must be set before the button is pressed, so the load it leads to builds an empty scene and
    // is recorded.
    w.acceptSceneLoads();
    w.step();
    w.gp->NextBtn();
    w.stepFor(6.0);
    if (selected < 4) {
      EXPECT_EQ(w.store.GetInt("SelectedLevel"), selected + 1);
      // The lookup gives -1 when the scene was never asked for, so any time from 0 up proves a
      // request.
      EXPECT_GE(w.loadRequestedAt("GamePlay"), 0.0);
    } else {
      EXPECT_EQ(w.store.GetInt("SelectedLevel"), 4);
      EXPECT_GE(w.loadRequestedAt("MainMenu"), 0.0);
    }
  }
}


// The challenge's own start-up: its HUD and rules, the respawn pose at its start point, the
// respawn button open and the follow camera raised.
TEST(ParkingMode, TheChallengeMakesItsStartTheRespawnPoseAndRaisesTheCamera) {
  LevelWorld w({.parkingLevels = 5});
  w.store.SetInt("Mode", 2);
  eng::GameObject* root = w.obj("Parking/Challenge1");
  eng::GameObject* start = w.e.createObject("StartPoint", root);
  start->setPosition({50.0f, 2.0f, 80.0f});
  // Created inactive, so finding it active later shows that the challenge switched it on.
  eng::GameObject* hud = w.e.createObject("ParkingHud", w.obj("Canvas"), false);
  auto* challenge = root->addComponent<ParkingChallenge>();
  challenge->title = "Cone lane";
  challenge->rules = "Park in the bay.\nA cone +5 s.";
  challenge->startPoint = start;
  challenge->hud = hud;
  challenge->rulesText = w.e.createObject("Rules", hud)->addComponent<platform::Text>();
  challenge->timerText = w.e.createObject("Timer", hud)->addComponent<platform::Text>();
  // The challenge's fields and the mode are all in place before this first step, because start-up
  // reads them.
  w.step(2);
  EXPECT_TRUE(w.active("Canvas/ParkingHud"));
  EXPECT_EQ(challenge->rulesText->text, "Cone lane: Park in the bay.\nA cone +5 s.");
  EXPECT_EQ(challenge->timerText->text, "0 s of 60 s");
  EXPECT_EQ(challenge->state(), ParkingChallenge::State::Waiting) << "no clock before the engine runs";
  EXPECT_TRUE(w.obj("Canvas/RespawnBtn")->getComponent<platform::Button>()->interactable);
  auto* camera = w.gp->drvCam.get();
  ASSERT_NE(camera, nullptr);
  // Compared with the challenge's own fields instead of fixed numbers, so tuning their defaults
  // does not break the test.
  EXPECT_FLOAT_EQ(camera->getDistance(), challenge->cameraDistance);
  EXPECT_FLOAT_EQ(camera->getHeight(), challenge->cameraHeight);

  // Moves the jeep well away first. Without this the position check could not tell a respawn from
  // a jeep that never moved. No step follows the call, so the put-back has to be immediate.
  w.jeep(0)->setPosition({0.0f, 1.0f, 0.0f});
  w.gp->OnRespwan();
  EXPECT_EQ(w.jeep(0)->position(), glm::vec3(50.0f, 2.0f, 80.0f));
  // Leaving the challenge takes its HUD with it.
  root->setActive(false);
  EXPECT_FALSE(w.active("Canvas/ParkingHud"));
}

}  // namespace
}  // namespace leveltest
