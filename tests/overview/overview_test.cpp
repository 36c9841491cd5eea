// OverViewScript: the 92 s intro, the skip through a rewarded advert (the intro ends once),
// weather and level choice, the loading sequence and the way back.
#include <gtest/gtest.h>

#include <optional>
#include <utility>

#include "support/service_fixture.h"
#include "game/game_settings.h"
#include "game/weather.h"
#include "overview/overview.h"
#include "platform/audio/audio_output.h"
#include "platform/audio/audio_source.h"
#include "platform/render/atmosphere.h"
#include "platform/services.h"
#include "platform/ui/ui_elements.h"

namespace {

constexpr int kIntroFrames = 92 * 60;

struct OverviewWorld : fixture::ServiceWorld {
  OverViewScript* ov = nullptr;
  eng::GameObject* canvas = nullptr;
  eng::GameObject* originalCutscene = nullptr;
  eng::GameObject* jeep = nullptr;

  void build() {
    engine.beginBuild();
    ov = make("Controller")->addComponent<OverViewScript>();
    canvas = make("Canvas");
    OverViewScript& o = *ov;
    o.environment = make("Environment", nullptr, false);
    jeep = make("Jeep", o.environment.get());
    o.cutscene = originalCutscene = make("Cutscene", nullptr, false);
    o.startUp = make("StartUp", nullptr, false);
    o.internetpanel = panel("internetpanel");
    o.AdNotAvailblePanel = panel("AdNotAvailblePanel");
    o.ModePanel = panel("ModePanel");
    o.LevelSelectionPanel = panel("LevelSelectionPanel");
    o.LoadingPanel = panel("LoadingPanel");
    o.AdLoadingPanel = panel("AdLoadingPanel");
    o.modeSkipBTn = make("modeSkipBTn", canvas, true);
    o.Cam = make("Cam");
    o.nullObj = make("nullObj");
    for (int i = 0; i < 5; ++i) {
      eng::GameObject* b = make("Level" + std::to_string(i), o.LevelSelectionPanel.get());
      b->addComponent<platform::Image>()->raycastTarget = false;
      fixture::bindButton(b, ov, "OverViewScript", "SelectLevel", i);
      make("Lock", b, true);
      make("Open", b, false);
      make("Marker", b, true);
      o.button.push_back(b);
    }
    o.weatherpanel = panel("weatherpanel");
    o.music = make("Music")->addComponent<platform::AudioSource>();
    o.overviewMusic = make("OverviewMusic")->addComponent<platform::AudioSource>();
    engine.endBuild();
  }
  void load() {
    build();
    frames(1);
  }
  eng::GameObject* panel(const std::string& name) { return make(name, canvas, false); }
  bool active(const eng::ObjRef& o) const { return o.activeInHierarchy(); }
  bool isOpen(int i) const {
    const eng::ObjRef& b = ov->button[static_cast<size_t>(i)];
    return b->getComponent<platform::Image>()->raycastTarget && !b.child(0)->activeSelf() && b.child(1)->activeSelf();
  }
  // The skip advert, paid out.
  void skip() {
    ov->ClickToSkipOverView();
    frames(1);
    ads.completeVideo();
  }
};

class Overview : public ::testing::Test, public OverviewWorld {};

// --- Start-up and the intro ---------------------------------------------------------------------------

TEST_F(Overview, StartUpBeginsTheIntro) {
  build();
  EXPECT_TRUE(active(ov->environment)) << "first step";
  EXPECT_FALSE(active(ov->cutscene)) << "the intro belongs to the second step";
  EXPECT_FALSE(OverViewScript::instance.get() == ov);
  frames(1);
  EXPECT_TRUE(active(ov->cutscene));
  EXPECT_TRUE(active(ov->startUp));
  EXPECT_FALSE(active(ov->Cam));
  EXPECT_TRUE(ov->overviewMusic->isPlaying());
  EXPECT_EQ(trace.audio("Music"), std::vector<std::string>{"stop"});
  EXPECT_EQ(OverViewScript::instance.get(), ov);
  EXPECT_EQ(ads.calls, (std::vector<std::string>{"ShowBannerTopLeft", "ShowBannerTopRight"}));
}

TEST(OverviewMusic, BothClipsFollowTheStoredMusicVolume) {
  // A stored 0 is a choice, not an absence; with nothing stored the music plays at full volume.
  const std::pair<std::optional<float>, float> cases[] = {{0.25f, 0.25f}, {0.0f, 0.0f}, {std::nullopt, 1.0f}};
  for (const auto& [stored, expected] : cases) {
    OverviewWorld w;
    if (stored) w.store.SetFloat("musicVol", *stored);
    w.load();
    EXPECT_FLOAT_EQ(w.ov->music->volume, expected);
    EXPECT_FLOAT_EQ(w.ov->overviewMusic->volume, expected);
  }
}

TEST_F(Overview, IntroEndsAfterNinetyTwoSecondsOfGameTime) {
  load();
  frames(kIntroFrames - 1);
  EXPECT_TRUE(active(ov->cutscene));
  EXPECT_FALSE(active(ov->weatherpanel));
  frames(1);
  EXPECT_FALSE(active(ov->cutscene));
  EXPECT_TRUE(active(ov->weatherpanel));
  EXPECT_TRUE(active(ov->Cam));
  EXPECT_TRUE(ov->music->isPlaying());
  EXPECT_FALSE(ov->overviewMusic->isPlaying());
  EXPECT_FALSE(active(ov->modeSkipBTn));
  EXPECT_FALSE(active(ov->startUp)) << "the intro's caption ends with it, off the weather panel";
}

TEST_F(Overview, IntroStandsStillWhileTimeIsStopped) {
  load();
  engine.setTimeScale(0.0f);
  frames(kIntroFrames + 60);
  EXPECT_TRUE(active(ov->cutscene));
  engine.setTimeScale(1.0f);
  frames(kIntroFrames - 1);
  EXPECT_TRUE(active(ov->cutscene));
  frames(1);
  EXPECT_FALSE(active(ov->cutscene));
}

// --- Skip ----------------------------------------------------------------------------------------------

TEST_F(Overview, SkipEndsTheIntroAtOnceAndSwapsInThePlaceholder) {
  load();
  stepFor(10.0);
  trace.clear();
  ov->ClickToSkipOverView();
  EXPECT_TRUE(ov->isSkipMode);
  EXPECT_EQ(trace.logLines(), std::vector<std::string>{"skip kr du?"});
  frames(1);
  ads.completeVideo();
  EXPECT_EQ(trace.logLines(), (std::vector<std::string>{"skip kr du?", "hu gaya skip?1", "hu gaya skip?"}));
  EXPECT_FALSE(ov->isSkipMode);
  EXPECT_FALSE(originalCutscene->activeSelf());
  EXPECT_EQ(ov->cutscene, ov->nullObj);
  EXPECT_FALSE(active(ov->startUp)) << "the intro's caption goes with the skipped intro";
  EXPECT_TRUE(active(ov->weatherpanel));
  EXPECT_TRUE(active(ov->Cam));
  EXPECT_TRUE(ov->music->isPlaying());
  EXPECT_FALSE(ov->overviewMusic->isPlaying());
  EXPECT_FALSE(active(ov->modeSkipBTn));
}

// The intro ends once. Its own clock running out after a skip, or a skip paid out after its
// clock ran out, finds a player who has chosen the weather and leaves the trail choice alone.
TEST(OverviewIntroEnd, ASecondEndLeavesThePlayerOnTheTrailChoice) {
  struct Case {
    const char* name;
    int framesBeforeSkip;  // the skip's payout comes a frame later
  };
  for (const Case& c : {Case{"skipped at 10 s, then the intro's clock runs out", 600},
                        Case{"the intro ran out, then a late skip payout", kIntroFrames}}) {
    SCOPED_TRACE(c.name);
    OverviewWorld w;
    w.load();
    w.frames(c.framesBeforeSkip);
    if (c.framesBeforeSkip >= kIntroFrames) {
      ASSERT_TRUE(w.active(w.ov->weatherpanel)) << "the intro's own end";
      w.ov->Night();
      w.trace.clear();
      w.skip();
    } else {
      w.skip();
      ASSERT_TRUE(w.active(w.ov->weatherpanel)) << "the skip's end";
      w.ov->Night();
      w.trace.clear();
    }
    EXPECT_FALSE(w.active(w.ov->weatherpanel));
    w.frames(2 * kIntroFrames);
    EXPECT_FALSE(w.active(w.ov->weatherpanel)) << "the weather panel stays away";
    EXPECT_TRUE(w.active(w.ov->LevelSelectionPanel)) << "the trail choice stays up";
    EXPECT_FALSE(w.ov->isSkipMode) << "the request was paid out";
    EXPECT_FALSE(w.originalCutscene->activeSelf());
    EXPECT_FALSE(w.active(w.ov->startUp));
    EXPECT_TRUE(w.active(w.ov->Cam));
    EXPECT_TRUE(w.ov->music->isPlaying());
    EXPECT_FALSE(w.ov->overviewMusic->isPlaying());
    EXPECT_TRUE(w.trace.audio("Music").empty()) << "the menu music is not started again";
    EXPECT_EQ(w.store.lookup("Weather"), StoredValue(std::string("Night")));
  }
}

TEST(OverviewGate, SkipGateFailuresLeaveTheIntroRunning) {
  struct Case {
    bool network, ready;
    const char* panel;
  };
  for (const Case& c : {Case{false, true, "Canvas/internetpanel"}, Case{true, false, "Canvas/AdNotAvailblePanel"}}) {
    SCOPED_TRACE(c.panel);
    OverviewWorld w;
    w.load();
    w.device.setNetworkOverride(c.network);
    w.ads.rewardedReady = c.ready;
    w.trace.clear();
    w.ov->ClickToSkipOverView();
    EXPECT_TRUE(w.engine.find(c.panel)->activeSelf());
    EXPECT_FALSE(w.ov->isSkipMode);
    EXPECT_TRUE(w.trace.logLines().empty()) << "no log line without a video";
    EXPECT_EQ(w.ads.count("ShowRewardedVideo"), 0);
    w.frames(119);
    EXPECT_TRUE(w.engine.find(c.panel)->activeSelf());
    w.frames(1);
    EXPECT_FALSE(w.engine.find(c.panel)->activeSelf());
    EXPECT_TRUE(w.active(w.ov->cutscene));
  }
}

TEST_F(Overview, ClosedSkipVideoKeepsTheRequestUntilAPayout) {
  load();
  ov->ClickToSkipOverView();
  ads.closeVideo();
  ov->ClickToSkipOverView();  // tapped again while waiting
  ads.closeVideo();
  EXPECT_TRUE(ov->isSkipMode);
  frames(kIntroFrames);
  EXPECT_TRUE(active(ov->weatherpanel)) << "the intro ran to its end";
  EXPECT_TRUE(ov->isSkipMode);
  skip();
  EXPECT_FALSE(ov->isSkipMode);
}

// --- Weather and levels --------------------------------------------------------------------------------

TEST(OverviewLevels, WeatherOpensTheUnlockedLevels) {
  struct Case {
    void (OverViewScript::*op)();
    const char* weather;
    std::optional<int> unlocked;
    int openUpTo;
  };
  const Case cases[] = {{&OverViewScript::Day, "Day", std::nullopt, 0},
                        {&OverViewScript::Night, "Night", 2, 2},
                        {&OverViewScript::Rainy, "Rainy", 7, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.weather);
    OverviewWorld w;
    if (c.unlocked) w.store.SetInt("UnlockedLevels", *c.unlocked);
    w.load();
    w.ov->weatherpanel.setActive(true);
    (w.ov->*c.op)();
    EXPECT_EQ(w.store.lookup("Weather"), StoredValue(std::string(c.weather)));
    EXPECT_FALSE(w.active(w.ov->weatherpanel));
    EXPECT_TRUE(w.active(w.ov->LevelSelectionPanel));
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(w.isOpen(i), i <= c.openUpTo) << i;
      // A card looks as it is: a locked one its lock alone, an open one its mark and marker.
      const eng::ObjRef& b = w.ov->button[static_cast<size_t>(i)];
      EXPECT_EQ(b.child(0)->activeSelf(), i > c.openUpTo) << "lock of " << i;
      EXPECT_EQ(b.child(2)->activeSelf(), i <= c.openUpTo) << "marker of " << i;
    }
  }
}

