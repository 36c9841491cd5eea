// main_menu_garage.cpp - the garage and shop of MainMenu: stepping through the vehicles, the
// buy/select buttons, buying with coins, unlocking by a rewarded advert, leaving the garage.
#include <algorithm>

#include "engine/log.h"
#include "game/advert_break.h"
#include "game/progress_keys.h"
#include "game/rewarded_gate.h"
#include "menu/main_menu.h"
#include "platform/anim/animation.h"
#include "platform/device/device_service.h"
#include "platform/services.h"
#include "platform/store/pref_store.h"

namespace {
// Runs the garage: the arrows move CarIndex through Vehicles, and SelectedIndex follows it so that
// the buy, select and unlock steps act on the same vehicle. A step writes the price at once and
// leaves the visible change to calls scheduled by name: the new vehicle shows after 1 s, the old
// one goes after 2 s, the arrows return after 4 s. Those calls work from CarIndex as it stands
// when they fire, so it must not move in between. Ownership lives in the preference store, where
// Buy's follow-up and the advert payout write it and Enable reads it to choose the buttons.
constexpr double kShowNewVehicle = 1.0;  // VehicleActive
constexpr double kRemoveOldVehicle = 2.0;  // Setoff
constexpr double kArrowLock = 4.0;  // ButtonActive
constexpr double kNoCashSeconds = 2.0;
constexpr double kPurchasedSeconds = 3.0;
constexpr double kPurchaseFollowUp = 0.1;  // BeforeBuy

// A missing object and a missing Animator end in the same warning, and the caller carries on
// without the animation.
void playState(const eng::ObjRef& obj, const char* state, const char* what) {
  eng::GameObject* o = obj.get();
  auto* anim = o ? o->getComponent<platform::Animator>() : nullptr;
  if (!anim) {
    eng::warn(std::string("MainMenu: ") + what + " has no animator to play \"" + state + "\"");
    return;
  }
  anim->Play(state);
}

void setArrowsInteractable(const eng::CompRef<platform::Button>& a, const eng::CompRef<platform::Button>& b,
                           bool on) {
  if (auto* x = a.get()) x->setInteractable(on);
  if (auto* y = b.get()) y->setInteractable(on);
}
}  // namespace

// Bounds and unset entries are both checked here, each with a warning that names the step. A
// non-null result therefore also tells the caller that Vehicles[index] is a valid access.
eng::GameObject* MainMenu::vehicle(int index, const char* step) const {
  if (index < 0 || static_cast<size_t>(index) >= Vehicles.size()) {
    eng::warn(std::string("MainMenu.") + step + ": no vehicle " + std::to_string(index) + " (Vehicles has " +
              std::to_string(Vehicles.size()) + ")");
    return nullptr;
  }
  eng::GameObject* v = Vehicles[static_cast<size_t>(index)].get();
  if (!v) eng::warn(std::string("MainMenu.") + step + ": vehicle " + std::to_string(index) + " is not set");
  return v;
}

void MainMenu::playDeparture(int index) {
  if (vehicle(index, "departure")) playState(Vehicles[static_cast<size_t>(index)], "JeepDep", "the departing vehicle");
}

// --- Stepping through the vehicles ----------------------------------------------------------------

void MainMenu::NextBtn() {
  const int count = static_cast<int>(Vehicles.size());
  if (count == 0) {
    eng::warn("MainMenu.NextBtn: no garage vehicles");
    return;
  }
  // Wraps at the end: with three vehicles, 0 goes to 1 and 2 goes back to 0.
  CarIndex = CarIndex + 1 >= count ? 0 : CarIndex + 1;
  showPrice("NextBtn");
  SelectedIndex = CarIndex;
  // Must run while the old vehicle is still the one showing, since SpecsAnimation looks at what is
  // active and VehicleActive comes a second later. Leaving vehicle 2 plays "Specs4".
  SpecsAnimation();
  invoke("VehicleActive", kShowNewVehicle);
  playDeparture(CarIndex > 0 ? CarIndex - 1 : count - 1);
  // The 4 s lock outlasts the 2 s removal, so no arrow press can change CarIndex before Setoff
  // works out which vehicle to remove.
  setArrowsInteractable(next, previous, false);
  invoke("ButtonActive", kArrowLock);
  invoke("Setoff", kRemoveOldVehicle);
}

