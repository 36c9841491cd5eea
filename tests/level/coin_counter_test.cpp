// The completion tally: stage order, rates, clamps, text rounding and the freeze while paused.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "level/coin_counter.h"
#include "platform/services.h"
#include "platform/store/memory_store.h"
#include "platform/ui/ui_elements.h"

namespace {

// Runs the completion tally on a bare engine, with an in-memory store for the purse and three text
// fields for its output. Showing the panel starts the tally, which counts the level reward, then
// the bonus, then the total, one stage after another on a single running counter. The tests step
// the engine by a fixed sixtieth of a second, so each expected figure can be worked out from a
// stage's rate.
constexpr double kDt = 1.0 / 60;

TEST(CoinText, RoundsHalvesToEven) {
  struct Case {
    float value;
    const char* text;
  };
  // A half goes to the even neighbour: 0.5 gives 0 and 2.5 gives 2, where rounding up would give 1
  // and 3, while 1.5 and 3.5 go up to 2 and 4.
  const Case cases[] = {{0.0f, "0"},   {0.4f, "0"},   {0.5f, "0"},   {0.6f, "1"},   {1.5f, "2"},
                        {2.5f, "2"},   {3.5f, "4"},   {149.5f, "150"}, {150.0f, "150"}, {1419.5f, "1420"},
                        {1420.0f, "1420"}, {7.49f, "7"}};
  for (const Case& c : cases) EXPECT_EQ(level::coinText(c.value), c.text) << c.value;
}

// Member order matters here. The store must exist before the services that point to it, and the
// engine, declared after both, is destroyed before them.
struct Tally {
  platform::MemoryStore store;
  platform::ScopedServices services{[this] {
    platform::Services s;
    s.store = &store;
    return s;
  }()};
  eng::Engine e;
  eng::GameObject* panel = nullptr;
  coinCounter* counter = nullptr;
  platform::Text* first = nullptr;
  platform::Text* bonus = nullptr;
  platform::Text* total = nullptr;

