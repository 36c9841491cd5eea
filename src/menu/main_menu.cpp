// main_menu.cpp - MainMenu start-up, per-frame step, profile/privacy/intro, settings, exit
// dialog, free coins, links and the advert breaks; registration of the whole controller.
#include "menu/main_menu.h"

#include <climits>
#include <cstdio>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/registry.h"
#include "game/advert_break.h"
#include "game/payout_dispatch.h"
#include "game/progress_keys.h"
#include "game/rewarded_gate.h"
#include "game/menu_links.h"
#include "platform/device/url_policy.h"
#include "platform/ads/ad_service.h"
#include "platform/analytics/analytics_service.h"
#include "platform/device/device_service.h"
#include "platform/render/atmosphere.h"
#include "platform/services.h"
#include "platform/store/pref_store.h"

// Drives the main menu scene from start-up to the buttons. awake() publishes the instance and
// chooses between the profile panel and the menu, start() brings the stored volumes and coins onto
// the screen and sets up the adverts, and update() keeps the coin image and the volume preview
// current. The button operations mostly swap panels, while advert breaks and the intro run beside
// them as sequences. What must outlast the scene goes to the preference store. A rewarded advert
// is linked to its payout by the flags IsReward and isRewardToUnlockJeep, which the handler
// registered at the end reads.
eng::Slot<MainMenu> MainMenu::instance;

namespace {
constexpr int kFreeCoins = 500;
constexpr double kIntroSeconds = 22.0;
constexpr int kIntroWatched = 8;  // the value "feast" is written with
}  // namespace

// --- Engine steps --------------------------------------------------------------------------------

void MainMenu::awake() {
  environment.setActive(true);
  platform::setWorldAtmosphere(platform::garageAtmosphere());
  instance.set(this);
  // With no network the visit is not logged at all; nothing here keeps the event for later.
  if (platform::device().networkReachable()) platform::analytics().logEvent("main_menu");
  Prefs();
}

// The atmosphere set in awake() belongs to the world, not to this component, so it has to be
// cleared explicitly or the garage look would outlive the menu.
void MainMenu::onDestroy() { platform::clearWorldAtmosphere(); }

void MainMenu::Prefs() {
  PrefStore& store = platform::prefs();
  // Zero marks a first run. The other branch writes 1 as soon as the profile panel is shown, so
  // the next start goes to the menu even if the player leaves without finishing the profile.
  if (store.GetInt(frame::kOne) != 0) {
    menuPanel.setActive(true);
    ProfilePanel.setActive(false);
    eng::debugLog("1");
  } else {
    menuPanel.setActive(false);
    ProfilePanel.setActive(true);
    store.SetInt(frame::kOne, 1);
    eng::debugLog("0");
    // Only the first run writes full music volume; later runs leave the player's saved value
    // alone. The effects volume is not written here.
    store.SetFloat(frame::kMusicVol, 1.0f);
  }
}

void MainMenu::start() {
  // The time scale is global. A value left over from play would stretch or hold the scaled waits
  // in this scene, such as the one for the intro.
  eng::setTimeScale(1.0f);
  instance.set(this);
  applyStoredVolumes();
  showStoredCoins();
  LevelUnLoacked();
  LevelUnLoacked2();
  if (Vehicles.empty())
    eng::warn("MainMenu: no garage vehicles (Vehicles is empty)");
  else
    Vehicles[0].setActive(true);
  platform::AdService& ads = platform::ads();
  ads.LoadAllInterstitials();
  ads.ShowAppOpenAd();
  // Must come before the two banner calls below, as it would otherwise hide the banners they have
  // just shown.
  ads.HideAllBanners();
  ads.ShowBannerTopLeft();
  ads.ShowBannerTopRight();
}

void MainMenu::update() {
  Enable();
  // Every frame: unset references are skipped quietly here, or they would warn 60 times a second.
  if (eng::GameObject* coins = Coinsimg.get())
    coins->setActive(menuPanel.activeInHierarchy() || VehicleSelectionPanel.activeInHierarchy());
  // While the settings panel is open the sliders are heard at once, before anything is saved.
  // musicVol is read back from the music source, not from the slider, and is the value
  // SettingSaveBtn() stores.
  if (SettingPanel.activeInHierarchy()) {
    if (auto* m = music.get()) {
      if (auto* s = musicSlider.get()) m->setVolume(s->value);
      musicVol = m->volume;
    }
    if (auto* c = clicksound.get(); c && sfxSlider.get()) c->setVolume(sfxSlider->value);
  }
}

