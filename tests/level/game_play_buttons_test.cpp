// The level screen's buttons: engine start, music, controls, gas, respawn.
#include <gtest/gtest.h>

#include "level_test_support.h"
#include "level_world.h"
#include "platform/physics/rigid_body.h"
#include "vehicle_parts.h"

namespace leveltest {
namespace {

// Presses GamePlay's button handlers directly on a scene made by LevelWorld and checks the outcome
// in object activity, the store, the vehicles and the trace. Each world takes a step before the
// press, because the start step picks the vehicle and reads the figures the handlers rely on. The
// control scheme does not belong to a world, so tests that depend on it set it themselves.
TEST(GamePlayButtons, EngineStartShowsControlsStartsMusicLaterAndRetiresTheButton) {
  LevelWorld w;
  w.step();
  // LevelWorld makes this button inactive and the intro has not ended yet, so it is shown by hand
  // to make its retiring a visible change.
  w.obj("Canvas/EngineStartBtn")->setActive(true);
  const double pressed = w.e.time();
  w.gp->EngineStart();
  EXPECT_TRUE(playerEngineRunning(w));
  EXPECT_TRUE(w.active("Canvas/Controls"));
  EXPECT_FALSE(w.active("Canvas/EngineStartBtn"));
  EXPECT_EQ(w.gp->enginestartBtn, w.gp->nullObj) << "the placeholder stands in from now on";
  EXPECT_FALSE(w.gp->music->isPlaying());
  // 0.45 s and the single frame after it add up to the 0.5 s delay, so the two checks enclose the
  // moment the music starts.
  w.stepFor(0.45);
  EXPECT_FALSE(w.gp->music->isPlaying()) << "not before 0.5 s";
  w.step();
  EXPECT_TRUE(w.gp->music->isPlaying());
  const auto played = plays(w.trace, "Audio/music");
  ASSERT_EQ(played.size(), 1u);
  EXPECT_NEAR(played[0] - pressed, 0.5, 1e-9);
}

TEST(GamePlayButtons, MusicChangeCyclesTheThreeTracksAndIgnoresAForeignClip) {
  LevelWorld w;
  w.step();
  std::vector<std::string> heard;
  // Four presses for three tracks: the music starts on track1, so the third press shows the wrap
  // past track3.
  for (int i = 0; i < 4; ++i) {
    w.gp->OnMusicChange();
    heard.push_back(w.gp->music->clip.name);
  }
  EXPECT_EQ(heard, (std::vector<std::string>{"track2", "track3", "track1", "track2"}));
  EXPECT_EQ(plays(w.trace, "Audio/music").size(), 4u) << "each change plays";

  // Without the stop the last track would still be playing below. The trace is cleared after it,
  // so the stop's own entry does not count.
  w.gp->music->Stop();
  w.gp->music->clip = {"jingle"};
  w.trace.clear();
  w.gp->OnMusicChange();
  EXPECT_EQ(w.gp->music->clip.name, "jingle");
  EXPECT_FALSE(w.gp->music->isPlaying());
  EXPECT_TRUE(w.trace.of("audio").empty());
}

// Every press changes what is on screen, the first one included, whichever scheme an earlier
// level left in force.
TEST(GamePlayButtons, ControlChangeAlternatesFromTheSchemeInForce) {
  using S = ControlSchemeForTest;
  struct Case {
    S before;
    std::vector<S> schemes;
    std::vector<int> stored;
  };
  const Case cases[] = {
      {S::SteeringWheel, {S::TouchScreen, S::SteeringWheel, S::TouchScreen, S::SteeringWheel}, {1, 0, 1, 0}},
      {S::TouchScreen, {S::SteeringWheel, S::TouchScreen, S::SteeringWheel, S::TouchScreen}, {0, 1, 0, 1}},
  };
  for (const Case& c : cases) {
    LevelWorld w;
    // Has to precede the step: the start step rewrites "control type" from the scheme in force,
    // and the first press works from that value.
    setControlSchemeForTest(c.before);  // left over from an earlier level
    w.step();
    std::vector<S> schemes;
    std::vector<int> stored;
    for (int i = 0; i < 4; ++i) {
      w.gp->Controlchnge();
      schemes.push_back(currentControlScheme());
      stored.push_back(w.store.GetInt("control type"));
    }
    EXPECT_EQ(schemes, c.schemes);
    EXPECT_EQ(stored, c.stored);
  }
  LevelWorld w;
  setControlSchemeForTest(S::SteeringWheel);
  w.step();

  // Written after the step, since the start step puts its own value under this key.
  w.store.SetInt("control type", 5);
  w.gp->Controlchnge();
  EXPECT_EQ(currentControlScheme(), S::SteeringWheel) << "an unknown value changes nothing";
  EXPECT_EQ(w.store.GetInt("control type"), 5);
}

TEST(GamePlayButtons, SetControlsAppliesTheWheelLastWhenBothKeysAsk) {
  using S = ControlSchemeForTest;
  struct Case {
    int touch, steering;
    S before, expect;
  };
  // With {1, 2} both keys ask and the wheel wins, although touch was in force. With {2, 1} the 1
  // under "Steering" does not ask for the wheel, so touch stays.
  const Case cases[] = {
      {0, 0, S::SteeringWheel, S::SteeringWheel}, {0, 0, S::TouchScreen, S::TouchScreen},
      {1, 0, S::SteeringWheel, S::TouchScreen},   {0, 2, S::TouchScreen, S::SteeringWheel},
      {1, 2, S::TouchScreen, S::SteeringWheel},   {2, 1, S::TouchScreen, S::TouchScreen},
  };
  for (const Case& c : cases) {
    LevelWorld w;
    w.step();
    setControlSchemeForTest(c.before);
    w.store.SetInt("TochScreen", c.touch);
    w.store.SetInt("Steering", c.steering);
    w.gp->SetControls();
    EXPECT_EQ(currentControlScheme(), c.expect) << c.touch << "/" << c.steering;
  }
}

TEST(GamePlayButtons, GasShowsAndHidesTheSmokeOfTheActiveVehicle) {
  LevelWorld w({.selectedIndex = 1});
  w.step();
  w.gp->OnGasDown();
  EXPECT_TRUE(w.active("Jeeps/Jeep1/Smoke"));
  w.gp->OnGasUp();
  EXPECT_FALSE(w.active("Jeeps/Jeep1/Smoke"));
  // Reads the smoke's own flag: Jeep0 is inactive, so a check through its parents would pass even
  // with the smoke switched on.
  EXPECT_FALSE(w.activeSelf("Jeeps/Jeep0/Smoke"));
}

TEST(GamePlayButtons, RespawnMovesTheVehicleToTheStoredPose) {
  LevelWorld w;
  w.step();
  JeepCollisions* jc = w.collisions(0);
  jc->Pos = {5.0f, 1.0f, -3.0f};
  jc->Ros = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
  w.gp->OnRespwan();
  EXPECT_NEAR(glm::length(w.jeep(0)->position() - jc->Pos), 0.0f, 1e-5f);
  // The dot product of two unit quaternions is 1 when they are the same rotation with the same
  // sign.
  EXPECT_NEAR(glm::dot(w.jeep(0)->rotation(), jc->Ros), 1.0f, 1e-5f);
}

TEST(GamePlayButtons, RespawnAtSpeedStopsTheVehicleDead) {
  LevelWorld w({.physics = true});
  auto* body = w.jeep(0)->getComponent<platform::RigidBody>();
  body->useGravity = false;  // no ground in this world
  w.step();
  body->setVelocity({0.0f, -15.0f, 12.0f});  // falling and driving on
  body->setAngularVelocity({2.0f, 0.0f, 1.0f});
  w.step(3);
  JeepCollisions* jc = w.collisions(0);
  jc->Pos = {-20.0f, 3.0f, 40.0f};
  jc->Ros = glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0));
  w.gp->OnRespwan();
  // One frame of physics after the respawn: a velocity that was kept would carry the body well
  // past the 1e-3 tolerance on its position.
  w.step();
  EXPECT_NEAR(glm::length(body->velocity()), 0.0f, 1e-4f) << "a kept velocity fires a falling vehicle into the ground";
  EXPECT_NEAR(glm::length(body->angularVelocity()), 0.0f, 1e-4f);
  EXPECT_NEAR(glm::length(w.jeep(0)->position() - jc->Pos), 0.0f, 1e-3f) << "stays on the respawn pose";
  EXPECT_EQ(dragOf(*w.jeep(0)), 0.0f) << "drag untouched";
}

