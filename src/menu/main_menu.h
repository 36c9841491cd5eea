// main_menu.h - MainMenu, the controller of the "MainMenu" scene: first-run profile and privacy
// panels with the intro cut scene, the main panel, settings, exit dialog, coin display, links,
// free coins, the garage and shop, and the mode, weather and level selection.
//
// The controller only switches scene objects on and off, reads and writes progress keys,
// starts timed sequences and asks the advert service; the panels are scene content.
// Sources: main_menu.cpp (start-up, per-frame step, menu panels, adverts, links),
// main_menu_garage.cpp (vehicles, shop), main_menu_selection.cpp (mode, weather, levels).
//
// Decisions where the scene data can disagree with the code:
//   - OnflagClick with an index outside Flags is ignored with a warning: nothing is stored and
//     no mark changes, so a miswired flag button cannot record a flag that does not exist.
//   - A stored "UnlockedLevels"/"UnlockedLevels2" past a grid's last button opens the whole grid
//     and warns; a negative one opens level 0 only (the value is clamped as it is read).
//   - Garage steps that index Vehicles or Prices with an index they do not hold warn and skip
//     that step; "the last vehicle" is the last entry of Vehicles (entry 2 of the usual three).
//   - PreviousBtn mirrors NextBtn: the vehicle being left departs at once, the new one shows
//     after 1 s and the one left is removed after 2 s (SetoffPrevious), so the vehicle at
//     CarIndex is the one showing, as the price, Enable and Buy assume.
#pragma once
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/refs.h"
#include "engine/task.h"
#include "platform/audio/audio_source.h"
#include "platform/ui/ui_elements.h"

class MainMenu : public eng::Component {
 public:
  // --- Scene fields, in the scene's order ------------------------------------------------------
  eng::ObjRef menuPanel;
  eng::ObjRef ModePanel;
  eng::ObjRef LevelSelectionPanel;
  eng::ObjRef VehicleSelectionPanel;  // carries an Animator ("VehicleAnimation2")
  eng::ObjRef ExitPanel;
  eng::ObjRef SettingPanel;
  eng::ObjRef LoadingPanel;
  eng::ObjRef AdLoadingPanel;
  eng::ObjRef ProfilePanel;
  eng::ObjRef internetpanel;
  eng::ObjRef AdNotAvailblePanel;
  eng::ObjRef environment;
  eng::ObjRef sucessfullyPurchase;
  eng::ObjRef NoCashPanel;
  eng::ObjRef skipBtn;
  static eng::Slot<MainMenu> instance;
  std::vector<eng::ObjRef> button;   // off-road level buttons (Image + lock, open, marker children)
  std::vector<eng::ObjRef> Button2;  // parking level buttons
  eng::ObjRef Coinsimg;
  eng::ObjRef Specs;  // carries an Animator ("Specs2", "Specs4")
  eng::ObjRef jeepPosition;
  eng::ObjRef MainCam;
  eng::ObjRef PrivacyPanel;
  eng::ObjRef weatherpanel;
  eng::ObjRef mode1;
  eng::ObjRef mode2;
  eng::ObjRef startCutScene;
  std::vector<eng::ObjRef> Vehicles;  // each carries an Animator ("JeepDep")
  std::vector<eng::ObjRef> Flags;     // child 0 of each is its selection mark
  eng::CompRef<platform::Button> SelectBtn;
  eng::CompRef<platform::Button> BuyBtn;
  eng::CompRef<platform::Button> next;
  eng::CompRef<platform::Button> previous;
  int CarIndex = 0;
  std::vector<int> Prices;
  eng::CompRef<platform::Text> CoinText;
  eng::CompRef<platform::Text> PriceText;
  eng::ObjRef PriceCoin;  // the coin before PriceText: on while it shows a price, off for "Purchased"
  eng::CompRef<platform::Text> AgeText;
  eng::CompRef<platform::Slider> AgeSlider;
  eng::CompRef<platform::Slider> musicSlider;
  eng::CompRef<platform::Slider> sfxSlider;
  eng::CompRef<platform::AudioSource> music;
  eng::CompRef<platform::AudioSource> clicksound;
  bool IsReward = false;
  bool isRewardToUnlockJeep = false;
  bool skiped = false;

  // Read-only views of the private state (runner dumps and tests).
  int selectedIndex() const { return SelectedIndex; }
  float lastMusicVolume() const { return musicVol; }

