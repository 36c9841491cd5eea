// payout_dispatch.cpp - the ranked payout handlers and the callback that asks them.
#include "game/payout_dispatch.h"

#include <array>
#include <cstddef>

namespace frame {
namespace {

constexpr int kRanks = 3;

// A function-local table: controllers register from static initialisers in any order.
std::array<PayoutHandler, kRanks>& handlers() {
  static std::array<PayoutHandler, kRanks> table{};
  return table;
}

}  // namespace

void RegisterPayoutHandler(PayoutRank rank, PayoutHandler handler) {
  handlers()[static_cast<size_t>(rank)] = handler;
}

void OnRewardEarned(const platform::Reward&) {
  for (PayoutHandler settle : handlers())
    if (settle && settle()) return;
}

}  // namespace frame