void MainMenu::applyStoredVolumes() {
  // The sliders start at what the player saved, or Save would write the scene's value over it.
  PrefStore& store = platform::prefs();
  const float musicVolume = frame::readVolume(store, frame::kMusicVol);
  const float sfxVolume = frame::readVolume(store, frame::kSfxVol);
  if (auto* s = musicSlider.get()) s->value = musicVolume;
  if (auto* s = sfxSlider.get()) s->value = sfxVolume;
  // Set here too, so that SettingSaveBtn() writes the stored volume back unchanged when there is
  // no music source for update() to read.
  musicVol = musicVolume;
  if (auto* m = music.get()) m->setVolume(musicVolume);
  if (auto* c = clicksound.get()) c->setVolume(sfxVolume);
}

void MainMenu::showStoredCoins() {
  if (auto* t = CoinText.get())
    t->setText(std::to_string(frame::readNonNegative(platform::prefs(), frame::kCoins)));
  else
    eng::warn("MainMenu: CoinText is not set");
}

// --- Profile and privacy panels, intro cut scene -------------------------------------------------

void MainMenu::Ageslider() {
  auto* slider = AgeSlider.get();
  auto* text = AgeText.get();
  if (!slider || !text) {
    eng::warn("MainMenu.Ageslider: AgeSlider or AgeText is not set");
    return;
  }
  // %.7g drops trailing zeros and float noise: 25 prints as "25" and 25.5 as "25.5". The longest
  // result, with sign and exponent, fits well within 32 characters.
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(slider->value));
  text->setText(buf);
}

void MainMenu::OnflagClick(int flag) {
  // Tested before anything is stored, so a bad index leaves both the saved flag and the current
  // mark as they were. The sign check comes first because the cast would turn a negative number
  // into a huge one.
  if (flag < 0 || static_cast<size_t>(flag) >= Flags.size()) {
    eng::warn("MainMenu.OnflagClick: flag " + std::to_string(flag) + " is outside Flags (" +
              std::to_string(Flags.size()) + " entries); ignored");
    return;
  }
  platform::prefs().SetInt(frame::kSelectedFlag, flag);
  // All marks are cleared before the chosen one is set, so there is no need to know which flag was
  // marked before.
  for (const eng::ObjRef& f : Flags) f.child(0).setActive(false);
  Flags[static_cast<size_t>(flag)].child(0).setActive(true);
}

// Prefs() has already stored this value when it opened the profile panel, so pressing the button
// changes nothing in the store.
void MainMenu::CreateBtn() { platform::prefs().SetInt(frame::kOne, 1); }

void MainMenu::PrivacyBtn() {
  // Any nonzero value counts as watched, not just the one SetPrivact() writes.
  if (platform::prefs().GetInt(frame::kFeast) != 0) {
    menuPanel.setActive(true);
    PrivacyPanel.setActive(false);
    return;
  }
  start(SetPrivact());
  // The music stays off through the advert and the cut scene. Either the end of SetPrivact() or
  // OnSkip() starts it again.
  if (auto* m = music.get()) m->Stop();
}

eng::Task MainMenu::SetPrivact() {
  co_await frame::advertBreak(AdLoadingPanel, {.before = 3.5, .after = 0.2});
  skipBtn.setActive(true);
  startCutScene.setActive(true);
  MainCam.setActive(false);
  PrivacyPanel.setActive(false);
  // OnSkip() does not cut this wait short. After a skip at 5 s the sequence still wakes at 22 s,
  // when the player may have moved on to another panel, and the check below keeps it from forcing
  // the menu back on.
  co_await eng::wait(kIntroSeconds);
  // A skip during this visit already did the hand-over, and leaves "feast" unwritten.
  if (skiped) co_return;
  startCutScene.setActive(false);
  MainCam.setActive(true);
  menuPanel.setActive(true);
  if (auto* m = music.get()) m->Play();
  // This is the only place here that records the intro as seen, so after a skip PrivacyBtn() will
  // offer it again on a later visit.
  platform::prefs().SetInt(frame::kFeast, kIntroWatched);
  skipBtn.setActive(false);
}