  // --- Engine steps ------------------------------------------------------------------------------
  // awake: environment, instance, analytics "main_menu" (only with a network), Prefs.
  // start: time scale 1, instance, coin text, both grids, Vehicles[0], the start-up adverts.
  // update: Enable, the coin display rule, live settings sliders.
  using eng::Component::start;  // start(Task) next to the start-up step
  void awake() override;
  // The garage's light is the world's while the menu runs.
  void onDestroy() override;
  void start() override;
  void update() override;

  // --- Profile and privacy panels, intro cut scene ----------------------------------------------
  void Ageslider();
  void OnflagClick(int flag);
  void CreateBtn();
  void PrivacyBtn();
  void OnSkip();

  // --- Main panel, settings, exit dialog ---------------------------------------------------------
  void ShowAd();
  void Setting();
  void SettingSaveBtn();
  void MenuExit();
  void NoBtn();
  void yessBtn();

  // --- Free coins: the rewarded gate, and its payout (called by the payout dispatch) ------------
  void OnRewardClick();
  void GiveReward();

  // --- Links: addresses come from the game settings file; OpenUrl takes the binding's own ------
  void PrivacyPolicy();
  void MoreGames();
  void RateUs();
  void Share();
  void MenuAd();
  void ModeSelectionLink();
  void MenuGameLink();
  void OpenUrl(std::string url);

  // --- Garage and shop (main_menu_garage.cpp) ---------------------------------------------------
  // Arrows lock for 4 s; VehicleActive/ButtonActive/Setoff/SetoffPrevious/PanelOff are the
  // delayed calls by name they schedule (scaled time).
  void NextBtn();
  void PreviousBtn();
  void VehicleActive();
  void Setoff();
  void SetoffPrevious();
  void AnimationVehicle();
  void ButtonActive();
  void PanelOff();
  void Enable();
  void Buy();
  void SelectedBtn();
  void ClickToBuyWithAd();
  void ClickToSkipOverView();  // the same gate and payout as ClickToBuyWithAd
  void ShowAdToUnlockJeep();   // payout of the unlock gate
  void GarageBckBtn();
  void VehicleBackBTn();

  // --- Mode, weather and level selection (main_menu_selection.cpp) ------------------------------
  void OffRoadMode();
  void ParkingMode();
  void ModeBackBtn();
  void Day();
  void Night();
  void Rainy();
  void LevelBack();
  void LevelUnLoacked();
  void LevelUnLoacked2();
  void SelectLevel(int level);
  void Play();
  void HandOff();

  // --- Timed sequences ---------------------------------------------------------------------------
  // The advert breaks: cover with AdLoadingPanel, scaled wait, interstitial, scaled wait, uncover.
  eng::Task WaitForAd();      // 3.5 s / 0.2 s
  eng::Task WaitForMainAD();  // 3 s / 0.2 s
  eng::Task SetPrivact();     // 3.5 s / 0.2 s, then the 22 s intro cut scene
  eng::Task BeforeNo();       // time scale 1, 0.2 s of wall-clock time, back to the main panel
  // 0.1 s after a purchase: advert break, mode panel, ownership of the vehicle that was paid
  // for (taken at the press, so an arrow tapped in between cannot move the purchase).
  eng::Task BeforeBuy(int vehicle);
  eng::Task BeforeSelectBtn();  // 3.5 s / 0.1 s, then the mode panel
  eng::Task WhileLoad();      // loading panel, 2 s scaled, "GamePlay"
  eng::Task NoInternetPanelOff();
  eng::Task RewardNotAvailablePanelOff();

 private:
  void Prefs();
  void SpecsAnimation();
  // PriceText shows the price of the vehicle at CarIndex, with the coin (warns, naming `step`,
  // where Prices has none); showOwned shows "Purchased" without the coin.
  void showPrice(const char* step);
  void showOwned();
  void showStoredCoins();
  void applyStoredVolumes();  // sliders, menu music and click sound from "musicVol" / "sfxVol"
  void openLink(const char* key);
  eng::GameObject* vehicle(int index, const char* step) const;
  void playDeparture(int index);

  int SelectedIndex = 0;
  // A purchase is paid and waiting for its follow-up: a second tap must not charge again.
  bool purchasePending_ = false;
  float musicVol = 0.0f;
};
