// Playing scripts against a built scene with the headless services.
#include <gtest/gtest.h>

#include "platform/vehicle/vehicle_controller.h"

#include "autopilot/autopilot.h"
#include "script/script.h"
#include "script/script_player.h"
#include "platform/ui/ui_elements.h"
#include "probe.h"
#include "test_world.h"

namespace {

using runner::RunStatus;
using runner_test::RunnerProbe;
using runner_test::TestWorld;

// How one run ended and what it said. Ok means no command or check failed, Failed that something
// did while the script went on, Broken that the script stopped early, as after a failed scene
// load.
struct Played {
  RunStatus status;
  std::string errors;  // what the player printed on standard error
};

// Plays text in w. The text is parsed under the name t.script, which is why the expected messages
// carry t.script and a line number. The world is not reset, so a second call carries on with the
// same frame count, store and scene, while script line numbers start again at 1.
Played play(TestWorld& w, const std::string& text, double dt = 1.0 / 60, runner::Autopilot* autopilot = nullptr) {
  std::vector<std::string> problems;
  runner::Script script = runner::parseScript(text, "t.script", problems);
  EXPECT_TRUE(problems.empty()) << (problems.empty() ? "" : problems[0]);
  // The player gets the same dt that the callback steps the engine by, because it turns seconds
  // into frames with it: 0.5 s at 0.125 is 4 steps. The callback returns false once a scene load
  // has failed, which ends the run as Broken.
  runner::ScriptPlayer player(
      w.engine, dt,
      [&] {
        w.engine.step(dt);
        return w.engine.loadError().empty();
      },
      autopilot);
  // GoogleTest allows one stderr capture at a time. This one ends in the return statement, so the
  // next call can start its own.
  testing::internal::CaptureStderr();
  RunStatus status = player.play(script);
  return {status, testing::internal::GetCapturedStderr()};
}

// Needs a scene that holds a RunnerProbe, because the result is dereferenced without a null test;
// the scene Other has none.
RunnerProbe& probe(TestWorld& w) { return *w.engine.findComponent<RunnerProbe>(); }

// A press that finds nothing to act on is only noted in the trace. The run still ends Ok, so a
// mistyped path shows up as pressIgnored and not as a failure.
TEST(ScriptPlayer, PressesReachButtonsByPathFieldAndOperation) {
  TestWorld w;
  Played p = play(w,
                  "expect inactive RunnerProbe.panel\n"
                  "press Canvas/ShowBtn\n"
                  "expect active RunnerProbe.panel\n"
                  "press RunnerProbe.Pick(2)\n"
                  "press RunnerProbe.Pick(3)\n"
                  "press RunnerProbe.Pick(4)\n"     // no button: ignored
                  "press Canvas/Nope\n"             // no object: ignored
                  "press Canvas/Label\n"            // no button on it: ignored
                  "press Canvas/PickTwoLocked\n");  // a button that takes no press
  EXPECT_EQ(p.status, RunStatus::Ok) << p.errors;
  EXPECT_EQ(probe(w).calls, (std::vector<std::string>{"Pick 2", "Pick 3"}));
  // Three presses had no button to go to: Pick(4), Canvas/Nope and Canvas/Label. The locked button
  // does exist, so it is traced as a press with taken false instead.
  EXPECT_EQ(w.traced({"\"ev\":\"pressIgnored\""}).size(), 3u);
  EXPECT_EQ(w.traced({"\"ev\":\"press\"", "Canvas/PickTwoLocked", "\"taken\":false"}).size(), 1u);
  EXPECT_EQ(w.engine.frame(), 0u) << "presses act between frames";
}

// The window's pointer decides: a panel that takes touches hides what lies under it, one that
// does not lets the touch through, and closing the panel brings the button back in reach.
TEST(ScriptPlayer, PointerInputHonoursWhatCoversTheTarget) {
  TestWorld w("Covers");
  Played p = play(w,
                  "press Canvas/Under\n"             // under the cover: ignored
                  "press RunnerProbe.Pick(1)\n"      // its only bound button is covered
                  "slide Canvas/Volume 0.5\n"        // a slider under the cover
                  "click Canvas/Under\n"
                  "press Canvas/Open\n"              // under a panel that takes no touches
                  "press Canvas/Cover/CloseBtn\n"    // the button on the cover itself
                  "press Canvas/Under\n"
                  "slide Canvas/Volume 0.5\n");
  EXPECT_EQ(p.status, RunStatus::Ok) << p.errors;
  // Pick 2 comes from Canvas/Open, which stays reachable, and Pick 1 from Canvas/Under after
  // CloseBtn has removed the cover. The order shows that the earlier presses on Under did nothing.
  EXPECT_EQ(probe(w).calls, (std::vector<std::string>{"Pick 2", "Pick 1"}));
  // Two, because Pick(1) resolves to Canvas/Under and is refused for the same reason as the press
  // by path.
  EXPECT_EQ(w.traced({"\"ev\":\"pressIgnored\"", "Canvas/Under is covered by Canvas/Cover"}).size(), 2u);
  EXPECT_EQ(w.traced({"\"ev\":\"slideIgnored\"", "Canvas/Volume is covered by Canvas/Cover"}).size(), 1u);
  EXPECT_EQ(w.traced({"\"ev\":\"clickIgnored\"", "Canvas/Under is covered by Canvas/Cover"}).size(), 1u);
  EXPECT_EQ(w.traced({"\"ev\":\"press\"", "\"taken\":true"}).size(), 3u);
  EXPECT_FALSE(w.engine.find("Canvas/Cover")->activeInHierarchy());
  // Both slides ask for 0.5, so the value alone cannot tell which one worked; the single
  // slideIgnored above shows it was the second.
  EXPECT_FLOAT_EQ(w.engine.find("Canvas/Volume")->getComponent<platform::Slider>()->value, 0.5f);
}

// Eight checks and one press: two checks hold, the quoted label text and the last one, after
// ShowBtn. The failures in between do not stop later lines from running.
TEST(ScriptPlayer, FailedChecksAreReportedAndTheScriptGoesOn) {
  TestWorld w;
  Played p = play(w,
                  "expect active Canvas/Panel\n"
                  "expect text Canvas/Label \"Ready to go\"\n"
                  "expect text Canvas/Label Nope\n"
                  "expect scene Other\n"
                  "expect active Canvas/Nope\n"
                  "expect inactive Canvas/Nope\n"
                  "expect text Canvas/Panel Anything\n"
                  "press Canvas/ShowBtn\n"
                  "expect active Canvas/Panel\n");
  EXPECT_EQ(p.status, RunStatus::Failed);
  EXPECT_EQ(w.traced({"\"ev\":\"expect\"", "\"ok\":true"}).size(), 2u);
  EXPECT_EQ(w.traced({"\"ev\":\"expect\"", "\"ok\":false"}).size(), 6u);
  const char* messages[] = {
      "t.script:1: expect active Canvas/Panel failed: seen inactive (its own flag is off)\n",
      "t.script:3: expect text Canvas/Label Nope failed: seen \"Ready to go\"\n",
      "t.script:4: expect scene Other failed: seen Probe\n",
      "t.script:5: expect active Canvas/Nope failed: seen no object at Canvas/Nope\n",
      "t.script:6: expect inactive Canvas/Nope failed: seen no object at Canvas/Nope\n",
      "t.script:7: expect text Canvas/Panel Anything failed: seen Canvas/Panel has no text\n",
  };
  for (const char* m : messages) EXPECT_NE(p.errors.find(m), std::string::npos) << m << "\nin:\n" << p.errors;
}

TEST(ScriptPlayer, ActiveMeansActiveInHierarchy) {
  TestWorld w;
  // The slider's own flag is on, but its panel is off.
  Played p = play(w,
                  "expect inactive Canvas/Panel/HiddenSlider\n"
                  "expect active Canvas/Panel/HiddenSlider\n");
  EXPECT_EQ(p.status, RunStatus::Failed);
  EXPECT_NE(p.errors.find("t.script:2: expect active Canvas/Panel/HiddenSlider failed: seen inactive (its own flag "
                          "is on, a parent is inactive)"),
            std::string::npos)
      << p.errors;
}

TEST(ScriptPlayer, WaitsCountWholeFramesOfWallClockTime) {
  struct Case {
    const char* script;
    double dt;
    uint64_t frames;
    double gameTime;
  };
  // Part of a frame counts as a whole one: 0.25 s at 0.1 is 2.5 frames, so 3 run and game time
  // reaches 0.3. A wait of 0 runs none, so the second case has 60 + 5 = 65.
  const Case cases[] = {
      {"wait 1\n", 1.0 / 60, 60, 1.0},
      {"wait 1\nframes 5\nwait 0\n", 1.0 / 60, 65, 65.0 / 60},
      {"wait 0.25\n", 0.1, 3, 0.3},
      {"frames 0\n", 0.1, 0, 0.0},
  };
  for (const Case& c : cases) {
    TestWorld w;
    EXPECT_EQ(play(w, c.script, c.dt).status, RunStatus::Ok);
    EXPECT_EQ(w.engine.frame(), c.frames) << c.script;
    EXPECT_NEAR(w.engine.time(), c.gameTime, 1e-9) << c.script;
  }
}

TEST(ScriptPlayer, WaitsAreWallClockWhileGameTimeStandsStill) {
  TestWorld w;
  // With time scale 0, a wait measured in game time would not end. The player counts real seconds,
  // so 0.5 / 0.125 gives 4 frames.
  w.engine.setTimeScale(0.0f);
  EXPECT_EQ(play(w, "wait 0.5\n", 0.125).status, RunStatus::Ok);
  EXPECT_EQ(w.engine.frame(), 4u);
  EXPECT_DOUBLE_EQ(w.engine.realtime(), 0.5);
  EXPECT_DOUBLE_EQ(w.engine.time(), 0.0);
}

TEST(ScriptPlayer, KeysAndClicksAreSeenByTheNextFrameOnly) {
  TestWorld w;
  EXPECT_EQ(play(w, "frames 2\nkey escape\nclick Controller\nframes 3\nclick Canvas/Nope\nframes 1\n").status,
            RunStatus::Ok);
  // Frames 1 and 2 are over when the key and the click are given, so frame 3 sees them and frames
  // 4 and 5 no longer do. The click on a missing object adds nothing in frame 6.
  EXPECT_EQ(probe(w).escapeFrames, (std::vector<uint64_t>{3}));
  EXPECT_EQ(probe(w).mouseFrames, (std::vector<uint64_t>{3}));
  EXPECT_EQ(probe(w).hoverFrames, (std::vector<uint64_t>{3}));
  EXPECT_EQ(w.traced({"\"ev\":\"clickIgnored\"", "Canvas/Nope"}).size(), 1u);
}

TEST(ScriptPlayer, AHeldKeyStaysDownUntilReleased) {
  TestWorld w;
  EXPECT_EQ(play(w, "frames 1\nhold escape\nframes 3\nrelease escape\nframes 2\nkey escape\nframes 1\n").status,
            RunStatus::Ok);
  // Down once, in the first held frame, as a key pressed in the window; held until the release.
  EXPECT_EQ(probe(w).escapeFrames, (std::vector<uint64_t>{2, 7}));
  // Frame 1 runs before the hold, frames 2 to 4 during it, and 5 and 6 after the release. The
  // later key command counts as held too, in frame 7.
  EXPECT_EQ(probe(w).escapeHeldFrames, (std::vector<uint64_t>{2, 3, 4, 7}));
}

TEST(ScriptPlayer, AwaitsStopAsSoonAsTheyHoldAndFailAfterTheirTime) {
  TestWorld w;
  // Due after 0.5 s, which at 0.125 a frame is the fourth frame, well inside the 1 s the first
  // await allows.
  probe(w).invoke("ShowPanel", 0.5);
  Played p = play(w, "await active Canvas/Panel 1\n", 0.125);
  EXPECT_EQ(p.status, RunStatus::Ok) << p.errors;
  EXPECT_EQ(w.engine.frame(), 4u) << "stops at the frame the panel showed";

  p = play(w, "await inactive Canvas/Panel 0.5\n", 0.125);
  EXPECT_EQ(p.status, RunStatus::Failed);
  EXPECT_EQ(w.engine.frame(), 8u) << "gives up after 0.5 s";
  EXPECT_NE(p.errors.find("t.script:1: await inactive Canvas/Panel 0.5 failed: seen still active after 0.5 s"),
            std::string::npos)
      << p.errors;

  // The condition is tested before a frame is stepped, so a time of 0 still passes when it already
  // holds.
  p = play(w, "await active Canvas/Panel 0\n", 0.125);
  EXPECT_EQ(p.status, RunStatus::Ok) << "already true: no frame needed";
  EXPECT_EQ(w.engine.frame(), 8u);

  // load only asks for the scene: the check straight after it still sees Probe, and the await
  // needs one frame before Other is there.
  p = play(w, "load Other\nexpect scene Probe\nawait scene Other 1\nexpect active Arrived\n", 0.125);
  EXPECT_EQ(p.status, RunStatus::Ok) << p.errors;
  EXPECT_EQ(w.engine.frame(), 9u) << "the load is applied at the end of the next frame";
}

TEST(ScriptPlayer, ExpectAbsentTellsAMissingKeyFromAStoredZero) {
  TestWorld w;
  Played ok = play(w, "expect absent Coins\n");
  EXPECT_EQ(ok.status, RunStatus::Ok) << ok.errors;
  Played zero = play(w, "pref Coins 0\nexpect absent Coins\n");
  EXPECT_EQ(zero.status, RunStatus::Failed);
  EXPECT_NE(zero.errors.find("seen integer 0"), std::string::npos) << zero.errors;
}

TEST(ScriptPlayer, PrefWritesEachKindAndExpectPrefComparesKindAndValue) {
  TestWorld w;
  // The way a value is written picks its kind: 250 is an integer, 0.5 a float and quoted text a
  // string. Quotes also let a key contain a space.
  Played p = play(w,
                  "pref Coins 250\n"
                  "pref musicVol 0.5\n"
                  "pref Weather \"Night\"\n"
                  "pref \"control type\" 1\n"
                  "expect pref Coins 250\n"
                  "expect pref musicVol 0.5\n"
                  "expect pref Weather \"Night\"\n"
                  "expect pref \"control type\" 1\n");
  EXPECT_EQ(p.status, RunStatus::Ok) << p.errors;
  EXPECT_EQ(w.store.lookup("Coins"), StoredValue(int32_t{250}));
  EXPECT_EQ(w.store.lookup("musicVol"), StoredValue(0.5f));
  EXPECT_EQ(w.store.lookup("Weather"), StoredValue(std::string("Night")));
  EXPECT_EQ(w.store.lookup("control type"), StoredValue(int32_t{1}));

  struct Case {
    const char* line;
    const char* seen;
  };
  // These run against the values stored above. Kind and value must both match, so 250.0 does not
  // match the integer 250, and text is compared with its case.
  const Case failures[] = {
      {"expect pref Coins 251", "seen integer 250"},
      {"expect pref Coins 250.0", "seen integer 250"},  // a float is not the integer
      {"expect pref Weather \"night\"", "seen text \"Night\""},
      {"expect pref Weather 3", "seen text \"Night\""},
      {"expect pref musicVol 0.6", "seen float 0.5"},
      {"expect pref Missing 0", "seen absent"},
  };
  for (const Case& c : failures) {
    p = play(w, std::string(c.line) + "\n");
    EXPECT_EQ(p.status, RunStatus::Failed) << c.line;
    EXPECT_NE(p.errors.find(std::string(c.line) + " failed: " + c.seen), std::string::npos) << p.errors;
  }
}

TEST(ScriptPlayer, NetworkAndAdvertSettingsReachTheServices) {
  TestWorld w;
  ASSERT_TRUE(w.device.networkReachable());
  ASSERT_TRUE(w.ads.IsRewardedVideoReady());
  EXPECT_EQ(play(w, "network off\nads rewarded none\nads interstitial none\n").status, RunStatus::Ok);
  EXPECT_FALSE(w.device.networkReachable());
  EXPECT_FALSE(w.ads.IsRewardedVideoReady());
  // With no interstitial available the call shows nothing and the counter stays at 0; after ads
  // interstitial ready the same call takes it to 1.
  w.ads.ShowInterstitial();
  EXPECT_EQ(w.ads.interstitialsShown(), 0);
  EXPECT_EQ(play(w, "network on\nads rewarded ready\nads interstitial ready\n").status, RunStatus::Ok);
  EXPECT_TRUE(w.device.networkReachable());
  EXPECT_TRUE(w.ads.IsRewardedVideoReady());
  w.ads.ShowInterstitial();
  EXPECT_EQ(w.ads.interstitialsShown(), 1);
}

TEST(ScriptPlayer, TheNextRewardedOutcomeDecidesThePayout) {
  struct Case {
    const char* setting;
    int payouts;
  };
  const Case cases[] = {{"complete", 1}, {"close", 0}, {"fail", 0}};
  for (const Case& c : cases) {
    TestWorld w;
    EXPECT_EQ(play(w, std::string("ads rewarded ") + c.setting + "\n").status, RunStatus::Ok);
    int payouts = 0;
    w.ads.ShowRewardedVideo([&](const platform::Reward&) { ++payouts; });
    // The wait lasts one second longer than the video, so that its end and any payout callback
    // fall within it.
    const double videoSeconds = w.ads.settings().rewardedVideoSeconds;
    EXPECT_EQ(play(w, "wait " + std::to_string(videoSeconds + 1.0) + "\n").status, RunStatus::Ok);
    EXPECT_EQ(payouts, c.payouts) << c.setting;
  }
}

TEST(ScriptPlayer, CommandsWithoutTheirServiceFailTheRun) {
  struct Case {
    const char* line;
    const char* message;
  };
  const Case cases[] = {
      {"pref Coins 1", "this run has no progress store"},
      {"expect pref Coins 1", "seen this run has no progress store"},
      {"network off", "does not take a network setting"},
      {"ads rewarded none", "is not the test network"},
      {"ads interstitial ready", "is not the test network"},
  };
  TestWorld w;
  // Puts an empty service table in place of the one w installed. It is declared after w and so is
  // destroyed before it, which ends the two scopes in reverse order.
  platform::ScopedServices bare(platform::Services{});
  for (const Case& c : cases) {
    Played p = play(w, std::string(c.line) + "\n");
    EXPECT_EQ(p.status, RunStatus::Failed) << c.line;
    EXPECT_NE(p.errors.find(std::string("t.script:1: ") + c.line), std::string::npos) << p.errors;
    EXPECT_NE(p.errors.find(c.message), std::string::npos) << p.errors;
  }
}

TEST(ScriptPlayer, SlidersMoveOnlyWhenOnScreen) {
  TestWorld w;
  EXPECT_EQ(play(w,
                 "slide Canvas/Volume 0.8\n"
                 "slide Canvas/Panel/HiddenSlider 0.9\n"
                 "slide Canvas/Label 1\n"
                 "slide Canvas/Nope 1\n")
                .status,
            RunStatus::Ok);
  EXPECT_FLOAT_EQ(w.engine.find("Canvas/Volume")->getComponent<platform::Slider>()->value, 0.8f);
  EXPECT_FLOAT_EQ(w.engine.find("Canvas/Panel/HiddenSlider")->getComponent<platform::Slider>()->value, 0.25f);
  // HiddenSlider is inactive through its panel, Label has no slider and Nope does not exist. None
  // of them fails the run, whereas dumping a missing object does.
  EXPECT_EQ(w.traced({"\"ev\":\"slideIgnored\""}).size(), 3u);
}

TEST(ScriptPlayer, DumpWritesTheObjectStateIntoTheTrace) {
  TestWorld w;
  EXPECT_EQ(play(w, "dump Controller\n").status, RunStatus::Ok);
  auto lines = w.traced({"\"ev\":\"dump\""});
  ASSERT_EQ(lines.size(), 1u);
  auto j = nlohmann::json::parse(lines[0]);
  EXPECT_EQ(j["object"]["path"], "Controller");
  EXPECT_EQ(j["object"]["activeInHierarchy"], true);
  EXPECT_EQ(j["object"]["tag"], "Untagged");
  const auto& comp = j["object"]["components"][0];
  EXPECT_EQ(comp["type"], "RunnerProbe");
  EXPECT_EQ(comp["fields"]["panel"], "Canvas/Panel");
  EXPECT_EQ(comp["fields"]["items"], nlohmann::json::array({"Canvas/Panel", "Canvas/Label"}));
  EXPECT_EQ(comp["fields"]["count"], 0);

  Played p = play(w, "dump Canvas/Nope\n");
  EXPECT_EQ(p.status, RunStatus::Failed);
  EXPECT_NE(p.errors.find("t.script:1: dump Canvas/Nope: nothing to dump: no object at Canvas/Nope"), std::string::npos)
      << p.errors;
}

// An autopilot that drives nothing and only records what the player asks of it. Setting canDrive
// to false makes the next engage refuse.
struct FakeAutopilot : runner::Autopilot {
  bool canDrive = true;
  bool on = false;
  // Fills why only on refusal; the player puts that text after its own message. A refusal also
  // clears on, so engaged() agrees with the returned value.
  bool engage(eng::Engine&, std::string& why) override {
    if (!canDrive) why = "no route in this scene";
    on = canDrive;
    return canDrive;
  }
  void disengage() override { on = false; }
  bool engaged() const override { return on; }
  void steerWith(Steering s) override { steering = s; }
  Steering steering = Steering::Analogue;
};

TEST(ScriptPlayer, DrivingNeedsAnAutopilotThatCanDrive) {
  TestWorld w;
  Played p = play(w, "drive auto\ndrive off\n");
  EXPECT_EQ(p.status, RunStatus::Failed);
  EXPECT_NE(p.errors.find("t.script:1: drive auto: no autopilot in this build"), std::string::npos) << p.errors;

  FakeAutopilot pilot;
  EXPECT_EQ(play(w, "drive buttons\n", 1.0 / 60, &pilot).status, RunStatus::Ok);
  EXPECT_TRUE(pilot.on);
  EXPECT_EQ(pilot.steering, runner::Autopilot::Steering::Buttons);
  EXPECT_EQ(play(w, "drive auto\n", 1.0 / 60, &pilot).status, RunStatus::Ok);
  EXPECT_TRUE(pilot.on);
  EXPECT_EQ(pilot.steering, runner::Autopilot::Steering::Analogue);
  EXPECT_EQ(play(w, "drive off\n", 1.0 / 60, &pilot).status, RunStatus::Ok);
  EXPECT_FALSE(pilot.on);
  pilot.canDrive = false;
  p = play(w, "drive auto\n", 1.0 / 60, &pilot);
  EXPECT_EQ(p.status, RunStatus::Failed);
  EXPECT_NE(p.errors.find("the autopilot cannot drive: no route in this scene"), std::string::npos) << p.errors;
}

TEST(ScriptPlayer, TheActiveVehicleEntersZonesByPathAndByTag) {
  TestWorld w("Zones");
  // A jeep standing still with its engine off cannot enter a zone, and the enter command would end
  // the run as Broken.
  w.engine.find("Jeep")->getComponent<platform::VehicleController>()->startEngine();
  Played p = play(w,
                  "frames 1\n"
                  "enter Track/Finish\n"
                  "enter-tag CheckPoint\n");  // Sign is no trigger and Hidden is inactive: Gate1
  EXPECT_EQ(p.status, RunStatus::Ok) << p.errors;
  auto* jeep = w.engine.find("Jeep")->getComponent<RunnerProbe>();
  EXPECT_EQ(jeep->entered, (std::vector<std::string>{"Track/Finish", "Track/Gate1"}));
  EXPECT_EQ(w.engine.frame(), 1u) << "entries are delivered between frames";
}

TEST(ScriptPlayer, EntriesPhysicsCouldNotDeliverStopTheRun) {
  struct Case {
    const char* script;
    bool engineOn;
    const char* message;
  };
  // In the first case the engine is not started. In the second the jeep enters Track/Gate1 and the
  // frame in between does not take it out again, so the second enter-tag has no entry to deliver.
  const Case cases[] = {
      {"frames 1\nenter Track/Finish\n", false, "its engine is off and it stands still"},
      {"frames 1\nenter-tag CheckPoint\nframes 1\nenter-tag CheckPoint\n", true, "is still inside Track/Gate1"},
  };
  for (const Case& c : cases) {
    TestWorld w("Zones");
    if (c.engineOn) w.engine.find("Jeep")->getComponent<platform::VehicleController>()->startEngine();
    Played p = play(w, c.script);
    EXPECT_EQ(p.status, RunStatus::Broken) << c.script;
    EXPECT_NE(p.errors.find("t.script:"), std::string::npos) << p.errors;
    EXPECT_NE(p.errors.find(c.message), std::string::npos) << p.errors;
    EXPECT_LE(w.engine.find("Jeep")->getComponent<RunnerProbe>()->entered.size(), 1u) << c.script;
  }
}

TEST(ScriptPlayer, EntriesThatCannotHappenFailTheRun) {
  struct Case {
    const char* scene;
    const char* line;
    const char* message;
  };
  // The jeep's engine is left off here too, yet the messages name the zone, the tag or the missing
  // vehicle: those reasons are reported ahead of the engine, and they give Failed where the engine
  // gives Broken.
  const Case cases[] = {
      {"Zones", "enter Track/Nope", "enter Track/Nope: no such zone: no object at Track/Nope"},
      {"Zones", "enter Track/Sign", "Track/Sign is not a trigger zone"},
      {"Zones", "enter Track/Hidden", "was not delivered: the zone is inactive"},
      {"Zones", "enter-tag Start", "no live trigger zone is tagged \"Start\""},
      {"ZonesNoVehicle", "enter Finish", "there is no active player vehicle"},
      {"ZonesNoVehicle", "enter-tag Finish", "there is no active player vehicle"},
  };
  for (const Case& c : cases) {
    TestWorld w(c.scene);
    Played p = play(w, std::string("frames 1\n") + c.line + "\n");
    EXPECT_EQ(p.status, RunStatus::Failed) << c.line;
    EXPECT_NE(p.errors.find(std::string("t.script:2: ") + c.line), std::string::npos) << p.errors;
    EXPECT_NE(p.errors.find(c.message), std::string::npos) << c.line << "\n" << p.errors;
    EXPECT_EQ(w.traced({"\"ev\":\"commandFailed\""}).size(), 1u) << c.line;
    // The scene without a vehicle need not have a probe, so entries are checked only where one is
    // found.
    if (auto* jeep = w.engine.findComponent<RunnerProbe>()) {
      EXPECT_TRUE(jeep->entered.empty()) << c.line;
    }
  }
}

TEST(ScriptPlayer, AfterAQuitNoFrameRunsButChecksStillCount) {
  TestWorld w;
  w.engine.quit();
  Played p = play(w, "wait 1\nframes 5\nexpect scene Probe\nawait active Canvas/Panel 1\n");
  EXPECT_EQ(w.engine.frame(), 0u);
  EXPECT_EQ(p.status, RunStatus::Failed);
  // A check needs no frame, so this one still passes. The await fails and does not hang: the panel
  // is inactive and no frame can come to change that.
  EXPECT_EQ(w.traced({"\"ev\":\"expect\"", "expect scene Probe", "\"ok\":true"}).size(), 1u);
  EXPECT_NE(p.errors.find("t.script:4: await active Canvas/Panel 1 failed"), std::string::npos) << p.errors;
}

TEST(ScriptPlayer, ASceneThatFailsToLoadStopsTheScript) {
  TestWorld w;
  // The load is applied at the end of the frame that frames 1 runs. The engine then reports a load
  // error, the step callback in play returns false and the player stops.
  Played p = play(w, "load Broken\nframes 1\nexpect scene Probe\nframes 10\n");
  EXPECT_EQ(p.status, RunStatus::Broken);
  EXPECT_EQ(w.engine.frame(), 1u);
  EXPECT_TRUE(w.traced({"\"ev\":\"expect\""}).empty()) << "nothing after the failed load runs";
}

}  // namespace