// Does the same hand-over as the end of SetPrivact(), apart from recording the intro as watched. A
// change to what the intro switches on or off has to be made in both.
void MainMenu::OnSkip() {
  skipBtn.setActive(false);
  // Tells the SetPrivact() sequence, still waiting in the background, to end without a second
  // hand-over.
  skiped = true;
  startCutScene.setActive(false);
  MainCam.setActive(true);
  menuPanel.setActive(true);
  if (auto* m = music.get()) m->Play();
}

// --- Advert breaks --------------------------------------------------------------------------------

eng::Task MainMenu::WaitForAd() { return frame::advertBreak(AdLoadingPanel, {.before = 3.5, .after = 0.2}); }
// The settings and exit buttons use this break, whose lead time is 3.0 s against 3.5 s for
// ShowAd() and the intro.
eng::Task MainMenu::WaitForMainAD() { return frame::advertBreak(AdLoadingPanel, {.before = 3.0, .after = 0.2}); }

eng::Task MainMenu::NoInternetPanelOff() { return frame::hidePanelAfter(internetpanel, frame::kFailurePanelSeconds); }
eng::Task MainMenu::RewardNotAvailablePanelOff() {
  return frame::hidePanelAfter(AdNotAvailblePanel, frame::kFailurePanelSeconds);
}

// --- Main panel, settings, exit dialog -----------------------------------------------------------

void MainMenu::ShowAd() { start(WaitForAd()); }

void MainMenu::Setting() {
  // The break runs beside this function, not ahead of it: the panels below are switched in the
  // same call and do not wait for the advert to finish.
  start(WaitForMainAD());
  SettingPanel.setActive(true);
  menuPanel.setActive(false);
  // update() recomputes this every frame from the menu and vehicle panels, so a setting that
  // disagrees with that condition lasts only until the next frame.
  Coinsimg.setActive(false);
  // SettingSaveBtn() hides this banner again, and NoBtn() does so for the exit dialog. Any further
  // way out of either panel needs the same call.
  platform::ads().ShowRectangleBannerBottomLeft();
}

void MainMenu::SettingSaveBtn() {
  SettingPanel.setActive(false);
  menuPanel.setActive(true);
  Coinsimg.setActive(true);
  PrefStore& store = platform::prefs();
  // The music level comes from musicVol, kept by update(), while the effects level is taken
  // straight from its slider. Without that slider the stored effects volume stays untouched.
  store.SetFloat(frame::kMusicVol, musicVol);
  if (auto* s = sfxSlider.get()) store.SetFloat(frame::kSfxVol, s->value);
  platform::ads().HideBannerBottomLeft();
}

void MainMenu::MenuExit() {
  start(WaitForMainAD());
  ExitPanel.setActive(true);
  menuPanel.setActive(false);
  Coinsimg.setActive(false);
  platform::ads().ShowRectangleBannerBottomLeft();
}

void MainMenu::NoBtn() {
  start(BeforeNo());
  platform::ads().HideBannerBottomLeft();
}

eng::Task MainMenu::BeforeNo() {
  eng::setTimeScale(1.0f);
  // Real time is used so the short delay does not depend on the time scale.
  co_await eng::waitRealtime(0.2);
  // No can be pressed while the advert break begun by MenuExit() is still going, so its loading
  // panel is closed here along with the dialog.
  AdLoadingPanel.setActive(false);
  ExitPanel.setActive(false);
  menuPanel.setActive(true);
  Coinsimg.setActive(true);
}

void MainMenu::yessBtn() { platform::device().quit(); }

// --- Free coins ----------------------------------------------------------------------------------

void MainMenu::OnRewardClick() { frame::RewardedGate(*this, &MainMenu::IsReward); }

void MainMenu::GiveReward() {
  PrefStore& store = platform::prefs();
  // The cap below compares before adding, since signed overflow is undefined. The limit is
  // 2147483647 - 500 = 2147483147: a purse of exactly that still gets the full 500, and one coin
  // more goes straight to the maximum.
  const int coins = frame::readNonNegative(store, frame::kCoins);
  // A purse at the top of the integer range stays there rather than wrapping negative.
  store.SetInt(frame::kCoins, coins > INT_MAX - kFreeCoins ? INT_MAX : coins + kFreeCoins);
  // The label is filled from the store, so this has to follow the write above.
  showStoredCoins();
  // Clearing the request ends it; left set, the next payout would be taken for coins again, even
  // one meant for a jeep.
  IsReward = false;
}

