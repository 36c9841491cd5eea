// The level intro: each level's start block, length and end block; the rewarded skip and how it
// differs from the unskipped end; the placeholder after the engine start; the skip's gate.
#include <gtest/gtest.h>

#include "level_test_support.h"
#include "level_world.h"

namespace leveltest {
namespace {

// Plays each level's intro frame by frame and checks the scene during it, one frame before its end
// and on the end frame. A table of these cases drives the unskipped run; the skip tests then cut
// in early and compare with what that run leaves. A skip has two stages: OnSkipTrue checks network
// and video and raises isSkipCutScene, and SkipLevelCutScene ends the cut scene. The intro's own
// wait goes on after a skip, so both endings can reach the same objects.
struct IntroCase {
  int levelNo;
  // Seconds of game time from the start step to the end block.
  double length;
  std::vector<std::string> shownDuring;   // active while the intro plays
  std::vector<std::string> hiddenDuring;  // inactive while the intro plays
  std::string filmed;                     // the cut scene object, hidden again at the end
  // The passenger is hidden as the vehicle wakes, so true means the end block brought it back.
  bool passengerAtEnd;
};

// Level 5 is the odd one: it keeps the main camera, films an object inside its own level root and
// offers no skip button.
const IntroCase kIntros[] = {
    {1, 39.0, {"Canvas/SkipBtn", "CutScenes/Cut1"}, {"Canvas/Controls", "Cameras/MainCam"}, "CutScenes/Cut1", true},
    {2, 25.25, {"Canvas/SkipBtn", "CutScenes/Cut2"}, {"Canvas/Controls", "Cameras/MainCam"}, "CutScenes/Cut2", true},
    {3, 25.0, {"Canvas/SkipBtn", "CutScenes/Cut3", "Set/SnowArea"}, {"Canvas/Controls", "Cameras/MainCam"},
     "CutScenes/Cut3", true},
    {4, 53.0, {"Canvas/SkipBtn", "CutScenes/Cut4", "Set/ArmedSnow"}, {"Canvas/Controls", "Cameras/MainCam"},
     "CutScenes/Cut4", true},
    {5, 7.0, {"Cameras/MainCam", "Levels/Level5/Intro"}, {"Canvas/Controls", "Canvas/SkipBtn"},
     "Levels/Level5/Intro", false},
};

TEST(Intro, EachLevelPlaysItsCutSceneForItsLengthThenOffersTheEngineStart) {
  for (const IntroCase& c : kIntros) {
    SCOPED_TRACE("level " + std::to_string(c.levelNo));
    LevelWorld w({.selectedLevel = c.levelNo - 1});
    w.step();
    // Read after the first step, because that step starts the intro. The loop below stops when one
    // more frame would reach the length, and its 1e-9 absorbs the rounding of summed frame times.
    const double started = w.e.time();
    for (const auto& p : c.shownDuring) EXPECT_TRUE(w.active(p)) << p;
    for (const auto& p : c.hiddenDuring) EXPECT_FALSE(w.active(p)) << p;
    if (c.levelNo == 2) {
      EXPECT_TRUE(w.gp->CutSceneMusic[1]->isPlaying());
    }

    while (w.e.time() + kDt < started + c.length - 1e-9) w.step();
    EXPECT_FALSE(w.active("Canvas/EngineStartBtn")) << "one frame before the end";
    w.step();
    EXPECT_NEAR(w.e.time() - started, c.length, 1e-9);
    const int k = c.levelNo - 1;
    EXPECT_TRUE(w.active("Canvas/EngineStartBtn"));
    EXPECT_TRUE(w.active("Cameras/MainCam"));
    EXPECT_TRUE(w.active("Checkpoints/Check" + std::to_string(k + 1)));
    EXPECT_FALSE(w.active("Canvas/SkipBtn"));
    EXPECT_FALSE(w.active(c.filmed));
    EXPECT_FALSE(w.active("Canvas/Controls")) << "controls come back with the engine start only";
    EXPECT_EQ(w.active("Jeeps/Jeep0/Passanger"), c.passengerAtEnd);
    if (c.levelNo == 2) {
      EXPECT_FALSE(w.gp->CutSceneMusic[1]->isPlaying()) << "level 2's music ends with it";
      // The stop comes right after the checkpoint object and before the skip button goes.
      std::vector<std::string> order;
      // Keeps the end frame's events for three paths, in trace order. The exact comparison also
      // means that each path appears once in that frame.
      for (const auto& ev : w.trace.events) {
        if (ev.t < started + c.length - 1e-9) continue;
        const std::string path = ev.line.value("path", "");
        if (path == "Checkpoints/Check2" || path == "Audio/CutMusic1" || path == "Canvas/SkipBtn") order.push_back(path);
      }
      EXPECT_EQ(order, (std::vector<std::string>{"Checkpoints/Check2", "Audio/CutMusic1", "Canvas/SkipBtn"}));
    }
  }
}

TEST(Intro, AnotherLevelNumberHasNoIntro) {
  LevelWorld w({.selectedLevel = 5, .levels = 6});
  w.step();
  // Guards the rest of the test: an index clamped to the fifth level would give LevelNo 5, which
  // has an intro.
  ASSERT_EQ(w.gp->LevelNo, 6);
  // Longer than the longest intro, level 4's 53 s.
  w.stepFor(60.0);
  EXPECT_TRUE(w.active("Canvas/Controls"));
  EXPECT_TRUE(w.active("Cameras/MainCam"));
  EXPECT_FALSE(w.active("Canvas/SkipBtn"));
  EXPECT_FALSE(w.active("Canvas/EngineStartBtn"));
}

// A paid skip shows what the intro's end shows: the checkpoint markers come on and level 2's
// intro music stops, so the level is never left without its markers or with that music looping.
TEST(IntroSkip, PayoutEndsTheCutSceneAtOnceAndShowsWhatTheIntrosEndShows) {
  LevelWorld w({.selectedLevel = 1});
  w.step();
  w.stepFor(5.0);
  // Raised by hand, as OnSkipTrue does once a video is ready, so the payout runs without an
  // advert.
  w.gp->isSkipCutScene = true;
  // Kept to compare with later, since the payout replaces this slot with the placeholder after its
  // 0.1 s wait.
  const eng::ObjRef cut = w.gp->cutScenes[1];
  w.gp->SkipLevelCutScene();
  EXPECT_FALSE(w.active("CutScenes/Cut2")) << "hidden at once";
  EXPECT_FALSE(w.gp->CutSceneMusic[1]->isPlaying()) << "the intro's music goes with it";
  EXPECT_FALSE(w.gp->skiped) << "the rest follows 0.1 s later";
  EXPECT_EQ(w.gp->cutScenes[1], cut);
  w.step(2);
  EXPECT_EQ(w.gp->cutScenes[1], w.gp->nullObj) << "the slot no longer reaches the cut scene";
  EXPECT_TRUE(w.gp->skiped);
  EXPECT_FALSE(w.gp->isSkipCutScene);
  EXPECT_TRUE(w.active("Cameras/MainCam"));
  EXPECT_TRUE(w.active("Jeeps/Jeep0/Passanger"));
  EXPECT_TRUE(w.active("Canvas/EngineStartBtn"));
  EXPECT_FALSE(w.active("Canvas/SkipBtn"));
  EXPECT_TRUE(w.active("Checkpoints/Check2")) << "the markers, as after the intro's end";

  // The intro's own wait still ends at 25.25 s and then changes nothing.
  w.trace.clear();
  // 5 s before the skip, two frames after it and these 25 s add up to more than 30 s, past the
  // intro's 25.25 s.
  w.stepFor(25.0);
  EXPECT_TRUE(w.active("Checkpoints/Check2"));
  EXPECT_FALSE(w.gp->CutSceneMusic[1]->isPlaying());
  EXPECT_TRUE(w.trace.of("active").empty()) << "no object changes when the skipped intro's wait ends";
}

TEST(IntroSkip, OnLevelFiveTheSkipGoesStraightToItsEnd) {
  LevelWorld w({.selectedLevel = 4});
  w.step();
  w.gp->SkipLevelCutScene();
  // Checked with no step in between, so the whole payout has to run inside the call.
  EXPECT_TRUE(w.gp->skiped) << "no cut scene to hide, no wait";
  EXPECT_TRUE(w.active("Canvas/EngineStartBtn"));
  // Here skip and intro end differ: level 5's unskipped end leaves the passenger hidden.
  EXPECT_TRUE(w.active("Jeeps/Jeep0/Passanger"));
}

TEST(IntroSkip, AfterTheEngineStartTheSkipAndTheIntroEndTouchOnlyThePlaceholder) {
  struct Case {
    const char* name;
    bool skip;
  };
  for (const Case& c : {Case{"skip payout", true}, Case{"intro end", false}}) {
    LevelWorld w;
    w.step();
    w.stepFor(2.0);
    // Pressed while the intro still runs. EngineStart points enginestartBtn at the placeholder, so
    // a later activation through that field reaches "Null" and not the button.
    w.gp->EngineStart();
    ASSERT_EQ(w.gp->enginestartBtn, w.gp->nullObj);
    if (c.skip) {
      w.gp->isSkipCutScene = true;
      w.gp->SkipLevelCutScene();
      w.step(2);
    } else {
      // With the 2 s already played this makes 42 s, past level 1's 39 s.
      w.stepFor(40.0);
    }
    EXPECT_FALSE(w.active("Canvas/EngineStartBtn")) << c.name << ": the button never returns";
    EXPECT_TRUE(w.activeSelf("Null")) << c.name << ": the placeholder took the activation";
  }
}

TEST(IntroSkip, GateShowsItsPanelsForTwoSecondsOfGameTimeAndAsksOnlyWhenOnline) {
  struct Case {
    const char* name;
    bool online, ready;
    const char* panel;  // shown for 2 s, or null
    bool flag;
    std::vector<std::string> calls;
  };
  // The offline case has a video ready and still makes no advert call, so the network is checked
  // first.
  const Case cases[] = {
      {"offline", false, true, "Canvas/Internet", false, {}},
      {"no video", true, false, "Canvas/AdNotAvailable", false, {"IsRewardedVideoReady"}},
      {"video ready", true, true, nullptr, true, {"IsRewardedVideoReady", "ShowRewardedVideo"}},
  };
  for (const Case& c : cases) {
    LevelWorld w;
    w.step();
    w.device.setNetworkOverride(c.online);
    w.ads.setRewardedReady(c.ready);
    // Drops the banner calls of the start step, which adCalls would otherwise list.
    w.trace.clear();
    w.gp->OnSkipTrue();
    EXPECT_EQ(w.gp->isSkipCutScene, c.flag) << c.name;
    EXPECT_EQ(adCalls(w.trace), c.calls) << c.name;
    if (c.panel) {
      EXPECT_TRUE(w.active(c.panel)) << c.name;
      // 3 s of frames with time stopped is more than the panel's 2 s, so a wait on real time or on
      // frames would hide it here.
      w.e.setTimeScale(0.0f);
      w.stepFor(3.0);
      EXPECT_TRUE(w.active(c.panel)) << c.name << ": paused, the panel stays";
      w.e.setTimeScale(1.0f);
      // 1.95 s and the next frame make exactly 2 s; the paused frames count for nothing.
      w.stepFor(1.95);
      EXPECT_TRUE(w.active(c.panel)) << c.name;
      w.step();
      EXPECT_FALSE(w.active(c.panel)) << c.name << ": hidden after 2 s of game time";
    }
    EXPECT_FALSE(w.active("Canvas/Internet") && c.online) << c.name;
  }
}

TEST(IntroSkip, CompletedVideoPaysOutThroughTheDispatchAndClosedOneLeavesTheFlag) {
  LevelWorld w({.selectedLevel = 2});
  w.step();
  w.ads.setNextRewardedOutcome(platform::TestAdNetwork::Outcome::Close);
  w.gp->OnSkipTrue();
  // Both waits in this test come to 20 s, short of level 3's intro of 25 s. What changes is
  // therefore the payout's work and not the intro's own end.
  w.stepFor(10.0);
  EXPECT_TRUE(w.gp->isSkipCutScene) << "a closed video leaves the request raised";
  EXPECT_FALSE(w.gp->skiped);
  EXPECT_TRUE(w.active("CutScenes/Cut3"));

  // OnSkipTrue asks for a video only when one is ready, so readiness is set again for the second
  // request.
  w.ads.setRewardedReady(true);
  w.ads.setNextRewardedOutcome(platform::TestAdNetwork::Outcome::Complete);
  w.gp->OnSkipTrue();
  w.stepFor(10.0);
  EXPECT_TRUE(w.gp->skiped);
  EXPECT_FALSE(w.gp->isSkipCutScene);
  EXPECT_FALSE(w.active("CutScenes/Cut3"));
  EXPECT_TRUE(w.active("Canvas/EngineStartBtn"));
}

}  // namespace
}  // namespace leveltest
