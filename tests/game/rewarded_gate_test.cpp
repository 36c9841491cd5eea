// The rewarded gate on a small controller: its three branches, the failure panels' scaled
// 2 s hide (frozen while the time scale is 0), and a second press while a panel is up.
#include "game/rewarded_gate.h"

#include <gtest/gtest.h>

#include "support/trace_capture.h"
#include "platform/ads/test_ad_network.h"
#include "platform/device/headless_device.h"

namespace {

using frametest::kFrame;
using frametest::stepFrames;

// RewardedGate gets only this component and a member pointer to the flag, so the panels and the
// two hide tasks have to be reachable through the component itself.
struct GateController : eng::Component {
  eng::ObjRef internetpanel;
  eng::ObjRef AdNotAvailblePanel;
  bool requested = false;

  void Press() { frame::RewardedGate(*this, &GateController::requested); }
  // Each task hides one panel and leaves the flag alone, so a failed request and its panel are
  // over once the task ends.
  eng::Task NoInternetPanelOff() { return frame::hidePanelAfter(internetpanel, frame::kFailurePanelSeconds); }
  eng::Task RewardNotAvailablePanelOff() {
    return frame::hidePanelAfter(AdNotAvailblePanel, frame::kFailurePanelSeconds);
  }
};

// Counts what the gate asks and records the request flag at the moment the video is asked for.
class CountingAds : public platform::TestAdNetwork {
 public:
  int readyChecks = 0;
  int shows = 0;
  // Optional. While it is unset, flagWhenShown keeps its old value; SetUp points it at the
  // controller's flag.
  std::function<bool()> flagProbe;
  bool flagWhenShown = false;

  bool IsRewardedVideoReady() override {
    ++readyChecks;
    return TestAdNetwork::IsRewardedVideoReady();
  }
  // The probe runs before the base class gets the callback, so nothing the test network does with
  // that callback can change the reading.
  void ShowRewardedVideo(platform::RewardCallback cb) override {
    ++shows;
    if (flagProbe) flagWhenShown = flagProbe();
    TestAdNetwork::ShowRewardedVideo(std::move(cb));
  }
};

class GateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ads.install(engine);
    auto* root = engine.createObject("Controller");
    gate = root->addComponent<GateController>();
    // Both panels have to start hidden: the first case of ThreeBranches expects the ad panel to be
    // down although nothing has hidden it yet.
    gate->internetpanel = engine.createObject("internetpanel", nullptr, false);
    gate->AdNotAvailblePanel = engine.createObject("AdNotAvailblePanel", nullptr, false);
    ads.flagProbe = [this] { return gate->requested; };
    engine.step(kFrame);
  }

  frametest::TraceCapture trace;
  eng::Engine engine;
  CountingAds ads;
  platform::HeadlessDevice device;
  // Declared after ads and device because it holds pointers to both; members are destroyed in
  // reverse order, so it goes first.
  platform::ScopedServices services{{.ads = &ads, .device = &device}};
  GateController* gate = nullptr;
};

// Two inputs, network and videoReady, followed by what one press must leave behind.
struct BranchCase {
  const char* name;
  bool network;
  bool videoReady;
  bool internetPanel;
  bool adPanel;
  int readyChecks;
  int shows;
  bool flag;
};

// The first case has a video ready but no network and expects zero ready checks, which proves that
// the network is tested first and ends the press.
TEST_F(GateTest, ThreeBranches) {
  const BranchCase cases[] = {
      {"no network", false, true, true, false, 0, 0, false},
      {"no video", true, false, false, true, 1, 0, false},
      {"video ready", true, true, false, false, 1, 1, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The last case leaves the flag raised and the counters only grow, so both are reset for each
    // row to judge its own press.
    gate->requested = false;
    ads.readyChecks = ads.shows = 0;
    device.setNetworkOverride(c.network);
    ads.setRewardedReady(c.videoReady);
    gate->Press();
    EXPECT_EQ(gate->internetpanel.activeInHierarchy(), c.internetPanel);
    EXPECT_EQ(gate->AdNotAvailblePanel.activeInHierarchy(), c.adPanel);
    EXPECT_EQ(ads.readyChecks, c.readyChecks);
    EXPECT_EQ(ads.shows, c.shows);
    EXPECT_EQ(gate->requested, c.flag);
    if (c.shows) {
      EXPECT_TRUE(ads.flagWhenShown) << "the flag is raised before the video is asked for";
    }
    stepFrames(engine, 120);  // let the panels hide again before the next case
    EXPECT_FALSE(gate->internetpanel.activeInHierarchy());
    EXPECT_FALSE(gate->AdNotAvailblePanel.activeInHierarchy());
  }
}

TEST_F(GateTest, FailurePanelHidesAfterTwoScaledSeconds) {
  struct Case {
    bool network;
    const char* panel;
  };
  for (const Case& c : {Case{false, "internetpanel"}, Case{true, "AdNotAvailblePanel"}}) {
    SCOPED_TRACE(c.panel);
    device.setNetworkOverride(c.network);
    ads.setRewardedReady(false);
    gate->Press();
    eng::GameObject* panel = engine.find(c.panel);
    ASSERT_NE(panel, nullptr);
    // A frame is 1/60 s, so 119 frames are about 1.98 s; the single step after them completes the
    // 2 s.
    stepFrames(engine, 119);
    EXPECT_TRUE(panel->activeSelf()) << "still up just before 2 s";
    engine.step(kFrame);
    EXPECT_FALSE(panel->activeSelf());
  }
}

TEST_F(GateTest, PanelStaysUpWhilePausedAndHidesTwoSecondsOfPlayLater) {
  device.setNetworkOverride(false);
  // The clock is stopped before the press, so the hide task begins with no game time gained.
  engine.setTimeScale(0.0f);
  gate->Press();
  stepFrames(engine, 600);  // 10 s of wall-clock time, no game time
  EXPECT_TRUE(gate->internetpanel.activeInHierarchy());
  engine.setTimeScale(1.0f);
  // The count starts afresh here: had any of the 600 paused frames counted, the panel would
  // already be down.
  stepFrames(engine, 119);
  EXPECT_TRUE(gate->internetpanel.activeInHierarchy());
  engine.step(kFrame);
  EXPECT_FALSE(gate->internetpanel.activeInHierarchy());
}

// Each press starts its own hide task. The first ends at frame 120 and takes the panel down; the
// second, begun at frame 60, ends at frame 180 on a panel that is already hidden.
TEST_F(GateTest, SecondPressWhilePanelIsUpStillHidesItTwoSecondsAfterTheFirst) {
  device.setNetworkOverride(false);
  gate->Press();
  stepFrames(engine, 60);
  gate->Press();
  EXPECT_EQ(engine.runningSequences(), 2u);
  stepFrames(engine, 60);
  EXPECT_FALSE(gate->internetpanel.activeInHierarchy());
  stepFrames(engine, 60);
  EXPECT_FALSE(gate->internetpanel.activeInHierarchy());
  EXPECT_EQ(engine.runningSequences(), 0u);
}

}  // namespace