// --- Links ---------------------------------------------------------------------------------------

void MainMenu::openLink(const char* key) { menu::openSettingsLink(key, "MainMenu"); }

void MainMenu::PrivacyPolicy() { openLink(menu::kLinkPrivacy); }
void MainMenu::MoreGames() { openLink(menu::kLinkMoreGames); }
void MainMenu::RateUs() { openLink(menu::kLinkRateUs); }
void MainMenu::Share() { openLink(menu::kLinkShare); }
void MainMenu::MenuAd() { openLink(menu::kLinkMenuAd); }
void MainMenu::ModeSelectionLink() { openLink(menu::kLinkModeSelection); }
void MainMenu::MenuGameLink() { openLink(menu::kLinkMenuGame); }

void MainMenu::OpenUrl(std::string url) {
  // The device service refuses anything but http and https addresses.
  platform::device().openUrl(url);
}

// --- Registration --------------------------------------------------------------------------------

OFFROAD_COMPONENT(MainMenu) {
  // Fields and operations are known to the registry by these exact strings, unusual spellings
  // included. Changing one breaks whatever refers to the old name.
  t.field("menuPanel", &MainMenu::menuPanel);
  t.field("ModePanel", &MainMenu::ModePanel);
  t.field("LevelSelectionPanel", &MainMenu::LevelSelectionPanel);
  t.field("VehicleSelectionPanel", &MainMenu::VehicleSelectionPanel);
  t.field("ExitPanel", &MainMenu::ExitPanel);
  t.field("SettingPanel", &MainMenu::SettingPanel);
  t.field("LoadingPanel", &MainMenu::LoadingPanel);
  t.field("AdLoadingPanel", &MainMenu::AdLoadingPanel);
  t.field("ProfilePanel", &MainMenu::ProfilePanel);
  t.field("internetpanel", &MainMenu::internetpanel);
  t.field("AdNotAvailblePanel", &MainMenu::AdNotAvailblePanel);
  t.field("environment", &MainMenu::environment);
  t.field("sucessfullyPurchase", &MainMenu::sucessfullyPurchase);
  t.field("NoCashPanel", &MainMenu::NoCashPanel);
  t.field("skipBtn", &MainMenu::skipBtn);
  t.field("button", &MainMenu::button);
  t.field("Button2", &MainMenu::Button2);
  t.field("Coinsimg", &MainMenu::Coinsimg);
  t.field("Specs", &MainMenu::Specs);
  t.field("jeepPosition", &MainMenu::jeepPosition);
  t.field("MainCam", &MainMenu::MainCam);
  t.field("PrivacyPanel", &MainMenu::PrivacyPanel);
  t.field("weatherpanel", &MainMenu::weatherpanel);
  t.field("mode1", &MainMenu::mode1);
  t.field("mode2", &MainMenu::mode2);
  t.field("startCutScene", &MainMenu::startCutScene);
  t.field("Vehicles", &MainMenu::Vehicles);
  t.field("Flags", &MainMenu::Flags);
  t.field("SelectBtn", &MainMenu::SelectBtn);
  t.field("BuyBtn", &MainMenu::BuyBtn);
  t.field("next", &MainMenu::next);
  t.field("previous", &MainMenu::previous);
  t.field("CarIndex", &MainMenu::CarIndex);
  t.field("Prices", &MainMenu::Prices);
  t.field("CoinText", &MainMenu::CoinText);
  t.field("PriceText", &MainMenu::PriceText);
  t.field("PriceCoin", &MainMenu::PriceCoin);
  t.field("AgeText", &MainMenu::AgeText);
  t.field("AgeSlider", &MainMenu::AgeSlider);
  t.field("musicSlider", &MainMenu::musicSlider);
  t.field("sfxSlider", &MainMenu::sfxSlider);
  t.field("music", &MainMenu::music);
  t.field("clicksound", &MainMenu::clicksound);
  t.field("IsReward", &MainMenu::IsReward);
  t.field("isRewardToUnlockJeep", &MainMenu::isRewardToUnlockJeep);
  t.field("skiped", &MainMenu::skiped);

  // Profile, privacy, intro, settings, exit, coins, links.
  t.op("Ageslider", &MainMenu::Ageslider);
  t.op("OnflagClick", &MainMenu::OnflagClick);
  t.op("CreateBtn", &MainMenu::CreateBtn);
  t.op("PrivacyBtn", &MainMenu::PrivacyBtn);
  t.op("OnSkip", &MainMenu::OnSkip);
  t.op("ShowAd", &MainMenu::ShowAd);
  t.op("Setting", &MainMenu::Setting);
  t.op("SettingSaveBtn", &MainMenu::SettingSaveBtn);
  t.op("MenuExit", &MainMenu::MenuExit);
  t.op("NoBtn", &MainMenu::NoBtn);
  t.op("yessBtn", &MainMenu::yessBtn);
  t.op("OnRewardClick", &MainMenu::OnRewardClick);
  t.op("PrivacyPolicy", &MainMenu::PrivacyPolicy);
  t.op("MoreGames", &MainMenu::MoreGames);
  t.op("RateUs", &MainMenu::RateUs);
  t.op("Share", &MainMenu::Share);
  t.op("MenuAd", &MainMenu::MenuAd);
  t.op("ModeSelectionLink", &MainMenu::ModeSelectionLink);
  t.op("MenuGameLink", &MainMenu::MenuGameLink);
  // Unlike the fixed link buttons, this operation takes its address as an argument, so a bad one
  // is reported with the reason when the argument is checked. The address is put through
  // printableUrl() before it goes into the message.
  t.op("OpenUrl", &MainMenu::OpenUrl).argCheck([](const std::string& url, std::string& problem) {
    std::string reason;
    if (platform::isOpenableUrl(url, &reason)) return true;
    problem = "\"" + platform::printableUrl(url) + "\" is not a web address: " + reason;
    return false;
  });

  // Garage and shop, with the delayed calls by name.
  t.op("NextBtn", &MainMenu::NextBtn);
  t.op("PreviousBtn", &MainMenu::PreviousBtn);
  t.op("VehicleActive", &MainMenu::VehicleActive);
  t.op("Setoff", &MainMenu::Setoff);
  t.op("SetoffPrevious", &MainMenu::SetoffPrevious);
  t.op("AnimationVehicle", &MainMenu::AnimationVehicle);
  t.op("ButtonActive", &MainMenu::ButtonActive);
  t.op("PanelOff", &MainMenu::PanelOff);
  t.op("Buy", &MainMenu::Buy);
  t.op("SelectedBtn", &MainMenu::SelectedBtn);
  t.op("ClickToBuyWithAd", &MainMenu::ClickToBuyWithAd);
  t.op("ClickToSkipOverView", &MainMenu::ClickToSkipOverView);
  t.op("GarageBckBtn", &MainMenu::GarageBckBtn);
  t.op("VehicleBackBTn", &MainMenu::VehicleBackBTn);

  // Mode, weather and level selection.
  t.op("OffRoadMode", &MainMenu::OffRoadMode);
  t.op("ParkingMode", &MainMenu::ParkingMode);
  t.op("ModeBackBtn", &MainMenu::ModeBackBtn);
  t.op("Day", &MainMenu::Day);
  t.op("Night", &MainMenu::Night);
  t.op("Rainy", &MainMenu::Rainy);
  t.op("LevelBack", &MainMenu::LevelBack);
  t.op("LevelUnLoacked", &MainMenu::LevelUnLoacked);
  t.op("LevelUnLoacked2", &MainMenu::LevelUnLoacked2);
  t.op("SelectLevel", &MainMenu::SelectLevel);
  t.op("Play", &MainMenu::Play);
  t.op("HandOff", &MainMenu::HandOff);
}

// Rewarded payouts: the coins request wins over a jeep unlock.
namespace {
// The constant exists only so that its initializer runs and registers the handler during static
// initialization. No menu exists by then, which is why the handler looks up the instance at payout
// time instead of capturing one.
const bool kPayoutHandlerRegistered = [] {
  frame::RegisterPayoutHandler(frame::PayoutRank::MainMenu, [] {
    MainMenu* menu = MainMenu::instance.get();
    // Returning false reports the payout as not taken here; true is returned only after one of the
    // two requests has been served.
    if (!menu) return false;
    // One payout serves one request. If both flags are set, GiveReward() clears only IsReward, so
    // the jeep unlock stays pending for the next payout.
    if (menu->IsReward) {
      menu->GiveReward();
      return true;
    }
    if (menu->isRewardToUnlockJeep) {
      menu->ShowAdToUnlockJeep();
      return true;
    }
    return false;
  });
  return true;
}();
}  // namespace
