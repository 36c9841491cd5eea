// Level completion: the purse paid at once, the advert break, the panel and its tally, the unlock
// rule, and where NextBtn goes.
#include <gtest/gtest.h>

#include <climits>

#include "level_test_support.h"
#include "level_world.h"

namespace leveltest {
namespace {

// Calls GamePlay's Oncomplete and NextBtn in a LevelWorld and reads the outcome from the store,
// the trace and the active objects. A completion pays 420 coins within the call, puts up the
// advert cover, asks for the interstitial at 3.5 s, and at 3.6 s shows the panel and settles the
// unlock. Several tests therefore step to just before one of these moments and then just past it.
TEST(Completion, PaysAtOnceThenShowsThePanelAfterTheBreakAndTalliesThePurse) {
  LevelWorld w({.coins = 1000});
  w.step();
  // Drops what the level start recorded, because the advert calls are compared as a complete list
  // below.
  w.trace.clear();
  const double called = w.e.time();
  w.gp->Oncomplete();
  EXPECT_EQ(w.store.GetInt("Coins"), 1420) << "paid inside the call";
  EXPECT_TRUE(w.active("Canvas/AdLoading"));
  EXPECT_EQ(adCalls(w.trace), (std::vector<std::string>{"ShowRectangleBannerBottomLeft"}));
  w.stepFor(3.5);
  EXPECT_EQ(adCalls(w.trace).back(), "ShowInterstitial");
  EXPECT_FALSE(w.active("Canvas/CompletePanel"));
  w.stepFor(0.1);
  EXPECT_TRUE(w.active("Canvas/CompletePanel"));
  EXPECT_FALSE(w.active("Canvas/AdLoading"));
  ASSERT_EQ(plays(w.trace, "Audio/completesound").size(), 1u);
  EXPECT_NEAR(plays(w.trace, "Audio/completesound")[0] - called, 3.6, 1e-9);
  // Leaves time for the whole count, which takes about 1.7 + 2.25 + 5 = 8.9 s for a purse of 1420.
  w.stepFor(12.0);
  EXPECT_EQ(w.e.find("Canvas/CompletePanel/Total")->getComponent<platform::Text>()->text, "1420")
      << "the tally reads the purse after the payment";
  EXPECT_EQ(w.e.find("Canvas/CompletePanel/LevelCoins")->getComponent<platform::Text>()->text, "150");
  EXPECT_EQ(w.e.find("Canvas/CompletePanel/Bonus")->getComponent<platform::Text>()->text, "270");
}

TEST(Completion, UnlocksTheNextLevelOnlyFromTheHighestUnlockedOne) {
  struct Case {
    int selected, unlocked, after;
  };
  // Indexes run from 0 to 4. Only a level equal to the stored one raises it, so {2, 2} gives 3
  // while {1, 2} and {2, 1} change nothing. The last level and an index beyond it stay as they
  // are.
  const Case cases[] = {{0, 0, 1}, {2, 2, 3}, {1, 2, 2}, {3, 3, 4}, {4, 4, 4}, {2, 1, 1}, {9, 9, 9}};
  for (const Case& c : cases) {
    LevelWorld w({.selectedLevel = c.selected});
    w.store.SetInt("UnlockedLevels", c.unlocked);
    w.step();
    w.gp->Oncomplete();
    w.stepFor(3.55);
    EXPECT_EQ(w.store.GetInt("UnlockedLevels"), c.unlocked) << "not before the panel shows";
    w.stepFor(0.05);
    EXPECT_EQ(w.store.GetInt("UnlockedLevels"), c.after) << c.selected << "/" << c.unlocked;
  }
}

TEST(Completion, UnlockReadsTheStoreWhenThePanelShows) {
  LevelWorld w({.selectedLevel = 2});
  // Level 2 does not match this value, so a rule applied at the moment of the call would unlock
  // nothing.
  w.store.SetInt("UnlockedLevels", 1);
  w.step();
  w.gp->Oncomplete();
  w.stepFor(1.0);
  w.store.SetInt("UnlockedLevels", 2);  // e.g. written by another completion in the meantime
  w.stepFor(2.6);
  EXPECT_EQ(w.store.GetInt("UnlockedLevels"), 3);
}

TEST(Completion, SecondCompletionPaysAgainButUnlocksNothingMore) {
  LevelWorld w({.selectedLevel = 1, .coins = 10});
  w.store.SetInt("UnlockedLevels", 1);
  w.step();
  w.gp->Oncomplete();
  w.stepFor(1.0);
  w.gp->Oncomplete();
  // Each call pays in full: 10 + 420 + 420 = 850.
  EXPECT_EQ(w.store.GetInt("Coins"), 850);
  w.stepFor(5.0);
  // The first completion raises 1 to 2. After that the selected level 1 is no longer the highest,
  // so the second finds nothing to raise.
  EXPECT_EQ(w.store.GetInt("UnlockedLevels"), 2);
}

TEST(Completion, TamperedPurseNeverOverflowsOrGoesNegative) {
  struct Case {
    int purse, after;
  };
  // A negative purse counts as 0 before the payment. INT_MAX - 420 just fits, and one coin more
  // would overflow, so the sum stops at INT_MAX.
  const Case cases[] = {{-500, 420}, {INT_MAX - 420, INT_MAX}, {INT_MAX - 419, INT_MAX}, {INT_MAX, INT_MAX}};
  for (const Case& c : cases) {
    LevelWorld w({.coins = c.purse});
    w.step();
    w.gp->Oncomplete();
    EXPECT_EQ(w.store.GetInt("Coins"), c.after) << c.purse;
  }
}

TEST(Completion, NextLoadsTheFollowingLevelAtOnceOrGoesHomeAfterTheLast) {
  for (int level = 1; level <= 5; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    // The stored index starts at 0 and the level number at 1, so writing the present number
    // selects the next level.
    LevelWorld w({.selectedLevel = level - 1});
    w.acceptSceneLoads();
    w.step();
    w.trace.clear();
    const double pressed = w.e.time();
    w.gp->NextBtn();
    if (level < 5) {
      EXPECT_EQ(w.store.GetInt("SelectedLevel"), level) << "the next level's index";
      EXPECT_NEAR(w.loadRequestedAt("GamePlay"), pressed, 1e-12) << "no break, no loading panel";
      EXPECT_FALSE(w.active("Canvas/AdLoading"));
      EXPECT_FALSE(w.active("Canvas/Loading"));
    } else {
      EXPECT_EQ(w.store.GetInt("SelectedLevel"), 4);
      EXPECT_TRUE(w.active("Canvas/AdLoading")) << "home's advert break";
      w.stepFor(5.6);
      EXPECT_NEAR(w.loadRequestedAt("MainMenu") - pressed, 5.6, 1e-9);
    }
  }
}

TEST(Completion, NextAfterAClampedLevelIndexStillMovesOn) {
  LevelWorld w({.selectedLevel = -7});
  w.acceptSceneLoads();
  w.step();
  ASSERT_EQ(w.gp->LevelNo, 1);
  w.gp->NextBtn();
  // The next index comes from the clamped level number 1, not from the stored -7, which would have
  // given -6.
  EXPECT_EQ(w.store.GetInt("SelectedLevel"), 1);
}

}  // namespace
}  // namespace leveltest
