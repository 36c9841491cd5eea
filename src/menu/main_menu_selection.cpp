// main_menu_selection.cpp - mode, weather and level selection of MainMenu, and the loads that
// leave the menu: "OverView" for off-road mode, "GamePlay" once a level is chosen.
#include "engine/engine.h"
#include "game/advert_break.h"
#include "game/progress_keys.h"
#include "game/scene_table.h"
#include "game/level_buttons.h"
#include "menu/main_menu.h"
#include "menu/parking_grid.h"
#include "platform/services.h"
#include "platform/store/pref_store.h"

namespace {

namespace off_road {
// OffRoadMode's own advert break, which moves on to the overview scene.
eng::Task WaitForAd(MainMenu& controller) {
  co_await frame::advertBreak(controller.AdLoadingPanel, {.before = 3.5, .after = 0.2});
  controller.LoadingPanel.setActive(true);
  eng::loadScene(frame::kSceneOverView);
}
}  // namespace off_road

}  // namespace

// --- Mode --------------------------------------------------------------------------------------------

void MainMenu::OffRoadMode() {
  PrefStore& store = platform::prefs();
  store.SetInt(frame::kMode, frame::kModeOffRoad);
  store.SetInt(frame::kOne, 1);
  LevelUnLoacked();
  start(off_road::WaitForAd(*this));
}

void MainMenu::ParkingMode() {
  start(WaitForMainAD());
  platform::prefs().SetInt(frame::kMode, frame::kModeParking);
  weatherpanel.setActive(true);
  ModePanel.setActive(false);
  LevelUnLoacked2();
  mode1.setActive(false);
  mode2.setActive(true);
}

void MainMenu::ModeBackBtn() {
  start(WaitForMainAD());
  ModePanel.setActive(false);
  VehicleSelectionPanel.setActive(true);
}

// --- Weather -----------------------------------------------------------------------------------------

namespace {
void chooseWeather(MainMenu& controller, const char* weather) {
  controller.weatherpanel.setActive(false);
  controller.LevelSelectionPanel.setActive(true);
  controller.LevelUnLoacked();
  controller.LevelUnLoacked2();
  platform::prefs().SetString(frame::kWeather, weather);
}
}  // namespace

void MainMenu::Day() { chooseWeather(*this, "Day"); }
void MainMenu::Night() { chooseWeather(*this, "Night"); }
void MainMenu::Rainy() { chooseWeather(*this, "Rainy"); }

void MainMenu::LevelBack() {
  LevelSelectionPanel.setActive(false);
  weatherpanel.setActive(true);
}

// --- Levels ------------------------------------------------------------------------------------------

void MainMenu::LevelUnLoacked() { menu::unlockLevelButtons(button, frame::kUnlockedLevels, "MainMenu.LevelUnLoacked"); }

void MainMenu::LevelUnLoacked2() {
  menu::unlockLevelButtons(Button2, frame::kUnlockedLevels2, "MainMenu.LevelUnLoacked2");
  menu::showParkingBests(Button2);
}

void MainMenu::SelectLevel(int level) {
  // Only the off-road grid carries the "chosen" markers, whichever grid was pressed.
  menu::chooseLevel(button, level, AdLoadingPanel);
  start(WhileLoad());
}

eng::Task MainMenu::WhileLoad() {
  LoadingPanel.setActive(true);
  co_await eng::wait(2.0);
  eng::loadScene(frame::kSceneGamePlay);
}

void MainMenu::Play() {}
void MainMenu::HandOff() {}
