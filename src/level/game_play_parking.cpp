// game_play_parking.cpp - GamePlay in parking mode: the start without an intro and the won
// challenge's best time. The challenge itself is judged by ParkingChallenge.
#include "engine/log.h"
#include "game/progress_keys.h"
#include "level/game_play.h"
#include "platform/services.h"
#include "platform/store/pref_store.h"

void GamePlay::startParking() {
  // No story and no cut scene: the player starts the engine straight away.
  controls.setActive(false);
  SkipBtn.setActive(false);
  mainCam.setActive(true);
  enginestartBtn.setActive(true);
  introOver_ = true;  // a skip payout arriving now buys nothing
}

void GamePlay::ParkingComplete(float seconds) {
  PrefStore& store = platform::prefs();
  const int index = storedLevelIndex();
  const float best = frame::readParkingBest(store, index);
  if (best <= 0.0f || seconds < best) store.SetFloat(frame::parkingBestKey(index), seconds);
  Oncomplete();
}