// The intro's country shows the stored weather from the first frame, the player's choice at
// once, the jeep carrying the night's headlights; the look ends with the scene.
TEST(OverviewLevels, TheWorldIsLitInTheStoredThenTheChosenWeather) {
  const auto sameLook = [](const platform::Atmosphere& a, frame::Weather w) {
    const platform::Atmosphere want = frame::atmosphereFor(w);
    return a.active && a.sunColor == want.sunColor && a.stars == want.stars && a.raining == want.raining &&
           a.fogDensity == want.fogDensity;
  };
  struct RainAudio : platform::NullAudioOutput {
    std::optional<bool> rain;
    void setRain(bool on) override { rain = on; }
  } sound;
  {
    OverviewWorld w;
    platform::services().audio = &sound;
    w.store.SetString("Weather", "Night");
    w.load();
    EXPECT_TRUE(sameLook(platform::worldAtmosphere(), frame::Weather::Night));
    EXPECT_EQ(platform::worldAtmosphere().headlightCarrier, w.jeep->handle());
    EXPECT_EQ(sound.rain, false);
    w.ov->Rainy();
    EXPECT_TRUE(sameLook(platform::worldAtmosphere(), frame::Weather::Rainy));
    EXPECT_TRUE(platform::worldIsRaining());
    EXPECT_EQ(sound.rain, true) << "and it sounds like rain";
    w.ov->Day();
    EXPECT_TRUE(sameLook(platform::worldAtmosphere(), frame::Weather::Day));
    w.ov->Rainy();
    w.ov->ModeBackBtn();
    w.frames(1);
    EXPECT_FALSE(platform::worldAtmosphere().active) << "the weather ends with the overview";
    EXPECT_EQ(sound.rain, false) << "and its rain stops";
  }
  {
    OverviewWorld w;  // nothing stored: by day
    w.load();
    EXPECT_TRUE(sameLook(platform::worldAtmosphere(), frame::Weather::Day));
  }
}