  explicit Tally(int purse) {
    store.SetInt("Coins", purse);
    // Created inactive, so the tally does not start until a test shows the panel.
    panel = e.createObject("CompletePanel", nullptr, false);
    first = e.createObject("First", panel)->addComponent<platform::Text>();
    bonus = e.createObject("Bonus", panel)->addComponent<platform::Text>();
    total = e.createObject("Total", panel)->addComponent<platform::Text>();
    total->setText("scene value");
    counter = panel->addComponent<coinCounter>();
    counter->LevelCompleteCoins = first;
    counter->LevelBonus = bonus;
    counter->TotalCoins = total;
    counter->LevelCompleteCoin = 999.0f;  // the tally sets its own figures at start
    counter->BonusCoins = 5.0f;
  }
  // Steps until the tally's sequences are all done; returns the game time it took.
  double runToEnd(double limit = 60.0) {
    // Without this step the loop could end at once, since no sequence is running before the tally
    // has started.
    e.step(kDt);  // the tally starts in the start-up phase of the next frame
    while (e.runningSequences() > 0 && e.time() < limit) e.step(kDt);
    // This is the reading of the engine's clock, so a caller that stepped earlier subtracts its
    // own starting time.
    return e.time();
  }
};

TEST(CoinCounter, StartsWhenItsObjectFirstShowsAndCountsThreeStages) {
  Tally t(1420);
  t.e.step(kDt);
  EXPECT_EQ(t.first->text, "") << "nothing counts while the panel is hidden";
  t.store.SetInt("Coins", 1420);
  t.panel->setActive(true);
  t.e.step(kDt);
  EXPECT_FLOAT_EQ(t.counter->LevelCompleteCoin, 150.0f);
  // The bonus figure holds the whole payment, 150 + 270, because it is the counter's end value for
  // the second stage.
  EXPECT_FLOAT_EQ(t.counter->BonusCoins, 420.0f);
  EXPECT_FLOAT_EQ(t.counter->TotalCoin, 1420.0f);
  EXPECT_EQ(t.first->text, "2") << "first step in the start frame: 90 * 1/60 = 1.5 -> 2";

  // The step above has already counted one frame, so the tally began one frame before the present
  // time.
  const double started = t.e.time() - kDt;
  const double end = t.runToEnd();
  EXPECT_EQ(t.first->text, "150");
  EXPECT_EQ(t.bonus->text, "270") << "reward and bonus add up to the 420 paid";
  EXPECT_EQ(t.total->text, "1420");
  // 150/90 + 270/120 + 1000/200 = 1.667 + 2.25 + 5 s, plus a frame per stage hand-over at most.
  EXPECT_NEAR(end - started, 150.0 / 90 + 270.0 / 120 + 1000.0 / 200, 4 * kDt);
}

TEST(CoinCounter, StagesHandOverInTheSameFrameAndEachEndsExactlyOnItsFigure) {
  Tally t(1000);
  t.panel->setActive(true);
  bool bonusSeenEarly = false;
  // At 1.5 coins a frame the first stage needs about 100 steps; 200 is only a bound in case it
  // does not get there.
  for (int i = 0; i < 200 && t.counter->counter() < 150.0f; ++i) {
    t.e.step(kDt);
    if (!t.bonus->text.empty()) bonusSeenEarly = true;
  }
  ASSERT_EQ(t.counter->counter(), 150.0f) << "the clamp lands exactly on the stage's end";
  EXPECT_EQ(t.first->text, "150");
  EXPECT_FALSE(bonusSeenEarly) << "the bonus stage waits until the first figure is complete";
  t.e.step(kDt);
  // FirstCounter finds 150 reached, starts SecondCounter, whose first step runs in this frame.
  EXPECT_EQ(t.bonus->text, "2") << "the bonus counts its own coins from the hand-over frame";
  // The counter runs on from 150 and the bonus rate adds 120 / 60 = 2, while the text shows only
  // the part above 150.
  EXPECT_FLOAT_EQ(t.counter->counter(), 152.0f);
}

TEST(CoinCounter, PurseNoLargerThanThePaymentIsShownAtOnce) {
  // 420 is the purse after a first completion from nothing; smaller ones come from a tampered store.
  for (int purse : {0, 150, 420, -40}) {
    Tally t(purse);
    t.panel->setActive(true);
    t.runToEnd();
    // The total stage counts up from 420, so a purse of that size or less leaves nothing to count.
    // A negative purse is shown as 0.
    EXPECT_EQ(t.total->text, std::to_string(purse < 0 ? 0 : purse)) << purse;
    EXPECT_EQ(t.bonus->text, "270") << purse;
    EXPECT_FLOAT_EQ(t.counter->TotalCoin, purse < 0 ? 0.0f : static_cast<float>(purse)) << purse;
  }
}

TEST(CoinCounter, FreezesWhileTimeScaleIsZero) {
  Tally t(1420);
  t.panel->setActive(true);
  // Thirty frames at 1.5 bring the counter to about 45, in the middle of the first stage.
  for (int i = 0; i < 30; ++i) t.e.step(kDt);
  const float held = t.counter->counter();
  const std::string shown = t.first->text;
  t.e.setTimeScale(0.0f);
  for (int i = 0; i < 600; ++i) t.e.step(kDt);
  EXPECT_FLOAT_EQ(t.counter->counter(), held);
  EXPECT_EQ(t.first->text, shown);
  t.e.setTimeScale(1.0f);
  t.runToEnd(120.0);
  EXPECT_EQ(t.total->text, "1420");
}

TEST(CoinCounter, RunsOnceEvenWhenThePanelIsShownAgain) {
  Tally t(500);
  t.panel->setActive(true);
  t.runToEnd();
  ASSERT_EQ(t.total->text, "500");
  t.panel->setActive(false);
  // A different purse, so a second run of the tally would show as a changed total.
  t.store.SetInt("Coins", 920);
  t.panel->setActive(true);
  for (int i = 0; i < 120; ++i) t.e.step(kDt);
  EXPECT_EQ(t.total->text, "500");
  EXPECT_EQ(t.e.runningSequences(), 0u);
}

}  // namespace
