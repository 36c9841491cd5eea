// game_play_breaks.cpp - pause, resume, restart and home with their advert breaks.
//
// Each break: advert-loading panel, 3.5 s, interstitial, 0.1 s, then its action. The pause
// counts wall-clock time (the level keeps running underneath for 3.6 s, but the player's
// vehicle is held still from the press until Resume, so nothing happens to it unseen under the
// cover; a completion panel already showing keeps its buttons and takes no pause); restart counts game
// time and so relies on the time scale being set back to 1 as it starts; home counts
// wall-clock time. Restart and home unfreeze the game right after their first step.
#include "engine/engine.h"
#include "game/advert_break.h"
#include "game/scene_table.h"
#include "level/drive_package.h"
#include "level/game_play.h"
#include "platform/ads/ad_service.h"
#include "platform/services.h"

using frame::AdvertBanner;
using frame::AdvertClock;

namespace {
constexpr double kBeforeAdvert = 3.5;
constexpr double kAfterAdvert = 0.1;
constexpr double kLoadingPanel = 2.0;
}  // namespace

void GamePlay::Pause() {
  // The pause panel would open under the completion panel, with time stopped and Resume hidden.
  if (CompletePanel.activeInHierarchy()) return;
  start(BeforePause());
}

eng::Task GamePlay::BeforePause() {
  level::holdPlayerVehicle(pauseHold_);
  co_await frame::advertBreak(adLoaging, {.before = kBeforeAdvert,
                                          .after = kAfterAdvert,
                                          .clock = AdvertClock::Wallclock,
                                          .banner = AdvertBanner::WithCover});
  if (CompletePanel.activeInHierarchy()) {  // the level was completed under the cover
    level::releaseVehicle(pauseHold_);
    co_return;
  }
  PausePanel.setActive(true);
  eng::setTimeScale(0.0f);
}

void GamePlay::Resume() {
  eng::setTimeScale(1.0f);
  PausePanel.setActive(false);
  platform::ads().HideBannerBottomLeft();
  level::releaseVehicle(pauseHold_);
}

void GamePlay::Restart() {
  start(BeforeRestart());
  eng::setTimeScale(1.0f);
}

eng::Task GamePlay::BeforeRestart() {
  co_await frame::advertBreak(adLoaging, {.before = kBeforeAdvert, .after = kAfterAdvert});
  loading.setActive(true);
  co_await eng::wait(kLoadingPanel);
  eng::loadScene(frame::kSceneGamePlay);
}

void GamePlay::Home() {
  start(BeforeHome());
  eng::setTimeScale(1.0f);
}

eng::Task GamePlay::BeforeHome() {
  co_await frame::advertBreak(adLoaging,
                              {.before = kBeforeAdvert, .after = kAfterAdvert, .clock = AdvertClock::Wallclock});
  loading.setActive(true);
  co_await eng::waitRealtime(kLoadingPanel);
  eng::loadScene(frame::kSceneMainMenu);
}
