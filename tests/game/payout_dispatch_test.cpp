// The payout dispatch with the real scene controllers in small scenes: its order, payouts
// with no raised flag, and flags left raised on a controller whose scene has gone.
#include <gtest/gtest.h>

#include "game/progress_keys.h"
#include "game/rewarded_gate.h"
#include "support/trace_capture.h"
#include "level/game_play.h"
#include "menu/main_menu.h"
#include "overview/overview.h"
#include "platform/ads/test_ad_network.h"
#include "platform/analytics/analytics_service.h"
#include "platform/device/headless_device.h"
#include "platform/services.h"
#include "platform/store/memory_store.h"

namespace {

using frametest::kFrame;
using frametest::stepFrames;

// Drops each event, so the controllers have an analytics service to call without leaving anything
// behind.
struct QuietAnalytics : platform::AnalyticsService {
  void logEvent(const std::string&) override {}
};

// Each scene holds its controller on "Controller" and the objects its payout shows.
bool buildScene(eng::Engine& e, const std::string& name, std::string& err) {
  auto* controller = e.createObject("Controller");
  if (name == "MainMenu") {
    auto* menu = controller->addComponent<MainMenu>();
    // Made inactive, as are the other objects a payout shows, so a later activeSelf() of true can
    // only come from something that ran after the scene was built.
    menu->sucessfullyPurchase = e.createObject("sucessfullyPurchase", nullptr, false);
  } else if (name == "OverView") {
    auto* overview = controller->addComponent<OverViewScript>();
    overview->weatherpanel = e.createObject("weatherpanel", nullptr, false);
  } else if (name == "GamePlay") {
    auto* level = controller->addComponent<GamePlay>();
    level->cutScenes = {e.createObject("CutScene1")};
    level->enginestartBtn = e.createObject("enginestartBtn", nullptr, false);
    level->nullObj = e.createObject("nullObj", nullptr, false);
  } else {
    err = "no such test scene";
    return false;
  }
  return true;
}

// The order of the members matters because they are destroyed in reverse. The engine goes first,
// while the services its controllers may use are still there; then the scoped services go, before
// the store, adverts, analytics and device they point to.
class PayoutDispatch : public ::testing::Test {
 protected:
  void SetUp() override {
    device.setNetworkOverride(true);
    ads.install(engine);
    engine.setSceneBuilder(buildScene);
  }
  // An ASSERT in a helper leaves only the helper, and the test carries on. That is why the tests
  // check the controller's instance for null after calling this.
  void load(const std::string& scene) {
    ASSERT_TRUE(engine.loadSceneNow(scene));
    engine.step(kFrame);  // second start-up steps: the slots are set
  }
  // Reads the store and not the controller, so the tests see what was really saved. A new store
  // reads as 0.
  int coins() { return store.GetInt(frame::kCoins); }
  bool vehicleUnlocked(int index) { return store.GetInt(frame::unlockedTruckKey(index)) == 1; }

