// game_play.cpp - GamePlay start-up, level screen buttons, drive settings and registration.
#include "level/game_play.h"

#include <algorithm>
#include <string>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/registry.h"
#include "game/payout_dispatch.h"
#include "game/progress_keys.h"
#include "level/drive_effects.h"
#include "level/drive_package.h"
#include "level/zone_events.h"
#include "level/list_entry.h"
#include "game/weather.h"
#include "platform/ads/ad_service.h"
#include "platform/audio/audio_output.h"
#include "platform/services.h"
#include "platform/store/pref_store.h"

// Sets up a level from the stored preferences and answers its screen buttons. start() reads each
// jeep's own drive figures, switches on the chosen jeep, weather and level root, sets the volumes
// and then hands over to the parking or career start. The buttons later act on the state it left,
// such as ownFigures_ for TwoX and the stored control type for Controlchnge. onDestroy undoes the
// world-wide effects, and a payout handler registered at program start reaches the running level
// through Instance.
eng::Slot<GamePlay> GamePlay::Instance;

void GamePlay::awake() {
  env.setActive(true);
  eng::setTimeScale(1.0f);
}

// Depends on parking_, so start() must settle the mode, including its fallback to career, before
// calling this. The index is clamped to the size of the list in use.
int GamePlay::storedLevelIndex() const {
  const auto& roots = parking_ ? ParkingLevels : Levels;
  return frame::readIndexClamped(platform::prefs(), frame::kSelectedLevel, static_cast<int>(roots.size()));
}

void GamePlay::start() {
  PrefStore& store = platform::prefs();
  // The change-controls button's first press must switch away from the scheme in force (which
  // outlives the level); a fixed 0 made it select the touch buttons already shown.
  store.SetInt(frame::kControlType, level::steeringWheelInForce() ? 0 : 1);

  ownFigures_.clear();
  // Read before any gear button can overwrite the figures. Each jeep gets an entry, nullopt if
  // need be, so that the indexes match those of jeeps in TwoX.
  for (const eng::ObjRef& jeep : jeeps)
    ownFigures_.push_back(jeep.get() ? level::driveFigures(*jeep.get()) : std::nullopt);

  selectedJeep = frame::readIndexClamped(store, frame::kSelectedIndex, static_cast<int>(jeeps.size()));
  level::setEntryActive(jeeps, selectedJeep, true, "GamePlay.jeeps");
  // The weather the player chose in the menu or the overview lights this world until it ends;
  // the chosen vehicle carries the headlights.
  const bool hasJeep = selectedJeep >= 0 && selectedJeep < static_cast<int>(jeeps.size());
  // With no valid selection, as with an empty jeeps list, an empty handle is passed and the
  // weather is still applied.
  const frame::Weather weather =
      frame::applyStoredWeather(store, hasJeep ? jeeps[static_cast<size_t>(selectedJeep)].handle() : eng::Handle{});
  platform::audio().setRain(weather == frame::Weather::Rainy);
  level::startDriveEffects();

  parking_ = frame::readMode(store) == frame::kModeParking;
  // Clearing the flag here makes the level index, the label and the start path below all follow
  // the career branch.
  if (parking_ && ParkingLevels.empty()) {
    eng::warn("GamePlay: parking mode, but the scene has no ParkingLevels; playing the career level");
    parking_ = false;
  }
  const int levelIndex = storedLevelIndex();
  LevelNo = levelIndex + 1;
  // Set before the level's root is switched on, so anything that activation runs finds Instance
  // with LevelNo and parking_ already filled in.
  Instance.set(this);
  if (parking_)
    level::setEntryActive(ParkingLevels, levelIndex, true, "GamePlay.ParkingLevels");
  else
    level::setEntryActive(Levels, levelIndex, true, "GamePlay.Levels");

  // Every music clip follows the music volume (0 when never set, as the level always had);
  // the effects follow the effects volume (full when never set).
  const float musicVolume = frame::readVolume(store, frame::kMusicVol, 0.0f);
  if (platform::AudioSource* m = music.get()) m->setVolume(musicVolume);
  for (const auto& cut : CutSceneMusic)
    if (platform::AudioSource* m = cut.get()) m->setVolume(musicVolume);
  const float sfxVolume = frame::readVolume(store, frame::kSfxVol);
  for (auto* effect : {&monkeydie, &completesound, &checkPoint, &startSound, &GearChange})
    if (platform::AudioSource* a = effect->get()) a->setVolume(sfxVolume);
  platform::audio().setEffectsVolume(sfxVolume);  // the engine, tyres, knocks and rain
  if (platform::Text* t = levelText.get()) t->setText((parking_ ? "Challenge " : "Level ") + std::to_string(LevelNo));

  // start with a CareerLevels argument is a separate overload, so this is not recursion.
  if (parking_)
    startParking();
  else
    start(CareerLevels());

  platform::AdService& ads = platform::ads();
  ads.HideAllBanners();
  ads.ShowBannerTopLeft();
  ads.ShowBannerTopRight();
}

