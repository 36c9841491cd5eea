// coin_counter.cpp - the coin tally's stages.
#include "level/coin_counter.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/registry.h"
#include "game/progress_keys.h"
#include "level/game_play.h"
#include "platform/services.h"

namespace level {

// Plays the coin tally as a chain of three coroutines that share one running counter, each
// starting the next when its end is reached. start() sets the three ends first, because the stages
// compare the counter with them. Each step moves the counter by game time and writes it to a label
// through show and coinText.
std::string coinText(float value) {
  const double v = value;
  double whole = std::floor(v);
  const double fraction = v - whole;
  if (fraction > 0.5 || (fraction == 0.5 && std::fmod(whole, 2.0) != 0.0)) whole += 1.0;
  return std::to_string(static_cast<long long>(whole));
}

}  // namespace level

namespace {

static_assert(coinCounter::kBonusEnd == GamePlay::kCompletionCoins,
              "the reward and bonus shown add up to the coins a completion pays");

void show(const eng::CompRef<platform::Text>& text, float value) {
  if (platform::Text* t = text.get()) t->setText(level::coinText(value));
}

}  // namespace

void coinCounter::start() {
  LevelCompleteCoin = kLevelReward;
  BonusCoins = kBonusEnd;
  // The reader's floor of 0 also keeps the range 0..TotalCoin valid for the clamp in CounterThird.
  TotalCoin = static_cast<float>(frame::readNonNegative(platform::prefs(), frame::kCoins));
  start(FirstCounter());
}

eng::Task coinCounter::FirstCounter() {
  while (true) {
    if (CounterCoins >= LevelCompleteCoin) {
      start(SecondCounter());
      co_return;
    }
    // The clamp lands exactly on the end: with a 0.1 s frame, 144 + 9 gives 150, not 153, so the
    // bonus figure counts up from 0.
    CounterCoins = std::clamp(CounterCoins + 90.0f * eng::deltaTime(), 0.0f, LevelCompleteCoin);
    show(LevelCompleteCoins, CounterCoins);
    co_await eng::nextFrame();
  }
}

eng::Task coinCounter::SecondCounter() {
  while (true) {
    if (CounterCoins >= BonusCoins) {
      start(CounterThird());
      co_return;
    }
    CounterCoins = std::clamp(CounterCoins + 120.0f * eng::deltaTime(), LevelCompleteCoin, BonusCoins);
    show(LevelBonus, CounterCoins - LevelCompleteCoin);
    co_await eng::nextFrame();
  }
}

eng::Task coinCounter::CounterThird() {
  // The purse figure is written at least once: after a first completion the counter already
  // stands on the purse (420), and the panel must not keep the scene's placeholder.
  while (true) {
    // A purse of 1020 takes 3 s from 420. One below 420, say 100, pulls the counter down to 100 in
    // a single step, and the stage ends there.
    CounterCoins = std::clamp(CounterCoins + 200.0f * eng::deltaTime(), 0.0f, TotalCoin);
    show(TotalCoins, CounterCoins);
    if (CounterCoins >= TotalCoin) co_return;
    co_await eng::nextFrame();
  }
}

OFFROAD_COMPONENT(coinCounter) {
  t.field("LevelCompleteCoins", &coinCounter::LevelCompleteCoins);
  t.field("LevelBonus", &coinCounter::LevelBonus);
  t.field("TotalCoins", &coinCounter::TotalCoins);
  t.field("LevelCompleteCoin", &coinCounter::LevelCompleteCoin);
  t.field("BonusCoins", &coinCounter::BonusCoins);
  t.field("TotalCoin", &coinCounter::TotalCoin);
}