  frametest::TraceCapture trace;
  platform::MemoryStore store;
  platform::TestAdNetwork ads;
  QuietAnalytics analytics;
  platform::HeadlessDevice device;
  platform::ScopedServices services{{.store = &store, .ads = &ads, .analytics = &analytics, .device = &device}};
  eng::Engine engine;
};

// Calls the dispatch directly, with no video, to pin its order. Both requests are raised at once:
// the first payout must take the coins, the second the vehicle, and the third must find nothing
// left to pay.
TEST_F(PayoutDispatch, CoinsRequestWinsThenTheUnlockThenNothing) {
  load("MainMenu");
  MainMenu* menu = MainMenu::instance.get();
  ASSERT_NE(menu, nullptr);
  menu->IsReward = true;
  menu->isRewardToUnlockJeep = true;

  frame::OnRewardEarned({});
  EXPECT_EQ(coins(), 500);
  EXPECT_FALSE(menu->IsReward);
  EXPECT_TRUE(menu->isRewardToUnlockJeep) << "one payout settles one request";
  EXPECT_FALSE(vehicleUnlocked(menu->selectedIndex()));

  frame::OnRewardEarned({});
  EXPECT_EQ(coins(), 500);
  EXPECT_TRUE(vehicleUnlocked(menu->selectedIndex()));
  EXPECT_FALSE(menu->isRewardToUnlockJeep);

  // Compares the names of the keys, not their values, so it catches an entry newly written by the
  // third payout; the purse is checked separately.
  const auto keysBefore = store.keys();
  frame::OnRewardEarned({});
  EXPECT_EQ(coins(), 500);
  EXPECT_EQ(store.keys(), keysBefore) << "a payout with no raised flag is ignored";
}

TEST_F(PayoutDispatch, OverviewSkipIsPaidOnlyWhenRequested) {
  load("OverView");
  OverViewScript* overview = OverViewScript::instance.get();
  ASSERT_NE(overview, nullptr);
  // Done before the flag is raised, because the panel is the sign of a skip and must still be
  // hidden at this point.
  frame::OnRewardEarned({});
  EXPECT_FALSE(engine.find("weatherpanel")->activeSelf()) << "no request, no skip";
  overview->isSkipMode = true;
  frame::OnRewardEarned({});
  EXPECT_FALSE(overview->isSkipMode);
  EXPECT_TRUE(engine.find("weatherpanel")->activeSelf());
}

TEST_F(PayoutDispatch, FlagsOfAnUnloadedMenuCatchNothing) {
  load("MainMenu");
  MainMenu::instance->IsReward = true;
  MainMenu::instance->isRewardToUnlockJeep = true;
  // A copy of the slot can still be asked whether its menu is alive after the scene has changed; a
  // plain pointer could not be tested safely.
  const eng::Slot<MainMenu> oldMenu = MainMenu::instance;
  load("OverView");
  ASSERT_FALSE(oldMenu.live());
  OverViewScript* overview = OverViewScript::instance.get();
  ASSERT_NE(overview, nullptr);

  frame::OnRewardEarned({});
  EXPECT_EQ(coins(), 0) << "the old menu's coins request is gone with its scene";
  EXPECT_FALSE(engine.find("weatherpanel")->activeSelf());

  // The second half shows that the old flags do not swallow a payout either: the request of the
  // current scene is the one settled.
  overview->isSkipMode = true;
  frame::OnRewardEarned({});
  EXPECT_EQ(coins(), 0);
  EXPECT_FALSE(overview->isSkipMode);
  EXPECT_TRUE(engine.find("weatherpanel")->activeSelf());
}

TEST_F(PayoutDispatch, LevelSkipIsPaidDespiteStaleMenuFlagsAndNothingElseIs) {
  struct Case {
    bool skipRequested;
    bool skipped;
  };
  // Both passes share one engine and one store, and each loads the menu again to raise new stale
  // flags. The purse is therefore compared with its value at the start of the pass.
  for (const Case& c : {Case{false, false}, Case{true, true}}) {
    SCOPED_TRACE(c.skipRequested ? "skip requested" : "no request");
    load("MainMenu");
    MainMenu::instance->IsReward = true;
    MainMenu::instance->isRewardToUnlockJeep = true;
    load("GamePlay");
    GamePlay* level = GamePlay::Instance.get();
    ASSERT_NE(level, nullptr);
    const int coinsBefore = coins();
    level->isSkipCutScene = c.skipRequested;

    frame::OnRewardEarned({});
    // The skip runs over several frames and lowers its flag at its end, so 300 frames are stepped
    // before the results are read.
    stepFrames(engine, 60 * 5);
    EXPECT_EQ(coins(), coinsBefore) << "the old menu's requests are gone with its scene";
    EXPECT_FALSE(vehicleUnlocked(0));
    EXPECT_EQ(level->skiped, c.skipped);
    EXPECT_EQ(engine.find("enginestartBtn")->activeSelf(), c.skipped);
    EXPECT_FALSE(level->isSkipCutScene) << "lowered by the skip at its end, or never raised";
  }
}

TEST_F(PayoutDispatch, ClosedCoinsVideoLeavesItsFlagAndTheNextVideoPaysCoins) {
  load("MainMenu");
  MainMenu* menu = MainMenu::instance.get();
  ASSERT_NE(menu, nullptr);

  // Set before the click, and good for one video: the later videos in this test pay out.
  ads.setNextRewardedOutcome(platform::TestAdNetwork::Outcome::Close);
  menu->OnRewardClick();
  ASSERT_TRUE(menu->IsReward);
  // Longer than the 300 frames used for a paid video, as the next video must also have loaded
  // before it can be asked for.
  stepFrames(engine, 60 * 7);  // the video ends unpaid; the next one loads
  EXPECT_EQ(coins(), 0);
  EXPECT_TRUE(menu->IsReward) << "only a payout lowers the flag";

  menu->ClickToBuyWithAd();
  ASSERT_TRUE(menu->isRewardToUnlockJeep);
  // This video was asked for to unlock the vehicle, but the dispatch goes by the flags. IsReward
  // is still up from the closed video and comes first, so 500 coins are paid and the unlock waits.
  stepFrames(engine, 60 * 5);
  EXPECT_EQ(coins(), 500) << "the raised coins request is paid first";
  EXPECT_TRUE(menu->isRewardToUnlockJeep);
  EXPECT_FALSE(vehicleUnlocked(menu->selectedIndex()));

  stepFrames(engine, 60 * 2);
  // Started from a different button, yet its payout settles the unlock, the one menu request still
  // raised. What is paid does not depend on which button opened the video.
  menu->ClickToSkipOverView();
  stepFrames(engine, 60 * 5);
  EXPECT_EQ(coins(), 500);
  EXPECT_TRUE(vehicleUnlocked(menu->selectedIndex())) << "the next payout unlocks the vehicle";
  EXPECT_FALSE(menu->isRewardToUnlockJeep);
}

}  // namespace
