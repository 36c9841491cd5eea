// Tweaker: the creation rule with a second copy, the settings applied on every scene load,
// their order, vertical sync only on mobile, and the frame-rate range.
#include <gtest/gtest.h>

#include <map>
#include <optional>

#include "engine/registry.h"
#include "game/runtime_settings.h"
#include "support/trace_capture.h"
#include "platform/device/headless_device.h"
#include "platform/services.h"

namespace {

using frame::Tweaker;
using frametest::TraceCapture;

// The defaults let a test name just the settings it cares about; a scene entry that leaves out
// disableLogging therefore switches the log off.
struct TweakerValues {
  bool disableLogging = true;
  bool disableVSync = true;
  int targetFrameRate = 60;
  bool disableScreenTimeout = true;
};

// Scenes named here hold a root "Tweaker" object with these values; every scene also holds a
// root named "<scene>Level" so that tests can see which scene is up.
std::map<std::string, TweakerValues> gTweakerScenes;

// Never fails: a name that is not in the map gives a scene with just its level root. The values
// are written after addComponent, so they take effect only because Tweaker reads them later, when
// it hears that the scene has loaded.
bool buildSettingsScene(eng::Engine& e, const std::string& name, std::string&) {
  if (auto it = gTweakerScenes.find(name); it != gTweakerScenes.end()) {
    auto* t = e.createObject("Tweaker")->addComponent<Tweaker>();
    t->disableLogging = it->second.disableLogging;
    t->disableVSync = it->second.disableVSync;
    t->targetFrameRate = it->second.targetFrameRate;
    t->disableScreenTimeout = it->second.disableScreenTimeout;
  }
  e.createObject(name + "Level");
  return true;
}

// Skips roots already marked as destroyed, which can still be listed until the end of the frame.
int countRoots(const eng::Engine& e, const std::string& name) {
  int n = 0;
  for (auto* r : e.roots()) n += r->name() == name && !r->destroyed() ? 1 : 0;
  return n;
}

class TweakerTest : public ::testing::Test {
 protected:
  // The scene map and the log switch are global and outlive a test, so each test starts from an
  // empty map and a log that is on.
  void SetUp() override {
    gTweakerScenes.clear();
    eng::setLogEnabled(true);
    engine.setSceneBuilder(buildSettingsScene);
  }
  // Tweaker may have switched the log off, and nothing else here would switch it back on for tests
  // outside this fixture.
  void TearDown() override { eng::setLogEnabled(true); }

  // Loads through the frame loop, as the game does, then lets the end-of-frame destroys run.
  void loadThroughFrames(const std::string& scene) {
    engine.loadScene(scene);
    engine.step(frametest::kFrame);
    engine.step(frametest::kFrame);
  }
  // Keeps repeated values, so the length of the list tells how many times the rate was applied and
  // not just which rates were seen.
  std::vector<int> frameRateRequests() const {
    std::vector<int> out;
    for (const auto& l : trace.events("device"))
      if (l["op"] == "setTargetFrameRate") out.push_back(l["fps"].get<int>());
    return out;
  }

