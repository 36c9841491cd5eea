// payout_dispatch.cpp - OnRewardEarned: the one callback every rewarded video pays out through.
//
// The request flags of the scene controllers are tested in a fixed order and the first raised
// one is paid, so one payout settles exactly one request. Controllers are reached only through
// their class-wide slots, and a slot whose scene has gone is not live: flags left raised on an
// unloaded main menu cannot catch a payout meant for the level. The reward's kind and amount
// are ignored; every payout is fixed by the game.
#include "game/rewarded_gate.h"
#include "level/game_play.h"
#include "menu/main_menu.h"
#include "overview/overview.h"

namespace frame {

void OnRewardEarned(const platform::Reward& reward) {
  (void)reward;
  if (MainMenu* menu = MainMenu::instance.get()) {
    if (menu->IsReward) return menu->GiveReward();  // the coins request wins over an unlock
    if (menu->isRewardToUnlockJeep) return menu->ShowAdToUnlockJeep();
  }
  if (OverViewScript* overview = OverViewScript::instance.get(); overview && overview->isSkipMode)
    return overview->DoSkip();
  if (GamePlay* level = GamePlay::Instance.get(); level && level->isSkipCutScene) return level->SkipLevelCutScene();
}

}  // namespace frame