void MainMenu::PreviousBtn() {
  const int count = static_cast<int>(Vehicles.size());
  if (count == 0) {
    eng::warn("MainMenu.PreviousBtn: no garage vehicles");
    return;
  }
  // Wraps at the start: with three vehicles, 0 goes to 2, and the vehicle left is then (2 + 1 < 3
  // fails) number 0.
  CarIndex = CarIndex - 1 < 0 ? count - 1 : CarIndex - 1;
  showPrice("PreviousBtn");
  SelectedIndex = CarIndex;
  SpecsAnimation();
  // The same change as NextBtn, in the other direction: the vehicle being left is the one after
  // the new index, so that the vehicle at CarIndex is the one showing once the change is done.
  invoke("VehicleActive", kShowNewVehicle);
  playDeparture(CarIndex + 1 < count ? CarIndex + 1 : 0);
  setArrowsInteractable(next, previous, false);
  invoke("ButtonActive", kArrowLock);
  invoke("SetoffPrevious", kRemoveOldVehicle);
}

void MainMenu::showPrice(const char* step) {
  auto* price = PriceText.get();
  if (!price) return;
  // The cast turns a negative index into a huge one, so this single test rejects both ends. On a
  // miss the earlier text and coin stay as they were.
  if (static_cast<size_t>(CarIndex) >= Prices.size()) {
    eng::warn(std::string("MainMenu.") + step + ": no price for vehicle " + std::to_string(CarIndex));
    return;
  }
  price->setText(std::to_string(Prices[static_cast<size_t>(CarIndex)]));
  if (eng::GameObject* coin = PriceCoin.get()) coin->setActive(true);
}

void MainMenu::showOwned() {
  if (auto* price = PriceText.get()) price->setText("Purchased");
  // Enable calls this again and again for an owned vehicle; the activeSelf test switches the coin
  // off only when showPrice has turned it on.
  if (eng::GameObject* coin = PriceCoin.get(); coin && coin->activeSelf()) coin->setActive(false);
}

void MainMenu::SpecsAnimation() {
  // Which vehicle shows at the press decides; a later match replaces an earlier one.
  const char* state = nullptr;
  auto showing = [&](size_t i) { return i < Vehicles.size() && Vehicles[i].activeInHierarchy(); };
  if (showing(0)) state = "Specs2";
  if (showing(1)) state = "Specs2";
  if (showing(2)) state = "Specs4";
  if (state) playState(Specs, state, "Specs");
}

void MainMenu::VehicleActive() {
  if (vehicle(CarIndex, "VehicleActive")) Vehicles[static_cast<size_t>(CarIndex)].setActive(true);
}

void MainMenu::Setoff() {
  const int count = static_cast<int>(Vehicles.size());
  // Recomputes the vehicle that NextBtn left: CarIndex 1 gives 0, and CarIndex 0 of three gives 2.
  // An empty list gives -1, which vehicle() rejects.
  const int left = CarIndex > 0 ? CarIndex - 1 : count - 1;
  if (vehicle(left, "Setoff")) Vehicles[static_cast<size_t>(left)].setActive(false);
  AnimationVehicle();
}

void MainMenu::SetoffPrevious() {
  const int count = static_cast<int>(Vehicles.size());
  const int left = CarIndex + 1 < count ? CarIndex + 1 : 0;
  if (vehicle(left, "SetoffPrevious")) Vehicles[static_cast<size_t>(left)].setActive(false);
  AnimationVehicle();
}

// Puts the whole list back on the jeepPosition spot, hidden vehicles included, so the next one to
// be shown appears there.
void MainMenu::AnimationVehicle() {
  eng::GameObject* spot = jeepPosition.get();
  if (!spot) {
    eng::warn("MainMenu.AnimationVehicle: jeepPosition is not set");
    return;
  }
  for (const eng::ObjRef& v : Vehicles)
    if (eng::GameObject* o = v.get()) o->setPosition(spot->position());
}

void MainMenu::ButtonActive() { setArrowsInteractable(next, previous, true); }

void MainMenu::PanelOff() {
  sucessfullyPurchase.setActive(false);
  NoCashPanel.setActive(false);
}

// --- Buy and select --------------------------------------------------------------------------------

