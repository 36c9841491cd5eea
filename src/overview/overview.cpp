// overview.cpp - the overview scene's intro, skip, weather and level choice, loading.
#include "overview/overview.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/registry.h"
#include "game/advert_break.h"
#include "game/payout_dispatch.h"
#include "game/progress_keys.h"
#include "game/rewarded_gate.h"
#include "game/scene_table.h"
#include "game/weather.h"
#include "game/level_buttons.h"
#include "game/menu_links.h"
#include "platform/ads/ad_service.h"
#include "platform/audio/audio_output.h"
#include "platform/render/atmosphere.h"
#include "platform/services.h"
#include "platform/store/pref_store.h"

eng::Slot<OverViewScript> OverViewScript::instance;

namespace {
constexpr double kIntroSeconds = 92.0;
}

// --- Start-up and the intro ------------------------------------------------------------------------

void OverViewScript::awake() {
  environment.setActive(true);
  showWeather();
  // Both clips follow the player's music volume, as the menu's and the level's do.
  const float volume = frame::readVolume(platform::prefs(), frame::kMusicVol);
  if (auto* m = music.get()) m->setVolume(volume);
  if (auto* m = overviewMusic.get()) m->setVolume(volume);
}

// The country is lit as the levels are, in the weather stored last, and changes the moment the
// player picks another, so the choice shows what the trail will look like.
void OverViewScript::showWeather() {
  eng::GameObject* env = environment.get();
  eng::GameObject* jeep = env ? env->findChild("Jeep") : nullptr;
  const frame::Weather weather = frame::applyStoredWeather(platform::prefs(), jeep ? jeep->handle() : eng::Handle{});
  platform::audio().setRain(weather == frame::Weather::Rainy);
}

void OverViewScript::onDestroy() {
  platform::clearWorldAtmosphere();
  platform::audio().setRain(false);
}

void OverViewScript::start() {
  CareerMode();
  instance.set(this);
  platform::ads().ShowBannerTopLeft();
  platform::ads().ShowBannerTopRight();
}

void OverViewScript::CareerMode() {
  cutscene.setActive(true);
  Cam.setActive(false);
  if (auto* m = music.get()) m->Stop();
  if (auto* m = overviewMusic.get()) m->Play();
  start(Wait());
}

eng::Task OverViewScript::Wait() {
  startUp.setActive(true);
  co_await eng::wait(kIntroSeconds);
  endIntro();
}

// The intro ends once, by its clock or by a skip: a player who has chosen the weather has
// moved on, and a second end would bring the weather panel back over the trail choice.
// The intro's caption goes with the intro: left up, it ran across the weather and trail panels.
void OverViewScript::endIntro() {
  if (introEnded_) return;
  introEnded_ = true;
  cutscene.setActive(false);
  startUp.setActive(false);
  weatherpanel.setActive(true);
  Cam.setActive(true);
  if (auto* m = music.get()) m->Play();
  if (auto* m = overviewMusic.get()) m->Stop();
  modeSkipBTn.setActive(false);
}

// --- Skip through a rewarded advert ------------------------------------------------------------------

void OverViewScript::ClickToSkipOverView() {
  if (frame::RewardedGate(*this, &OverViewScript::isSkipMode)) eng::debugLog("skip kr du?");
}

void OverViewScript::DoSkip() {
  eng::debugLog("hu gaya skip?1");
  endIntro();
  cutscene = nullObj;
  isSkipMode = false;
  eng::debugLog("hu gaya skip?");
}

eng::Task OverViewScript::NoInternetPanelOff() {
  return frame::hidePanelAfter(internetpanel, frame::kFailurePanelSeconds);
}
eng::Task OverViewScript::RewardNotAvailablePanelOff() {
  return frame::hidePanelAfter(AdNotAvailblePanel, frame::kFailurePanelSeconds);
}

// --- Weather and levels ------------------------------------------------------------------------------

void OverViewScript::chooseWeather(const char* weather) {
  weatherpanel.setActive(false);
  LevelSelectionPanel.setActive(true);
  LevelUnLoacked();
  platform::prefs().SetString(frame::kWeather, weather);
  showWeather();
}

void OverViewScript::Day() { chooseWeather("Day"); }
void OverViewScript::Night() { chooseWeather("Night"); }
void OverViewScript::Rainy() { chooseWeather("Rainy"); }

void OverViewScript::LevelUnLoacked() {
  menu::unlockLevelButtons(button, frame::kUnlockedLevels, "OverViewScript.LevelUnLoacked");
}

void OverViewScript::SelectLevel(int level) {
  menu::chooseLevel(button, level, AdLoadingPanel);
  start(WhileLoad());
}

eng::Task OverViewScript::WhileLoad() {
  co_await frame::advertBreak(AdLoadingPanel, {.before = 3.5,
                                               .after = 0.2,
                                               .clock = frame::AdvertClock::Wallclock,
                                               .banner = frame::AdvertBanner::WithInterstitial});
  LoadingPanel.setActive(true);
  co_await eng::wait(2.0);
  eng::loadScene(frame::kSceneGamePlay);
}

// --- Leaving -------------------------------------------------------------------------------------------

void OverViewScript::ModeBackBtn() { eng::loadScene(frame::kSceneMainMenu); }

void OverViewScript::ModeSelectionLink() { menu::openSettingsLink(menu::kLinkModeSelection, "OverViewScript"); }

// --- Registration ------------------------------------------------------------------------------------

OFFROAD_COMPONENT(OverViewScript) {
  t.field("environment", &OverViewScript::environment);
  t.field("cutscene", &OverViewScript::cutscene);
  t.field("startUp", &OverViewScript::startUp);
  t.field("internetpanel", &OverViewScript::internetpanel);
  t.field("AdNotAvailblePanel", &OverViewScript::AdNotAvailblePanel);
  t.field("ModePanel", &OverViewScript::ModePanel);
  t.field("LevelSelectionPanel", &OverViewScript::LevelSelectionPanel);
  t.field("LoadingPanel", &OverViewScript::LoadingPanel);
  t.field("AdLoadingPanel", &OverViewScript::AdLoadingPanel);
  t.field("modeSkipBTn", &OverViewScript::modeSkipBTn);
  t.field("Cam", &OverViewScript::Cam);
  t.field("nullObj", &OverViewScript::nullObj);
  t.field("button", &OverViewScript::button);
  t.field("weatherpanel", &OverViewScript::weatherpanel);
  t.field("music", &OverViewScript::music);
  t.field("overviewMusic", &OverViewScript::overviewMusic);
  t.field("isSkipMode", &OverViewScript::isSkipMode);
  t.field("Skiped", &OverViewScript::Skiped);

  t.op("ClickToSkipOverView", &OverViewScript::ClickToSkipOverView);
  t.op("Day", &OverViewScript::Day);
  t.op("Night", &OverViewScript::Night);
  t.op("Rainy", &OverViewScript::Rainy);
  t.op("LevelUnLoacked", &OverViewScript::LevelUnLoacked);
  t.op("SelectLevel", &OverViewScript::SelectLevel);
  t.op("ModeBackBtn", &OverViewScript::ModeBackBtn);
  t.op("ModeSelectionLink", &OverViewScript::ModeSelectionLink);
}

// Rewarded payouts: a raised skip request skips the mode's first level.
namespace {
const bool kPayoutHandlerRegistered = [] {
  frame::RegisterPayoutHandler(frame::PayoutRank::Overview, [] {
    OverViewScript* overview = OverViewScript::instance.get();
    if (!overview || !overview->isSkipMode) return false;
    overview->DoSkip();
    return true;
  });
  return true;
}();
}  // namespace
