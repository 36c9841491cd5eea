// payout_dispatch.h - OnRewardEarned: the one callback every rewarded video pays out through.
//
// The scene controllers that offer rewarded videos register a handler each, at a fixed rank.
// A payout asks the handlers in rank order and the first one that settles a raised request
// ends it, so one payout settles exactly one request. A handler reaches its controller only
// through the class-wide slot, and a slot whose scene has gone is not live: flags left raised
// on an unloaded main menu cannot catch a payout meant for the level. The reward's kind and
// amount are ignored; every payout is fixed by the game.
#pragma once

namespace platform {
struct Reward;
}

namespace frame {

// The order requests are settled in: the main menu's (coins before a jeep unlock), then the
// overview's skip, then the level's cut-scene skip.
enum class PayoutRank { MainMenu = 0, Overview = 1, GamePlay = 2 };

// Settles the controller's raised request, if its scene is live; returns whether it did.
using PayoutHandler = bool (*)();

// --- Registration: from a static initialiser of the controller's file; one handler a rank ---
void RegisterPayoutHandler(PayoutRank rank, PayoutHandler handler);

// --- The callback handed to ShowRewardedVideo ---
void OnRewardEarned(const platform::Reward& reward);

}  // namespace frame