void MainMenu::Enable() {
  eng::GameObject* buy = BuyBtn.object().get();
  eng::GameObject* select = SelectBtn.object().get();
  // Vehicle 0 counts as owned without a stored key; the others need the value 1. For an owned
  // vehicle, showOwned then replaces the price that the arrow step wrote.
  const bool owned =
      SelectedIndex == 0 || platform::prefs().GetInt(frame::unlockedTruckKey(SelectedIndex)) == 1;
  if (!owned) {
    if (buy) buy->setActive(true);
    if (select) select->setActive(false);
  } else {
    if (select) select->setActive(true);
    if (buy) buy->setActive(false);
    showOwned();
  }
}

void MainMenu::Buy() {
  if (purchasePending_) return;  // a double tap pays once
  if (SelectedIndex < 0 || static_cast<size_t>(SelectedIndex) >= Prices.size()) {
    eng::warn("MainMenu.Buy: no price for vehicle " + std::to_string(SelectedIndex) + "; nothing bought");
    return;
  }
  PrefStore& store = platform::prefs();
  const int coins = frame::readNonNegative(store, frame::kCoins);
  const int price = Prices[static_cast<size_t>(SelectedIndex)];
  // Having exactly the price is enough: 500 coins against 500 buys the vehicle and leaves 0.
  if (coins < price) {
    if (auto* b = BuyBtn.get()) b->setInteractable(true);
    platform::device().vibrate();
    NoCashPanel.setActive(true);
    invoke("PanelOff", kNoCashSeconds);
    return;
  }
  // The coins go at the press, while ownership is written by BeforeBuy 0.1 s later. The pending
  // flag covers that gap.
  store.SetInt(frame::kCoins, coins - price);
  purchasePending_ = true;
  start(BeforeBuy(SelectedIndex));
}

eng::Task MainMenu::BeforeBuy(int vehicle) {
  co_await eng::wait(kPurchaseFollowUp);
  purchasePending_ = false;
  // Started, not awaited: the panels change and ownership is stored without waiting for the advert
  // break to end.
  start(WaitForMainAD());
  showStoredCoins();
  VehicleSelectionPanel.setActive(false);
  ModePanel.setActive(true);
  PrefStore& store = platform::prefs();
  store.SetInt(frame::kSelectedIndex, vehicle);
  store.SetInt(frame::unlockedTruckKey(vehicle), 1);
}

void MainMenu::SelectedBtn() {
  start(BeforeSelectBtn());
  // The choice is stored at the press, before the advert break is over.
  platform::prefs().SetInt(frame::kSelectedIndex, SelectedIndex);
}

eng::Task MainMenu::BeforeSelectBtn() {
  // Awaited, unlike the break in BeforeBuy, so the mode panel replaces the garage only once the
  // break has finished.
  co_await frame::advertBreak(AdLoadingPanel, {.before = 3.5, .after = 0.1});
  ModePanel.setActive(true);
  VehicleSelectionPanel.setActive(false);
}

// --- Unlock by a rewarded advert -------------------------------------------------------------------

void MainMenu::ClickToBuyWithAd() { frame::RewardedGate(*this, &MainMenu::isRewardToUnlockJeep); }

void MainMenu::ClickToSkipOverView() { ClickToBuyWithAd(); }

// Stores the same two keys as BeforeBuy but takes no coins and stays in the garage; Enable finds
// the new key on its next run and swaps the buttons.
void MainMenu::ShowAdToUnlockJeep() {
  PrefStore& store = platform::prefs();
  store.SetInt(frame::kSelectedIndex, SelectedIndex);
  store.SetInt(frame::unlockedTruckKey(SelectedIndex), 1);
  isRewardToUnlockJeep = false;
  sucessfullyPurchase.setActive(true);
  invoke("PanelOff", kPurchasedSeconds);
}

// --- Leaving the garage ------------------------------------------------------------------------------

void MainMenu::GarageBckBtn() {
  playState(VehicleSelectionPanel, "VehicleAnimation2", "VehicleSelectionPanel");
  MainCam.setActive(true);
}

void MainMenu::VehicleBackBTn() {
  start(WaitForMainAD());
  VehicleSelectionPanel.setActive(false);
  menuPanel.setActive(true);
}
