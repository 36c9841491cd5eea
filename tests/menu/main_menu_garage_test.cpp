// MainMenu garage and shop: stepping through vehicles, buy/select buttons, buying with coins,
// unlocking by advert, free coins, leaving the garage.
#include <gtest/gtest.h>

#include <optional>

#include "game/progress_keys.h"
#include "menu_world.h"

namespace {

// Puts a returning player straight into the garage. The panels are switched by hand, not through
// the menu's buttons, so no advert break is running when a test starts. The helpers turn the
// garage's state into short strings and lists: which vehicles are active, which ones played their
// departure, and whether both arrows can be used.
class Garage : public ::testing::Test, public fixture::MenuWorld {
 protected:
  void SetUp() override {
    store.SetInt("One", 1);
    load();
    menu->menuPanel.setActive(false);
    menu->VehicleSelectionPanel.setActive(true);
    trace.clear();
  }
  // Which garage vehicles are active, as a string like "010".
  std::string showing() const {
    std::string s;
    for (const eng::ObjRef& v : menu->Vehicles) s += v->activeSelf() ? '1' : '0';
    return s;
  }
  // Reads the departures from the trace in the order they happened. The defaults given to value()
  // matter, because trace lines of other kinds need not have these fields.
  std::vector<std::string> departures() const {
    std::vector<std::string> out;
    for (const auto& l : trace.lines)
      if (l.value("ev", "") == "animator" && l.value("state", "") == "JeepDep") out.push_back(l["path"]);
    return out;
  }
  // Steps to `index` with NextBtn, letting every change finish.
  void goTo(int index) {
    // Steps forward only and relies on the wrap, so going from 2 to 1 passes through 0. The index
    // must belong to a vehicle, 0 to 2 here: CarIndex would never reach another value and the loop
    // wouldn't end.
    while (menu->CarIndex != index) {
      menu->NextBtn();
      // A change of vehicle takes 4 s until the arrows unlock, so the next press starts from a
      // settled garage.
      stepFor(4.0);
    }
    // Drops the departures made on the way, so a test sees those of its own presses.
    trace.clear();
  }
  bool arrowsInteractable() const { return menu->next->interactable && menu->previous->interactable; }
};

// --- Stepping through the vehicles ------------------------------------------------------------------

TEST_F(Garage, NextButtonTimeline) {
  // Index, price, specs and the departure change at the press itself. The vehicles follow on
  // timers: new one in at 1 s, old one out at 2 s, arrows back at 4 s.
  menu->NextBtn();
  EXPECT_EQ(menu->CarIndex, 1);
  EXPECT_EQ(menu->selectedIndex(), 1);
  EXPECT_EQ(priceText(), "300");
  EXPECT_EQ(animState(menu->Specs), "Specs2") << "vehicle 0 was showing at the press";
  EXPECT_EQ(departures(), std::vector<std::string>{"Garage/Jeep0"});
  EXPECT_FALSE(arrowsInteractable());
  frames(1);
  EXPECT_EQ(priceText(), "300") << "Enable keeps the price of a vehicle not owned";
  EXPECT_TRUE(active(menu->BuyBtn.object()));
  EXPECT_FALSE(active(menu->SelectBtn.object()));

  // One frame has already run, so these 58 bring the count to 59. The next is the 60th, exactly 1
  // s after the press.
  stepFor(1.0 - 2.0 / 60);
  EXPECT_EQ(showing(), "100");
  frames(1);
  EXPECT_EQ(showing(), "110") << "the new vehicle shows after 1 s";
  stepFor(1.0 - 1.0 / 60);
  EXPECT_EQ(showing(), "110");
  frames(1);
  EXPECT_EQ(showing(), "010") << "the old one is removed after 2 s";
  // Whichever vehicle left or arrived, they must all stand at the same spot afterwards, or a later
  // arrival would start from the wrong place.
  for (const eng::ObjRef& v : menu->Vehicles) EXPECT_EQ(v->position(), glm::vec3(0, 0, 5)) << v.describe();
  // 120 frames have run. These 119 reach 239, and the 240th completes the 4 s.
  stepFor(2.0 - 1.0 / 60);
  EXPECT_FALSE(arrowsInteractable());
  frames(1);
  EXPECT_TRUE(arrowsInteractable()) << "the arrows work again after 4 s";
}

TEST_F(Garage, EveryArrowChangeLeavesExactlyTheCurrentVehicleShowing) {
  // Both directions, every arrival, including the wraps. The departing vehicle is the one left.
  struct Case {
    int from;
    bool forward;
    int to;
    const char* departing;
    const char* specs;
  };
  // The specs animation depends on the vehicle being left, not on the one arriving or on the
  // direction: leaving 2 plays Specs4, leaving 0 or 1 plays Specs2.
  const Case cases[] = {
      {0, true, 1, "Garage/Jeep0", "Specs2"},  {1, true, 2, "Garage/Jeep1", "Specs2"},
      {2, true, 0, "Garage/Jeep2", "Specs4"},  {0, false, 2, "Garage/Jeep0", "Specs2"},
      {2, false, 1, "Garage/Jeep2", "Specs4"}, {1, false, 0, "Garage/Jeep1", "Specs2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + (c.forward ? " next" : " previous"));
    goTo(c.from);
    // Builds the expected pattern from zeros with a single 1 at the index, such as "010" for
    // vehicle 1. An assertion, since a wrong start would make the rest of the case meaningless.
    ASSERT_EQ(showing(), std::string(3, '0').replace(static_cast<size_t>(c.from), 1, "1"));
    c.forward ? menu->NextBtn() : menu->PreviousBtn();
    EXPECT_EQ(menu->CarIndex, c.to);
    EXPECT_EQ(menu->selectedIndex(), c.to);
    EXPECT_EQ(departures(), std::vector<std::string>{c.departing});
    EXPECT_EQ(animState(menu->Specs), c.specs);
    stepFor(4.0);
    EXPECT_EQ(showing(), std::string(3, '0').replace(static_cast<size_t>(c.to), 1, "1"));
    // Vehicle 0 counts as owned without any key, so it shows "Purchased". The others have no key
    // in this test and show their price.
    EXPECT_EQ(priceText(), c.to == 0 ? "Purchased" : std::to_string(menu->Prices[static_cast<size_t>(c.to)]));
    EXPECT_EQ(priceCoinShown(), c.to != 0) << "the coin goes with a price, not with \"Purchased\"";
  }
}

TEST_F(Garage, ArrowPressDuringTheLockDoesNothing) {
  // press() goes through the button and is refused while the button is locked. Calling NextBtn
  // directly would get past the lock.
  ASSERT_TRUE(menu->next->press());
  EXPECT_EQ(menu->CarIndex, 1);
  // Halfway through the 4 s lock, where both arrows must still refuse.
  stepFor(2.0);
  EXPECT_FALSE(menu->next->press());
  EXPECT_FALSE(menu->previous->press());
  EXPECT_EQ(menu->CarIndex, 1);
  stepFor(2.0);
  EXPECT_TRUE(menu->previous->press());
  EXPECT_EQ(menu->CarIndex, 0);
}

// --- Buy and select buttons ----------------------------------------------------------------------

TEST_F(Garage, BuyOrSelectFollowsTheOwnershipKey) {
  struct Case {
    int vehicle;
    std::optional<int> key;  // UnlockedTruck<vehicle>
    bool owned;
  };
  // Ownership needs exactly 1 in the key: -1 and 2 count as not owned. Vehicle 0 is the exception,
  // owned with the key absent or 0.
  const Case cases[] = {
      {0, std::nullopt, true}, {0, 0, true}, {1, std::nullopt, false}, {1, 1, true},
      {2, -1, false},          {2, 1, true}, {1, 2, false},  // each vehicle not owned is arrived at afresh
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("vehicle " + std::to_string(c.vehicle));
    goTo(c.vehicle);
    // Written after the vehicle has arrived, so the buttons must pick up a changed key on the next
    // frame and not just at arrival.
    if (c.key) store.SetInt(frame::unlockedTruckKey(c.vehicle), *c.key);
    frames(1);
    EXPECT_EQ(active(menu->SelectBtn.object()), c.owned);
    EXPECT_EQ(active(menu->BuyBtn.object()), !c.owned);
    EXPECT_EQ(priceText(), c.owned ? "Purchased" : std::to_string(menu->Prices[static_cast<size_t>(c.vehicle)]));
    EXPECT_EQ(priceCoinShown(), !c.owned);
    // Takes the ownership away again, so a later row for the same vehicle starts without it.
    store.SetInt(frame::unlockedTruckKey(c.vehicle), 0);
  }
}

TEST(GarageStartUp, ReturningFromALevelShowsVehicleZeroButKeepsTheStoredChoice) {
  fixture::MenuWorld w;
  w.store.SetInt("One", 1);
  // Vehicle 2 is both chosen and owned, so its not showing can't be put down to a missing
  // purchase.
  w.store.SetInt("SelectedIndex", 2);
  w.store.SetInt("UnlockedTruck2", 1);
  w.load();
  EXPECT_EQ(w.menu->CarIndex, 0);
  EXPECT_TRUE(w.active(w.menu->Vehicles[0]));
  EXPECT_FALSE(w.active(w.menu->Vehicles[2]));
  EXPECT_EQ(w.priceText(), "Purchased");
  // Showing vehicle 0 must not count as choosing it, or every return to the menu would change the
  // vehicle the player drives.
  EXPECT_EQ(w.store.GetInt("SelectedIndex"), 2);
}

// --- Buying with coins -----------------------------------------------------------------------------

TEST_F(Garage, BuyingWithExactlyThePriceDeductsAtOnceAndOwnsATenthOfASecondLater) {
  // Exactly the price of vehicle 1, the edge at which a purchase is still allowed and leaves 0.
  store.SetInt("Coins", 300);
  goTo(1);
  menu->Buy();
  EXPECT_EQ(store.GetInt("Coins"), 0) << "deducted at the press";
  EXPECT_FALSE(store.lookup("UnlockedTruck1").has_value());
  EXPECT_FALSE(store.lookup("SelectedIndex").has_value());
  // A tenth of a second is 6 frames. Ownership and the selected index are absent after 5 and
  // written on the sixth.
  frames(5);
  EXPECT_FALSE(store.lookup("UnlockedTruck1").has_value());
  frames(1);
  EXPECT_EQ(store.GetInt("UnlockedTruck1"), 1);
  EXPECT_EQ(store.GetInt("SelectedIndex"), 1);
  EXPECT_EQ(coinText(), "0");
  EXPECT_FALSE(active(menu->VehicleSelectionPanel));
  EXPECT_TRUE(active(menu->ModePanel));
  EXPECT_TRUE(active(menu->AdLoadingPanel)) << "the purchase starts the main advert break";
  // Vibration marks a refused purchase, so a successful one must not cause it.
  EXPECT_EQ(device.vibrations(), 0);
  stepFor(3.2);
  EXPECT_FALSE(active(menu->AdLoadingPanel));
  EXPECT_EQ(ads.count("ShowInterstitial"), 1);
}

TEST_F(Garage, DoubleTapOnBuyPaysOnceAndOwnsTheVehiclePaidFor) {
  store.SetInt("Coins", 1000);
  goTo(1);
  menu->Buy();
  menu->Buy();  // the second tap of a double tap, before the purchase has gone through
  // 1000 less one price of 300. A second charge would have left 400.
  EXPECT_EQ(store.GetInt("Coins"), 700) << "one vehicle, one price";
  // This moves CarIndex to 2 while the purchase is still waiting. The purchase has to keep the
  // index from the moment of the press, or the player would pay for vehicle 1 and own vehicle 2.
  menu->NextBtn();  // an arrow tapped in the tenth of a second before ownership is written
  frames(6);
  EXPECT_EQ(store.GetInt("UnlockedTruck1"), 1) << "the vehicle paid for is the one owned";
  EXPECT_FALSE(store.lookup("UnlockedTruck2").has_value());
  EXPECT_EQ(store.GetInt("SelectedIndex"), 1);
}

TEST_F(Garage, BuyingWithOneCoinTooFewVibratesAndShowsNoCashForTwoSeconds) {
  // One below the price, the nearest amount that must be refused.
  store.SetInt("Coins", 299);
  goTo(1);
  // Switched off beforehand, so finding it usable below shows that the refused purchase turned it
  // on.
  menu->BuyBtn->setInteractable(false);
  menu->Buy();
  EXPECT_EQ(store.GetInt("Coins"), 299);
  EXPECT_EQ(device.vibrations(), 1);
  EXPECT_TRUE(menu->BuyBtn->interactable);
  EXPECT_TRUE(active(menu->NoCashPanel));
  stepFor(2.0 - 1.0 / 60);
  EXPECT_TRUE(active(menu->NoCashPanel));
  frames(1);
  EXPECT_FALSE(active(menu->NoCashPanel));
  // Three seconds after the press, far beyond the 0.1 s in which a paid purchase writes its keys,
  // so their absence is final.
  stepFor(1.0);
  EXPECT_FALSE(store.lookup("UnlockedTruck1").has_value());
  EXPECT_FALSE(store.lookup("SelectedIndex").has_value());
  EXPECT_TRUE(active(menu->VehicleSelectionPanel));
}

// --- Selecting -----------------------------------------------------------------------------------

TEST_F(Garage, SelectStoresAtOnceAndMovesOnAfterItsAdvertBreak) {
  menu->SelectedBtn();
  // The lookup tells a stored 0 from a missing key, which GetInt would report alike.
  EXPECT_EQ(store.lookup("SelectedIndex"), StoredValue(int32_t{0}));
  EXPECT_TRUE(active(menu->AdLoadingPanel));
  // 3.5 s is 210 frames. This stops one short, so the advert must appear on the very next frame.
  stepFor(3.5 - 1.0 / 60);
  EXPECT_EQ(ads.count("ShowInterstitial"), 0);
  frames(1);
  EXPECT_EQ(ads.count("ShowInterstitial"), 1);
  EXPECT_TRUE(active(menu->VehicleSelectionPanel));
  // The garage stays open under the cover until the advert has been asked for, and by 3.6 s the
  // mode panel has taken its place.
  stepFor(0.1);
  EXPECT_FALSE(active(menu->AdLoadingPanel));
  EXPECT_TRUE(active(menu->ModePanel));
  EXPECT_FALSE(active(menu->VehicleSelectionPanel));
}

// --- Unlocking by a rewarded advert ------------------------------------------------------------------

TEST_F(Garage, AdvertUnlockStaysInTheGarage) {
  using Op = void (MainMenu::*)();
  // Both buttons lead to the same unlock, so they go through the same checks.
  for (Op op : {&MainMenu::ClickToBuyWithAd, &MainMenu::ClickToSkipOverView}) {
    goTo(2);
    // The first pass leaves vehicle 2 owned. Setting the key to 0 makes the second pass earn it
    // again.
    store.SetInt("UnlockedTruck2", 0);
    (menu->*op)();
    EXPECT_TRUE(menu->isRewardToUnlockJeep);
    // Stops the test if no video started, since the steps below depend on completing one.
    ASSERT_TRUE(ads.videoPlaying());
    frames(1);
    ads.completeVideo();
    EXPECT_FALSE(menu->isRewardToUnlockJeep);
    EXPECT_EQ(store.GetInt("UnlockedTruck2"), 1);
    EXPECT_EQ(store.GetInt("SelectedIndex"), 2);
    EXPECT_TRUE(active(menu->sucessfullyPurchase));
    // The keys are written as the video completes, but price and buttons follow on the next frame.
    frames(1);
    EXPECT_EQ(priceText(), "Purchased");
    EXPECT_TRUE(active(menu->SelectBtn.object()));
    EXPECT_TRUE(active(menu->VehicleSelectionPanel));
    // One frame has run since the reward, so these 178 make 179. The message is still up then and
    // goes on the 180th, at 3 s.
    stepFor(3.0 - 2.0 / 60);
    EXPECT_TRUE(active(menu->sucessfullyPurchase));
    frames(1);
    EXPECT_FALSE(active(menu->sucessfullyPurchase));
  }
}

TEST_F(Garage, RewardedGateFailuresShowTheirPanelForTwoSeconds) {
  struct Case {
    bool network;
    bool ready;
    const char* panel;
    int readinessChecks;
  };
  // The network is checked before the advert. Offline, the advert is set as ready and yet
  // readiness is never asked for, which the expected count of 0 shows.
  for (const Case& c : {Case{false, true, "Canvas/internetpanel", 0}, Case{true, false, "Canvas/AdNotAvailblePanel", 1}}) {
    SCOPED_TRACE(c.panel);
    // The counts below are per case, so calls from the previous one must go.
    ads.calls.clear();
    device.setNetworkOverride(c.network);
    ads.rewardedReady = c.ready;
    menu->ClickToBuyWithAd();
    eng::GameObject* panel = engine.find(c.panel);
    EXPECT_TRUE(panel->activeSelf());
    // A refused request must not stay raised, or a later video could pay out an unlock that was
    // never started.
    EXPECT_FALSE(menu->isRewardToUnlockJeep);
    EXPECT_EQ(ads.count("IsRewardedVideoReady"), c.readinessChecks);
    EXPECT_EQ(ads.count("ShowRewardedVideo"), 0);
    stepFor(2.0);
    EXPECT_FALSE(panel->activeSelf());
  }
}

// --- Free coins ----------------------------------------------------------------------------------------

TEST_F(Garage, CompletedFreeCoinsVideoAddsExactlyFiveHundred) {
  store.SetInt("Coins", 120);
  menu->OnRewardClick();
  EXPECT_TRUE(menu->IsReward);
  frames(1);
  ads.completeVideo();
  // 120 + 500. The reward is added to the stored purse, and the text follows without a further
  // frame.
  EXPECT_EQ(store.GetInt("Coins"), 620);
  EXPECT_EQ(coinText(), "620");
  EXPECT_FALSE(menu->IsReward);
}

TEST_F(Garage, ClosedCoinsVideoMakesTheNextUnlockVideoPayCoins) {
  // Follows two requests that overlap. Each video raises a flag when asked for, and a completed
  // video pays one flag and lowers it, coins before unlock. Closing a video pays nothing and
  // leaves its flag up.
  goTo(1);
  store.SetInt("Coins", 10);
  menu->OnRewardClick();
  ads.closeVideo();
  EXPECT_TRUE(menu->IsReward) << "a closed video leaves its request raised";
  menu->ClickToBuyWithAd();
  frames(1);
  ads.completeVideo();
  // 10 + 500 from the request whose video was closed. The unlock that started this video goes
  // unpaid and its flag waits.
  EXPECT_EQ(store.GetInt("Coins"), 510) << "the coins request wins";
  EXPECT_FALSE(store.lookup("UnlockedTruck1").has_value());
  EXPECT_TRUE(menu->isRewardToUnlockJeep);
  // The next payout unlocks the vehicle shown at that moment.
  goTo(2);
  // The completed video unlocks vehicle 2, the one showing now, not vehicle 1 that was showing at
  // the first unlock request.
  menu->ClickToBuyWithAd();
  frames(1);
  ads.completeVideo();
  EXPECT_EQ(store.GetInt("UnlockedTruck2"), 1);
  EXPECT_EQ(store.GetInt("Coins"), 510);
}

TEST_F(Garage, FreeCoinsAtTheTopOfTheRangeDoNotWrap) {
  // 100 below the largest 32-bit value, so adding 500 would pass it by 400. The sum has to stop at
  // the limit, because signed overflow is undefined in C++.
  store.SetInt("Coins", 2147483647 - 100);
  // Raises the flag by hand and pays out directly, since the arithmetic needs no video.
  menu->IsReward = true;
  menu->GiveReward();
  EXPECT_EQ(store.GetInt("Coins"), 2147483647);
}

// --- Leaving the garage ----------------------------------------------------------------------------------

TEST_F(Garage, BackButtons) {
  // Switched off first, so that finding it on below is the work of GarageBckBtn.
  menu->MainCam.setActive(false);
  menu->GarageBckBtn();
  EXPECT_EQ(animState(menu->VehicleSelectionPanel), "VehicleAnimation2");
  EXPECT_TRUE(active(menu->MainCam));
  // Leaving takes two calls: the first plays the panel's closing animation and brings back the
  // camera, and this one closes the panel, opens the menu and starts an advert break.
  menu->VehicleBackBTn();
  EXPECT_FALSE(active(menu->VehicleSelectionPanel));
  EXPECT_TRUE(active(menu->menuPanel));
  EXPECT_TRUE(active(menu->AdLoadingPanel));
  stepFor(3.2);
  EXPECT_FALSE(active(menu->AdLoadingPanel));
}

}  // namespace