// Atmosphere, rain and the effects feeder were set through calls outside this component, so they
// are ended here explicitly.
void GamePlay::onDestroy() {
  platform::clearWorldAtmosphere();
  platform::audio().setRain(false);
  level::stopDriveEffects();
}

void GamePlay::EngineStart() {
  level::startPlayerEngine();
  controls.setActive(true);
  // The button has to be hidden before the reference is replaced below; afterwards this call would
  // reach the placeholder instead.
  enginestartBtn.setActive(false);
  // StartMusic is given by name, so renaming the method means changing this string as well.
  invoke("StartMusic", 0.5);
  // From here the intro's end and the skip switch on the placeholder, never the button again.
  enginestartBtn = nullObj;
}

void GamePlay::StartMusic() {
  if (platform::AudioSource* m = music.get()) m->Play();
}

// Steps through the first three tracks at most and wraps round: 0, 1, 2, 0. A clip that is not
// among them leaves the music as it is, and an empty list skips the loop, so the remainder is
// never taken by zero.
void GamePlay::OnMusicChange() {
  platform::AudioSource* m = music.get();
  if (!m) return;
  const size_t tracks = std::min<size_t>(3, BgMusic.size());
  for (size_t i = 0; i < tracks; ++i) {
    if (m->clip == BgMusic[i]) {
      m->setClip(BgMusic[(i + 1) % tracks]);
      m->Play();
      return;
    }
  }
}

// Each press applies the stored scheme and stores the other one for the next press. A value other
// than 0 or 1 changes nothing.
void GamePlay::Controlchnge() {
  PrefStore& store = platform::prefs();
  const int type = store.GetInt(frame::kControlType);
  if (type == 1) {
    level::useSteeringWheel();
    store.SetInt(frame::kControlType, 0);
  } else if (type == 0) {
    level::useTouchScreen();
    store.SetInt(frame::kControlType, 1);
  }
}

// The two keys are tested separately. When both match, the steering wheel wins because it is set
// last.
void GamePlay::SetControls() {
  PrefStore& store = platform::prefs();
  if (store.GetInt(frame::kTochScreen) == 1) level::useTouchScreen();
  if (store.GetInt(frame::kSteering) == 2) level::useSteeringWheel();
}

// Besides showing the Smoke object, this thickens the exhaust, since the effects feeder reads its
// active state as gas.
void GamePlay::OnGasDown() {
  if (JeepCollisions* jc = JeepCollisions::Instance.get())
    jc->Smoke.setActive(true);
  else
    eng::warn("GamePlay.OnGasDown: no live JeepCollisions");
}

void GamePlay::OnGasUp() {
  if (JeepCollisions* jc = JeepCollisions::Instance.get())
    jc->Smoke.setActive(false);
  else
    eng::warn("GamePlay.OnGasUp: no live JeepCollisions");
}

void GamePlay::OnRespwan() {
  if (JeepCollisions* jc = JeepCollisions::Instance.get())
    jc->SetPos();
  else
    eng::warn("GamePlay.OnRespwan: no live JeepCollisions");
}

// Changes every jeep in the list, not just the selected one; an empty slot gives a warning and the
// loop goes on.
void GamePlay::applyDriveSetting(float torque, float speed, float suspension) {
  if (platform::AudioSource* g = GearChange.get()) g->Play();
  for (size_t i = 0; i < jeeps.size(); ++i) {
    if (eng::GameObject* jeep = jeeps[i].get())
      level::setDriveValues(*jeep, torque, speed, suspension);
    else
      eng::warn("GamePlay.jeeps[" + std::to_string(i) + "] is not set");
  }
}

// TwoX ends the tow (level 3) and brings every vehicle back to its own figures, read when the
// level started, so a vehicle bought for its engine keeps it after the tow. Its table values
// (400, 45, 0.18) apply only to a vehicle whose figures could not be read.
void GamePlay::TwoX() {
  if (platform::AudioSource* g = GearChange.get()) g->Play();
  for (size_t i = 0; i < jeeps.size(); ++i) {
    eng::GameObject* jeep = jeeps[i].get();
    if (!jeep) {
      eng::warn("GamePlay.jeeps[" + std::to_string(i) + "] is not set");
      continue;
    }
    // The size test covers a call made before start() has filled ownFigures_; the second test
    // covers a jeep that had no controller when it was read.
    if (i < ownFigures_.size() && ownFigures_[i])
      level::restoreDriveFigures(*jeep, *ownFigures_[i]);
    else
      level::setDriveValues(*jeep, 400.0f, 45.0f, 0.18f);
  }
}
// Gives all jeeps the same figures: more torque than the TwoX fallback (1400 against 400) and a
// lower top speed (16 against 45). TwoX undoes it.
void GamePlay::FourX() { applyDriveSetting(1400.0f, 16.0f, 0.35f); }

