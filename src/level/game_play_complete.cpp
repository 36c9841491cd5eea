// game_play_complete.cpp - level completion (Oncomplete, WaitForComplete) and NextBtn.
//
// The purse is paid at once, before the advert break; the panel, its sound and the unlock come
// 3.6 s of game time later. The panel's coin tally (coinCounter) reads the purse when the panel
// shows, so it always sees the 420 already stored.
#include <climits>

#include "engine/engine.h"
#include "engine/log.h"
#include "game/advert_break.h"
#include "game/progress_keys.h"
#include "game/scene_table.h"
#include "level/game_play.h"
#include "platform/services.h"
#include "platform/store/pref_store.h"

namespace {
constexpr double kBeforeCompleteAdvert = 3.5;
constexpr double kAfterCompleteAdvert = 0.1;
}  // namespace

void GamePlay::Oncomplete() {
  start(WaitForComplete());
  PrefStore& store = platform::prefs();
  const int purse = frame::readNonNegative(store, frame::kCoins);
  if (purse > INT_MAX - kCompletionCoins) {
    eng::warn("\"Coins\" is already at the largest purse; the level's coins are not added");
    store.SetInt(frame::kCoins, INT_MAX);
    return;
  }
  store.SetInt(frame::kCoins, purse + kCompletionCoins);
}

eng::Task GamePlay::WaitForComplete() {
  co_await frame::advertBreak(
      adLoaging, {.before = kBeforeCompleteAdvert, .after = kAfterCompleteAdvert, .banner = frame::AdvertBanner::WithCover});
  CompletePanel.setActive(true);
  if (platform::AudioSource* s = completesound.get()) s->Play();

  unlockNext();
}

// A level unlocks its successor only when it is the highest unlocked one.
void GamePlay::unlockNext() {
  PrefStore& store = platform::prefs();
  if (parking_) {
    // The parking grid's own key, read clamped: a tampered value never reaches past the last
    // challenge and is never lowered.
    const int unlocked = frame::readUnlockedParking(store);
    if (storedLevelIndex() == unlocked && unlocked < frame::kParkingChallenges - 1)
      store.SetInt(frame::kUnlockedLevels2, unlocked + 1);
    return;
  }
  const int selected = store.GetInt(frame::kSelectedLevel);
  const int unlocked = store.GetInt(frame::kUnlockedLevels);
  if (selected == unlocked && unlocked <= kHighestUnlock - 1) store.SetInt(frame::kUnlockedLevels, unlocked + 1);
}

void GamePlay::NextBtn() {
  if (LevelNo >= kLastLevel) {
    Home();
    return;
  }
  // The next level is always unlocked by now, so no test is made. The index written is the
  // one this level was started with (clamped as it was read) plus 1.
  platform::prefs().SetInt(frame::kSelectedLevel, storedLevelIndex() + 1);
  eng::loadScene(frame::kSceneGamePlay);
}
