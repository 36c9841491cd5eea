// coin_counter.h - coinCounter: the completion panel's three-figure coin tally.
//
// The tally starts by itself in start(), i.e. the first time its object is active, which is why
// it sits on the completion panel: by then the level's 420 coins are already in the purse.
// When it starts it sets LevelCompleteCoin = 150 and BonusCoins = 420 whatever the scene holds
// (the figures are shown only; the purse is paid elsewhere) and reads the purse ("Coins",
// a negative stored purse reading as 0 with a warning) into TotalCoin. BonusCoins is where the
// running counter stands after the bonus, the 420 a completion pays: the bonus figure shows what
// it adds on top of the level reward (0 to 270), so reward and bonus add up to what was paid.
//
// One running counter goes through three stages, one step a frame:
//   FirstCounter   while below LevelCompleteCoin, +90/s,  clamp 0..LevelCompleteCoin,  LevelCompleteCoins
//   SecondCounter  while below BonusCoins,        +120/s, clamp LevelCompleteCoin..BonusCoins, LevelBonus
//                  (showing the counter less LevelCompleteCoin)
//   CounterThird   until it reaches TotalCoin,    +200/s, clamp 0..TotalCoin,         TotalCoins
//                  (at least one step, so the purse is always shown)
// A step that finds its stage's end reached starts the next stage, whose first step runs in the
// same frame. Rates are per second of game time, so a paused game freezes the figures.
#pragma once
#include <string>

#include "engine/component.h"
#include "engine/refs.h"
#include "engine/task.h"
#include "platform/ui/ui_elements.h"

class coinCounter : public eng::Component {
 public:
  eng::CompRef<platform::Text> LevelCompleteCoins;
  eng::CompRef<platform::Text> LevelBonus;
  eng::CompRef<platform::Text> TotalCoins;
  float LevelCompleteCoin = 0.0f;
  float BonusCoins = 0.0f;
  float TotalCoin = 0.0f;

  static constexpr float kLevelReward = 150.0f;
  static constexpr float kBonusEnd = 420.0f;  // the coins a completion pays

  using eng::Component::start;
  void start() override;

  // --- The stages (sequences of this component) ---------------------------------------------
  eng::Task FirstCounter();
  eng::Task SecondCounter();
  eng::Task CounterThird();

  float counter() const { return CounterCoins; }

 private:
  float CounterCoins = 0.0f;
};

namespace level {

// The counter as the panel shows it: rounded to the nearest integer, a half going to the even
// neighbour (0.5 -> "0", 1.5 -> "2", 2.5 -> "2"), in decimal digits. Independent of the
// floating-point rounding mode.
std::string coinText(float value);

}  // namespace level
