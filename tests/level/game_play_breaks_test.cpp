// Pause, resume, restart and home: their advert breaks, wait kinds and time-scale handling.
#include <gtest/gtest.h>

#include "level_test_support.h"
#include "level_world.h"
#include "platform/physics/rigid_body.h"

namespace leveltest {
namespace {

// Presses GamePlay's pause, resume, restart and home and follows each break through the advert
// calls, the panels, the clocks and the requested scene. The advert cover shows at once, the
// interstitial comes at 3.5 s and the cover goes at 3.6 s. A pause then opens its panel and stops
// time, while restart and home show the loading panel and ask for the scene at 5.6 s. Which clock
// a wait counts on matters whenever the time scale is not 1, so tests change the scale on purpose.
TEST(GamePlayBreaks, PauseLetsTheLevelRunForThreePointSixSecondsOfWallClockThenFreezes) {
  // Half speed shows that the pause counts wall-clock time, not game time.
  for (float scale : {1.0f, 0.5f}) {
    LevelWorld w;
    w.step();
    w.e.setTimeScale(scale);
    w.trace.clear();
    const double pressedAt = w.e.realtime();
    w.gp->Pause();
    EXPECT_TRUE(w.active("Canvas/AdLoading"));
    EXPECT_EQ(adCalls(w.trace), (std::vector<std::string>{"ShowRectangleBannerBottomLeft"}));
    w.stepFor(3.45);
    EXPECT_EQ(w.e.timeScale(), scale) << "still driving under the advert panel";
    EXPECT_FALSE(w.active("Canvas/PausePanel"));
    w.stepFor(0.05);
    EXPECT_EQ(adCalls(w.trace).back(), "ShowInterstitial") << "at 3.5 s";
    EXPECT_FALSE(w.active("Canvas/PausePanel"));
    w.stepFor(0.1);
    EXPECT_TRUE(w.active("Canvas/PausePanel"));
    EXPECT_FALSE(w.active("Canvas/AdLoading"));
    EXPECT_EQ(w.e.timeScale(), 0.0f);
    const auto shown = w.trace.of("active", "Canvas/PausePanel");
    ASSERT_EQ(shown.size(), 1u);
    // At half speed 3.6 s of wall clock is only 1.8 s of game time, so a wait on game time would
    // have shown the panel at 7.2 s.
    EXPECT_NEAR(shown[0].rt - pressedAt, 3.6, 1e-9) << "scale " << scale;
    const double frozen = w.e.time();
    w.stepFor(5.0);
    EXPECT_DOUBLE_EQ(w.e.time(), frozen) << "game time stands still";
  }
}

TEST(GamePlayBreaks, ResumeUnfreezesHidesThePanelAndTheRectangleBanner) {
  LevelWorld w;
  w.step();
  w.gp->Pause();
  w.stepFor(3.6);
  // Resume is only tested if time really stands still at this point.
  ASSERT_EQ(w.e.timeScale(), 0.0f);
  w.trace.clear();
  w.gp->Resume();
  EXPECT_EQ(w.e.timeScale(), 1.0f);
  EXPECT_FALSE(w.active("Canvas/PausePanel"));
  EXPECT_EQ(adCalls(w.trace), (std::vector<std::string>{"HideBannerBottomLeft"}));
}

TEST(GamePlayBreaks, RestartAndHomeUnfreezeAtOnceAndLoadFivePointSixSecondsLater) {
  struct Case {
    const char* name;
    void (GamePlay::*op)();
    const char* scene;
  };
  const Case cases[] = {{"Restart", &GamePlay::Restart, "GamePlay"}, {"Home", &GamePlay::Home, "MainMenu"}};
  for (const Case& c : cases) {
    LevelWorld w;
    w.acceptSceneLoads();
    w.step();
    w.gp->Pause();
    w.stepFor(3.6);
    ASSERT_EQ(w.e.timeScale(), 0.0f);
    w.trace.clear();
    const double pressedAt = w.e.realtime();
    (w.gp->*c.op)();
    EXPECT_EQ(w.e.timeScale(), 1.0f) << c.name << " unfreezes at once";
    EXPECT_TRUE(w.active("Canvas/AdLoading")) << c.name;
    w.stepFor(3.5);
    // The whole list is compared, so these breaks ask for the interstitial alone, without the
    // rectangle banner that a pause shows.
    EXPECT_EQ(adCalls(w.trace), (std::vector<std::string>{"ShowInterstitial"})) << c.name;
    w.stepFor(0.1);
    EXPECT_TRUE(w.active("Canvas/Loading")) << c.name;
    EXPECT_FALSE(w.active("Canvas/AdLoading")) << c.name;
    w.stepFor(1.95);
    // A negative time means that no such load has been requested; 3.5 + 0.1 + 1.95 = 5.55 s have
    // passed.
    EXPECT_LT(w.loadRequestedAt(c.scene), 0.0) << c.name << ": not before 5.6 s";
    w.stepFor(0.05);
    EXPECT_NEAR(w.loadRequestedAt(c.scene, true) - pressedAt, 5.6, 1e-9) << c.name;
    // The request takes effect in the following step, so the scene name is read only after it.
    w.step();
    EXPECT_EQ(w.e.sceneName(), c.scene);
    EXPECT_EQ(w.e.timeScale(), 1.0f) << c.name << ": the next scene starts unpaused";
  }
}

TEST(GamePlayBreaks, RestartCountsGameTimeWhileHomeCountsWallClock) {
  struct Case {
    const char* name;
    void (GamePlay::*op)();
    const char* scene;
    bool loadsWhileFrozen;
  };
  const Case cases[] = {{"Restart", &GamePlay::Restart, "GamePlay", false},
                        {"Home", &GamePlay::Home, "MainMenu", true}};
  for (const Case& c : cases) {
    LevelWorld w;
    w.acceptSceneLoads();
    w.step();
    (w.gp->*c.op)();
    w.e.setTimeScale(0.0f);  // frozen again behind the sequence's back
    // Eight seconds is well past the 5.6 s break. Home's wall-clock waits run out, while restart's
    // game time stands still and its load is not requested.
    w.stepFor(8.0);
    EXPECT_EQ(w.loadRequestedAt(c.scene) >= 0.0, c.loadsWhileFrozen) << c.name;
  }
}

// From the Pause press the player's vehicle stands where it is: under the advert cover (where
// the level still runs) and under the pause panel; after Resume it drives on from rest.
TEST(GamePlayBreaks, PauseHoldsThePlayersVehicleStillUntilResume) {
  LevelWorld w({.physics = true});
  auto* body = w.jeep(0)->getComponent<platform::RigidBody>();
  body->useGravity = false;  // no ground in this world
  w.step();
  body->setVelocity({0.0f, 0.0f, 12.0f});
  w.step(3);
  // Makes sure the vehicle is really moving, or standing still later would prove nothing.
  ASSERT_GT(glm::length(body->velocity()), 11.0f);
  const glm::vec3 pressedAt = w.jeep(0)->position();
  w.gp->Pause();
  w.stepFor(3.0);
  // Time still runs at full scale here, so a vehicle left free at 12 m/s would be some 36 m
  // further on.
  EXPECT_NEAR(glm::length(w.jeep(0)->position() - pressedAt), 0.0f, 1e-3f) << "still under the cover";
  // Brings the total to 3.6 s, when the pause panel opens.
  w.stepFor(0.6);
  ASSERT_TRUE(w.active("Canvas/PausePanel"));
  w.stepFor(2.0);
  EXPECT_NEAR(glm::length(w.jeep(0)->position() - pressedAt), 0.0f, 1e-3f) << "still under the panel";
  w.gp->Resume();
  EXPECT_FALSE(body->kinematic()) << "its own flag is back";
  // Thirty frames of running time would carry the vehicle away if the speed from before the pause
  // were given back to it.
  w.step(30);
  EXPECT_NEAR(glm::length(w.jeep(0)->position() - pressedAt), 0.0f, 1e-3f) << "from rest, not at 12 m/s";
  EXPECT_NEAR(glm::length(body->velocity()), 0.0f, 1e-3f);
}

// A completion panel showing takes no pause (its panel would open beneath, with time stopped);
// a completion under the advert cover ends the break without the pause panel.
TEST(GamePlayBreaks, NoPauseUnderTheCompletionPanel) {
  {
    LevelWorld w;
    w.step();
    // Shown directly, without a completion, so the pause is refused because of the panel itself
    // and no other break is running.
    w.gp->CompletePanel.setActive(true);
    w.gp->Pause();
    EXPECT_FALSE(w.active("Canvas/AdLoading"));
    // Longer than the 3.6 s break, so a pause panel that was merely late would be seen.
    w.stepFor(4.0);
    EXPECT_FALSE(w.active("Canvas/PausePanel"));
    EXPECT_EQ(w.e.timeScale(), 1.0f);
  }
  {
    LevelWorld w({.physics = true});
    w.step();
    w.gp->Pause();
    w.stepFor(1.0);
    // The panel appears 1 s into the break, so the sequence has to look for it again when its wait
    // ends, not just at the press.
    w.gp->CompletePanel.setActive(true);
    w.stepFor(3.0);
    EXPECT_FALSE(w.active("Canvas/AdLoading"));
    EXPECT_FALSE(w.active("Canvas/PausePanel"));
    EXPECT_EQ(w.e.timeScale(), 1.0f);
    // No Resume follows in this case, so the break itself must release the vehicle, or it would
    // stay fixed while time runs on.
    EXPECT_FALSE(w.jeep(0)->getComponent<platform::RigidBody>()->kinematic()) << "the hold is let go";
  }
}

}  // namespace
}  // namespace leveltest