TEST_F(Overview, ChoosingALevelLoadsGamePlayAfterTheAdvertAndLoadingScreens) {
  load();
  ov->Day();
  ov->SelectLevel(2);
  EXPECT_EQ(store.GetInt("SelectedLevel"), 2);
  for (const eng::ObjRef& b : ov->button) EXPECT_FALSE(b.child(2)->activeSelf());
  EXPECT_TRUE(active(ov->AdLoadingPanel));
  stepFor(3.5);
  EXPECT_EQ(ads.count("ShowInterstitial"), 1);
  EXPECT_EQ(ads.calls.back(), "ShowRectangleBannerBottomLeft");
  stepFor(0.2);
  EXPECT_FALSE(active(ov->AdLoadingPanel));
  EXPECT_TRUE(active(ov->LoadingPanel));
  stepFor(2.0 - 1.0 / 60);
  EXPECT_TRUE(loadedScenes.empty());
  frames(1);  // 5.7 s after the tap
  EXPECT_EQ(loadedScenes, std::vector<std::string>{"GamePlay"});
}

TEST_F(Overview, LoadingUsesWallClockThenGameTime) {
  load();
  ov->SelectLevel(0);
  engine.setTimeScale(0.0f);
  stepFor(3.7);
  EXPECT_TRUE(active(ov->LoadingPanel)) << "the advert part runs in wall-clock time";
  stepFor(5.0);
  EXPECT_TRUE(loadedScenes.empty()) << "the last 2 s are game time";
  engine.setTimeScale(1.0f);
  stepFor(2.0);
  EXPECT_EQ(loadedScenes, std::vector<std::string>{"GamePlay"});
}

