// game_play_intro.cpp - the level's intro cut scene (CareerLevels) and its rewarded skip.
//
// All waits here are scaled. The intro's wait always runs to its end; after a skip its end
// block finds `skiped` set and does nothing. A skip shows what the intro's end shows (the
// level's checkpoint markers, level 2's cut-scene music stopped), so a paid skip never leaves
// the level without its markers or with the intro's music looping under it. A video that is
// still playing when the intro ends pays for nothing: its payout is refused with a notice.
#include "engine/engine.h"
#include "engine/log.h"
#include "game/rewarded_gate.h"
#include "level/game_play.h"
#include "level/zone_events.h"
#include "level/list_entry.h"

namespace {

constexpr double kLevel1Intro = 39.0;
constexpr double kLevel2Intro = 25.25;
constexpr double kLevel3Intro = 25.0;
constexpr double kLevel4Intro = 53.0;
constexpr double kLevel5Intro = 7.0;
constexpr double kSkipSettle = 0.1;

void showPassenger() {
  if (JeepCollisions* jc = JeepCollisions::Instance.get())
    jc->Passanger.setActive(true);
  else
    eng::warn("GamePlay: no live JeepCollisions to show the passenger");
}

}  // namespace

eng::Task GamePlay::CareerLevels() {
  const char* cuts = "GamePlay.cutScenes";
  if (LevelNo == 1) {
    controls.setActive(false);
    SkipBtn.setActive(true);
    mainCam.setActive(false);
    level::setEntryActive(cutScenes, 0, true, cuts);
    co_await eng::wait(kLevel1Intro);
    introEnd(0);
  } else if (LevelNo == 2) {
    if (auto* m = level::entry(CutSceneMusic, 1, "GamePlay.CutSceneMusic").get()) m->Play();
    SkipBtn.setActive(true);
    controls.setActive(false);
    mainCam.setActive(false);
    level::setEntryActive(cutScenes, 1, true, cuts);
    co_await eng::wait(kLevel2Intro);
    introEnd(1);
  } else if (LevelNo == 3) {
    SkipBtn.setActive(true);
    controls.setActive(false);
    mainCam.setActive(false);
    level::setEntryActive(cutScenes, 2, true, cuts);
    snowArea.setActive(true);
    co_await eng::wait(kLevel3Intro);
    introEnd(2);
  } else if (LevelNo == 4) {
    SkipBtn.setActive(true);
    ArmedSnow.setActive(true);
    controls.setActive(false);
    mainCam.setActive(false);
    level::setEntryActive(cutScenes, 3, true, cuts);
    co_await eng::wait(kLevel4Intro);
    introEnd(3);
  } else if (LevelNo == 5) {
    // Level 5's short intro films from the driving camera, offers no skip and keeps the
    // passenger hidden.
    const eng::ObjRef intro = level::entry(Levels, 4, "GamePlay.Levels").child(0);
    controls.setActive(false);
    mainCam.setActive(true);
    intro.setActive(true);
    co_await eng::wait(kLevel5Intro);
    intro.setActive(false);
    enginestartBtn.setActive(true);
    level::setEntryActive(checkpoints, 4, true, "GamePlay.checkpoints");
    SkipBtn.setActive(false);
    introOver_ = true;
  }
}

void GamePlay::introEnd(int k) {
  introOver_ = true;
  if (skiped) return;
  mainCam.setActive(true);
  showPassenger();
  enginestartBtn.setActive(true);
  level::setEntryActive(cutScenes, k, false, "GamePlay.cutScenes");
  level::setEntryActive(checkpoints, k, true, "GamePlay.checkpoints");
  stopIntroMusic(k);
  SkipBtn.setActive(false);
}

void GamePlay::stopIntroMusic(int k) {
  if (k != 1) return;  // only level 2's intro has its own music, which ends with it
  if (auto* m = level::entry(CutSceneMusic, 1, "GamePlay.CutSceneMusic").get()) m->Stop();
}

void GamePlay::OnSkipTrue() { frame::RewardedGate(*this, &GamePlay::isSkipCutScene); }

eng::Task GamePlay::NoInternetPanelOff() { return frame::hidePanelAfter(internetpanel, frame::kFailurePanelSeconds); }

eng::Task GamePlay::RewardNotAvailablePanelOff() {
  return frame::hidePanelAfter(AdNotAvailblePanel, frame::kFailurePanelSeconds);
}

void GamePlay::SkipLevelCutScene() {
  if (!introOver_) {
    start(WaitToSkip());
    return;
  }
  // The video outlasted the intro: there is nothing left to skip, so the payout buys nothing
  // and the player is told why rather than seeing the skip's steps replayed on a running level.
  isSkipCutScene = false;
  IntroOverPanel.setActive(true);
  start(frame::hidePanelAfter(IntroOverPanel, frame::kFailurePanelSeconds));
}

eng::Task GamePlay::WaitToSkip() {
  const bool hasIntro = LevelNo >= 1 && LevelNo <= 4;
  const int k = LevelNo - 1;
  if (hasIntro) {
    level::setEntryActive(cutScenes, k, false, "GamePlay.cutScenes");
    stopIntroMusic(k);
    co_await eng::wait(kSkipSettle);
    // The slot no longer reaches the cut scene: later steps that name it touch the placeholder.
    if (level::hasEntry(cutScenes.size(), k)) cutScenes[static_cast<size_t>(k)] = nullObj;
  }
  skiped = true;
  mainCam.setActive(true);
  showPassenger();
  enginestartBtn.setActive(true);
  if (hasIntro) level::setEntryActive(checkpoints, k, true, "GamePlay.checkpoints");
  SkipBtn.setActive(false);
  isSkipCutScene = false;
  introOver_ = true;
}