TEST(GamePlayButtons, DriveSettingsChangeEveryVehicleActiveOrNot) {
  struct Case {
    const char* name;
    void (GamePlay::*op)();
    DriveValues expect;
  };
  const Case cases[] = {{"FourX", &GamePlay::FourX, {1400.0f, 16.0f, 0.35f}}};
  for (const Case& c : cases) {
    LevelWorld w({.selectedIndex = 1});
    w.step();
    (w.gp->*c.op)();
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(driveValuesOf(*w.jeep(i)), c.expect) << c.name << " on Jeep" << i << (i == 0 ? " (inactive)" : "");
    }
    EXPECT_EQ(plays(w.trace, "Audio/GearChange").size(), 1u) << c.name << ": gear sound once";
  }
}

// The tow (FourX) and its end (TwoX) leave every vehicle with the figures it had before: a
// vehicle bought for its engine keeps it after level 3's tow.
TEST(GamePlayButtons, TowEndRestoresEachVehiclesOwnFigures) {
  // The two sets differ from each other and from the tow's figures, so a mix-up between vehicles
  // or a missed restore shows.
  const DriveValues own[] = {{900.0f, 60.0f, 0.25f}, {1800.0f, 75.0f, 0.3f}};
  // The second pass ends a tow that never began; the figures must stay as they were then too.
  for (bool towFirst : {true, false}) {
    LevelWorld w({.selectedIndex = 1});
    for (int i = 0; i < 2; ++i) setDriveValuesOf(*w.jeep(i), own[i]);
    w.step();  // the start step reads them
    if (towFirst) {
      w.gp->FourX();
      ASSERT_EQ(driveValuesOf(*w.jeep(0)), (DriveValues{1400.0f, 16.0f, 0.35f}));
    }
    w.gp->TwoX();
    for (int i = 0; i < 2; ++i)
      EXPECT_EQ(driveValuesOf(*w.jeep(i)), own[i]) << "Jeep" << i << (towFirst ? " after the tow" : "");
    EXPECT_EQ(plays(w.trace, "Audio/GearChange").size(), towFirst ? 2u : 1u);
  }
}

}  // namespace
}  // namespace leveltest