TEST_F(Overview, TwoLevelTapsKeepTheLastChoiceAndTheFirstSequenceLoads) {
  load();
  ov->SelectLevel(1);
  stepFor(1.0);
  ov->SelectLevel(3);
  EXPECT_EQ(store.GetInt("SelectedLevel"), 3);
  stepFor(4.7 - 1.0 / 60);
  EXPECT_TRUE(loadedScenes.empty());
  frames(1);  // 5.7 s after the first tap
  EXPECT_EQ(loadedScenes, std::vector<std::string>{"GamePlay"});
  EXPECT_EQ(store.GetInt("SelectedLevel"), 3);
}

// --- Leaving -------------------------------------------------------------------------------------------

TEST_F(Overview, BackLoadsTheMainMenuAtOnce) {
  load();
  ov->ModeBackBtn();
  EXPECT_TRUE(loadedScenes.empty()) << "applied at the end of the frame";
  frames(1);
  EXPECT_EQ(loadedScenes, std::vector<std::string>{"MainMenu"});
  EXPECT_EQ(ads.count("ShowInterstitial"), 0);
  EXPECT_FALSE(OverViewScript::instance.live());
}

TEST_F(Overview, ModeSelectionLinkOpensTheSameSettingAsTheMenu) {
  frame::GameSettings s;
  s.links.modeSelection = "https://example.com/offroad/games/parking";
  frame::installGameSettings(s);
  load();
  ov->ModeSelectionLink();
  frame::installGameSettings(frame::GameSettings{});
  EXPECT_EQ(device.openedUrls(), std::vector<std::string>{"https://example.com/offroad/games/parking"});
}

}  // namespace