// Ties each member to a registered name. The string is separate from the C++ name, so renaming a
// member alone leaves the registered name as it was.
OFFROAD_COMPONENT(GamePlay) {
  t.field("CompletePanel", &GamePlay::CompletePanel);
  t.field("PausePanel", &GamePlay::PausePanel);
  t.field("controls", &GamePlay::controls);
  t.field("mainCam", &GamePlay::mainCam);
  t.field("enginestartBtn", &GamePlay::enginestartBtn);
  t.field("fadeOut", &GamePlay::fadeOut);
  t.field("env", &GamePlay::env);
  t.field("lowfuel", &GamePlay::lowfuel);
  t.field("gasAndBrake", &GamePlay::gasAndBrake);
  t.field("ArmedSnow", &GamePlay::ArmedSnow);
  t.field("snowArea", &GamePlay::snowArea);
  t.field("respwanBtn", &GamePlay::respwanBtn);
  t.field("loading", &GamePlay::loading);
  t.field("adLoaging", &GamePlay::adLoaging);
  t.field("thankuScene", &GamePlay::thankuScene);
  t.field("SkipBtn", &GamePlay::SkipBtn);
  t.field("AdNotAvailblePanel", &GamePlay::AdNotAvailblePanel);
  t.field("IntroOverPanel", &GamePlay::IntroOverPanel);
  t.field("internetpanel", &GamePlay::internetpanel);
  t.field("nullObj", &GamePlay::nullObj);
  t.field("jeeps", &GamePlay::jeeps);
  t.field("Levels", &GamePlay::Levels);
  t.field("ParkingLevels", &GamePlay::ParkingLevels);
  t.field("cutScenes", &GamePlay::cutScenes);
  t.field("CompleteCutscenes", &GamePlay::CompleteCutscenes);
  t.field("checkpoints", &GamePlay::checkpoints);
  t.field("LevelNo", &GamePlay::LevelNo);
  t.field("drvCam", &GamePlay::drvCam);
  t.field("targetCamera", &GamePlay::targetCamera);
  t.field("frameImage", &GamePlay::frameImage);
  t.field("monkeydie", &GamePlay::monkeydie);
  t.field("completesound", &GamePlay::completesound);
  t.field("checkPoint", &GamePlay::checkPoint);
  t.field("music", &GamePlay::music);
  t.field("startSound", &GamePlay::startSound);
  t.field("GearChange", &GamePlay::GearChange);
  t.field("CutSceneMusic", &GamePlay::CutSceneMusic);
  t.field("selectedJeep", &GamePlay::selectedJeep);
  t.field("levelText", &GamePlay::levelText);
  t.field("BgMusic", &GamePlay::BgMusic);
  t.field("isSkipCutScene", &GamePlay::isSkipCutScene);
  t.field("skiped", &GamePlay::skiped);

  t.op("EngineStart", &GamePlay::EngineStart);
  t.op("StartMusic", &GamePlay::StartMusic);
  t.op("OnMusicChange", &GamePlay::OnMusicChange);
  t.op("Controlchnge", &GamePlay::Controlchnge);
  t.op("SetControls", &GamePlay::SetControls);
  t.op("OnGasDown", &GamePlay::OnGasDown);
  t.op("OnGasUp", &GamePlay::OnGasUp);
  t.op("OnRespwan", &GamePlay::OnRespwan);
  t.op("TwoX", &GamePlay::TwoX);
  t.op("FourX", &GamePlay::FourX);
  t.op("Pause", &GamePlay::Pause);
  t.op("Resume", &GamePlay::Resume);
  t.op("Restart", &GamePlay::Restart);
  t.op("Home", &GamePlay::Home);
  t.op("OnSkipTrue", &GamePlay::OnSkipTrue);
  t.op("SkipLevelCutScene", &GamePlay::SkipLevelCutScene);
  t.op("Oncomplete", &GamePlay::Oncomplete);
  t.op("NextBtn", &GamePlay::NextBtn);
}

// Rewarded payouts: a raised request skips the level's cut-scene.
namespace {
// The constant exists only so that its initialiser registers the handler during static
// initialisation, before any level runs. That is why the handler looks up Instance on each call:
// it returns false without acting when there is no level or isSkipCutScene is not set, and true
// once it has skipped.
const bool kPayoutHandlerRegistered = [] {
  frame::RegisterPayoutHandler(frame::PayoutRank::GamePlay, [] {
    GamePlay* level = GamePlay::Instance.get();
    if (!level || !level->isSkipCutScene) return false;
    level->SkipLevelCutScene();
    return true;
  });
  return true;
}();
}  // namespace