  // The order of these members matters: the engine is destroyed first, while the services, the
  // device and the trace still exist, and the trace is there before anything can write to it.
  TraceCapture trace;
  platform::HeadlessDevice device;
  platform::ScopedServices services{{.device = &device}};
  eng::Engine engine;
};

TEST_F(TweakerTest, TweakerInStartSceneHearsThatScenesLoad) {
  // Logging has to stay on here, or the two log lines checked at the end would be silenced.
  gTweakerScenes["Start"] = {.disableLogging = false, .targetFrameRate = 45};
  ASSERT_TRUE(engine.loadSceneNow("Start"));

  // Asserted rather than expected because the next lines dereference the instance.
  ASSERT_TRUE(Tweaker::instance.live());
  EXPECT_TRUE(Tweaker::instance->subscribed());
  EXPECT_TRUE(Tweaker::instance->object().survivesLoad());
  EXPECT_EQ(device.targetFrameRate(), 45);
  EXPECT_EQ(device.screenNeverSleeps(), true);
  EXPECT_EQ(trace.logLines(), (std::vector<std::string>{"OnSceneLoaded: Start", "Single"}));
}

// Three loads must give three requests for 30: one each for Start, Again and Plain. A 90 in the
// list would mean that the copy from Again had subscribed before it was destroyed.
TEST_F(TweakerTest, SecondCopyIsDestroyedAndLeavesTheLiveSubscription) {
  gTweakerScenes["Start"] = {.disableLogging = false, .targetFrameRate = 30};
  gTweakerScenes["Again"] = {.disableLogging = false, .targetFrameRate = 90};
  ASSERT_TRUE(engine.loadSceneNow("Start"));
  // The raw pointer stays good across the later loads because the first Tweaker's object survives
  // them.
  Tweaker* first = Tweaker::instance.get();
  ASSERT_NE(first, nullptr);

  loadThroughFrames("Again");
  EXPECT_NE(engine.find("AgainLevel"), nullptr);
  EXPECT_EQ(countRoots(engine, "Tweaker"), 1) << "the copy's object is gone";
  EXPECT_EQ(Tweaker::instance.get(), first);
  EXPECT_TRUE(first->subscribed());

  // A later load is still heard by the first Tweaker, with its own values; the copy never
  // applied its 90.
  loadThroughFrames("Plain");
  EXPECT_EQ(frameRateRequests(), (std::vector<int>{30, 30, 30}));
  EXPECT_EQ(trace.logLines(), (std::vector<std::string>{"OnSceneLoaded: Start", "Single", "OnSceneLoaded: Again",
                                                        "Single", "OnSceneLoaded: Plain", "Single"}));
}

TEST_F(TweakerTest, LoggingIsSwitchedOffOnEveryLoad) {
  gTweakerScenes["Start"] = {.disableLogging = true};
  ASSERT_TRUE(engine.loadSceneNow("Start"));
  EXPECT_FALSE(eng::logEnabled());
  EXPECT_TRUE(trace.logLines().empty()) << "step 1 silences both lines of the load";

  // Someone switches the log back on during play; the next load switches it off again.
  eng::setLogEnabled(true);
  // Written while the log is on, so it is the one line the trace may hold; the load of Plain adds
  // none.
  eng::debugLog("while playing");
  loadThroughFrames("Plain");
  EXPECT_FALSE(eng::logEnabled());
  EXPECT_EQ(trace.logLines(), (std::vector<std::string>{"while playing"}));
}

TEST_F(TweakerTest, SettingsApplyInOrderBeforeTheTwoLogLines) {
  // Must come before the load: on a desktop device the vertical sync request would be missing from
  // the front of the sequence.
  device.setMobilePlatform(true);
  gTweakerScenes["Start"] = {.disableLogging = false};
  ASSERT_TRUE(engine.loadSceneNow("Start"));
  std::vector<std::string> seq;
  // rfind with position 0 matches at the start of the string only, so this keeps the entries whose
  // prefix is device or log.
  for (const auto& s : trace.sequence())
    if (s.rfind("device:", 0) == 0 || s.rfind("log:", 0) == 0) seq.push_back(s);
  EXPECT_EQ(seq, (std::vector<std::string>{"device:setVSyncCount", "device:setScreenNeverSleeps",
                                           "device:setTargetFrameRate", "log:OnSceneLoaded: Start", "log:Single"}));
}

struct PlatformCase {
  bool mobile;
  bool disableVSync;
  bool disableScreenTimeout;
  std::optional<int> vsync;  // what the device was asked, if anything
  // Empty means that the device was never asked: a setting that is off sends no request to undo
  // it.
  std::optional<bool> neverSleeps;
};

TEST_F(TweakerTest, VSyncOnlyOnMobileAndFrameRateEverywhere) {
  const PlatformCase cases[] = {
      {true, true, true, 0, true},
      {false, true, true, std::nullopt, true},
      {true, false, true, std::nullopt, true},
      {false, false, false, std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "mobile=" << c.mobile << " disableVSync=" << c.disableVSync
                                    << " disableScreenTimeout=" << c.disableScreenTimeout);
    // The device remembers what it was asked, so a shared one would carry the 0 of the first case
    // into the cases that expect no request. The engine is declared last and goes first at the end
    // of each pass, taking its Tweaker with it; one still live would turn the next case's Tweaker
    // into a second copy.
    platform::HeadlessDevice fresh;
    fresh.setMobilePlatform(c.mobile);
    platform::ScopedServices s({.device = &fresh});
    eng::Engine e;
    e.setSceneBuilder(buildSettingsScene);
    gTweakerScenes["Start"] = {.disableVSync = c.disableVSync, .targetFrameRate = 72,
                               .disableScreenTimeout = c.disableScreenTimeout};
    ASSERT_TRUE(e.loadSceneNow("Start"));
    EXPECT_EQ(fresh.vsyncCount(), c.vsync);
    EXPECT_EQ(fresh.screenNeverSleeps(), c.neverSleeps);
    // The same 72 in all four cases shows that the rate depends neither on the platform nor on the
    // other two switches.
    EXPECT_EQ(fresh.targetFrameRate(), 72);
  }
}

TEST_F(TweakerTest, FrameRateOutsideRangeIsClampedWithAWarning) {
  struct Case {
    int scene;
    int used;
    bool warned;
  };
  // The range is 0 to 120 with both ends included: 500 becomes 120 and -5 becomes 0, each with a
  // warning, while 0 and 120 pass through without one.
  const Case cases[] = {{500, 120, true}, {-5, 0, true}, {0, 0, false}, {120, 120, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scene);
    // Drops the warnings of earlier cases, which would otherwise be counted again below.
    trace.clear();
    platform::HeadlessDevice fresh;
    platform::ScopedServices s({.device = &fresh});
    eng::Engine e;
    e.setSceneBuilder(buildSettingsScene);
    // disableLogging keeps its default of true, so this also shows that the warning is recorded
    // although the load switches the log off.
    gTweakerScenes["Start"] = {.targetFrameRate = c.scene};
    ASSERT_TRUE(e.loadSceneNow("Start"));
    EXPECT_EQ(fresh.targetFrameRate(), c.used);
    const auto warnings = trace.events("warning");
    // Stops the test on a wrong count, since the check below reads the first element.
    ASSERT_EQ(warnings.size(), c.warned ? 1u : 0u);
    if (c.warned) {
      EXPECT_NE(warnings[0]["message"].get<std::string>().find("targetFrameRate"), std::string::npos);
    }
  }
}

TEST_F(TweakerTest, OperationsApplyOneSettingByName) {
  const eng::TypeInfo* type = eng::Registry::instance().find("Tweaker");
  ASSERT_NE(type, nullptr);
  // No scene is loaded, so the changes below come from the operations alone.
  auto* t = engine.createObject("Tweaker")->addComponent<Tweaker>();

  // Desktop goes first: once the device has recorded a 0, the check for no request could no longer
  // hold.
  device.setMobilePlatform(false);
  type->operation("DisableVSync")->call(*t, std::monostate{});
  EXPECT_EQ(device.vsyncCount(), std::nullopt) << "desktop keeps its vertical sync";
  device.setMobilePlatform(true);
  type->operation("DisableVSync")->call(*t, std::monostate{});
  EXPECT_EQ(device.vsyncCount(), 0);

  type->operation("DisableScreenTimeout")->call(*t, std::monostate{});
  EXPECT_EQ(device.screenNeverSleeps(), true);
  type->operation("DisableLogging")->call(*t, std::monostate{});
  EXPECT_FALSE(eng::logEnabled());
}

TEST_F(TweakerTest, DestroyingTheLiveTweakerEndsItsSubscription) {
  gTweakerScenes["Start"] = {.targetFrameRate = 50};
  ASSERT_TRUE(engine.loadSceneNow("Start"));
  engine.destroy(&Tweaker::instance->object());
  // The destroy is carried out at the end of a frame, so one step has to pass before the instance
  // is gone.
  engine.step(frametest::kFrame);
  EXPECT_FALSE(Tweaker::instance.live());
  // Plain has no Tweaker of its own, so a second request could come only from the destroyed one.
  loadThroughFrames("Plain");
  EXPECT_EQ(frameRateRequests(), (std::vector<int>{50})) << "a destroyed Tweaker hears no more loads";
}

}  // namespace
