// Panels fade in as they open, and only in the drawing: a part of the screen that just showed
// starts half seen (it takes touches from that frame) and reaches full opacity after the fade's
// time (what the first frame shows is drawn whole); one that stays keeps it;
// one hidden and shown again fades in again; a bad frame time ages nothing. A panel that closes
// is drawn fading out where it last stood, touched by nothing, until the fade's time is up.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/log.h"
#include "engine/object.h"
#include "platform/ui/ui_fade.h"
#include "platform/ui/ui_layout.h"
#include "support/game_scene_world.h"

namespace {

using platform::UiFade;
using platform::UiLayout;

// The opacity of `path`'s box in the layout the fade last advanced over; -1 when not laid out.
float opacityOf(const UiFade& fade, const UiLayout& layout, eng::Engine& engine, const char* path) {
  const eng::GameObject* o = engine.find(path);
  if (!o) return -1.0f;
  const auto& boxes = layout.boxes();
  for (size_t i = 0; i < boxes.size(); ++i)
    if (boxes[i].object == o) return fade.opacityOf(static_cast<int>(i));
  return -1.0f;
}

TEST(UiFade, APanelFadesInWhenItShowsAndAgainWhenItShowsAgain) {
  eng::setWarningsQuiet(true);
  scenetest::GameSceneWorld w;
  ASSERT_TRUE(w.load("MainMenu")) << w.error;
  eng::GameObject* panel = w.engine.find("Canvas/ExitPanel");
  ASSERT_NE(panel, nullptr);
  const char* button = "Canvas/ExitPanel/YesBtn";
  UiFade fade;
  const UiLayout opening = UiLayout::compute(w.engine, 1280, 720);
  fade.advance(opening, 0.0f);
  // The first frame is drawn whole: the screen as the window opens is no panel opening.
  ASSERT_GT(opening.boxes().size(), 3u);
  for (size_t i = 0; i < opening.boxes().size(); ++i) EXPECT_FLOAT_EQ(fade.opacityOf(static_cast<int>(i)), 1.0f);
  panel->setActive(false);
  fade.advance(UiLayout::compute(w.engine, 1280, 720), 0.5f);
  panel->setActive(true);
  UiLayout layout = UiLayout::compute(w.engine, 1280, 720);
  fade.advance(layout, 0.5f);
  // Its buttons take touches on the frame it shows, however long that frame: they are seen on it.
  EXPECT_FLOAT_EQ(opacityOf(fade, layout, w.engine, "Canvas/ExitPanel"), 0.5f) << "just shown: already seen";
  EXPECT_FLOAT_EQ(opacityOf(fade, layout, w.engine, button), 0.5f) << "its contents fade with it";
  fade.advance(layout, UiFade::kFadeSeconds * 0.5f);
  EXPECT_NEAR(opacityOf(fade, layout, w.engine, button), 0.75f, 1e-4f);
  fade.advance(layout, std::nanf(""));
  fade.advance(layout, -3.0f);
  EXPECT_NEAR(opacityOf(fade, layout, w.engine, button), 0.75f, 1e-4f) << "a bad frame time ages nothing";
  fade.advance(layout, UiFade::kFadeSeconds);
  EXPECT_FLOAT_EQ(opacityOf(fade, layout, w.engine, button), 1.0f);
  fade.advance(layout, 10.0f);
  EXPECT_FLOAT_EQ(opacityOf(fade, layout, w.engine, "Canvas/ExitPanel"), 1.0f) << "stays full";
  EXPECT_FLOAT_EQ(fade.opacityOf(-1), 1.0f);
  EXPECT_FLOAT_EQ(fade.opacityOf(100000), 1.0f);

  panel->setActive(false);
  fade.advance(UiLayout::compute(w.engine, 1280, 720), 0.02f);
  panel->setActive(true);
  layout = UiLayout::compute(w.engine, 1280, 720);
  fade.advance(layout, 0.02f);
  EXPECT_FLOAT_EQ(opacityOf(fade, layout, w.engine, button), 0.5f) << "shown again: fades in again";
  fade.advance(layout, UiFade::kFadeSeconds * 0.2f);
  EXPECT_NEAR(opacityOf(fade, layout, w.engine, button), 0.6f, 1e-4f);
}

TEST(UiFade, AClosingPanelFadesOutWhereItLastStoodAndTakesNoTouches) {
  eng::setWarningsQuiet(true);
  scenetest::GameSceneWorld w;
  ASSERT_TRUE(w.load("MainMenu")) << w.error;
  eng::GameObject* panel = w.engine.find("Canvas/ExitPanel");
  ASSERT_NE(panel, nullptr);
  UiFade fade;
  panel->setActive(true);
  const UiLayout open = UiLayout::compute(w.engine, 1280, 720);
  fade.advance(open, 0.0f);
  fade.advance(open, 1.0f);
  const platform::UiBox* yes = open.find(w.engine.find("Canvas/ExitPanel/YesBtn")->handle());
  ASSERT_NE(yes, nullptr);
  const platform::ScreenRect yesRect = yes->rect;
  EXPECT_TRUE(fade.closingParts(open).empty()) << "nothing closes while it shows";

  panel->setActive(false);
  UiLayout closed = UiLayout::compute(w.engine, 1280, 720);
  fade.advance(closed, 0.0f);
  auto closing = fade.closingParts(closed);
  ASSERT_EQ(closing.size(), 1u);
  EXPECT_FLOAT_EQ(closing[0].opacity, 1.0f) << "it closes from full opacity";
  const platform::UiBox* kept = closing[0].boxes.find(w.engine.find("Canvas/ExitPanel/YesBtn")->handle());
  ASSERT_NE(kept, nullptr) << "its buttons are drawn with it";
  EXPECT_FLOAT_EQ(kept->rect.x, yesRect.x);
  EXPECT_FLOAT_EQ(kept->rect.y, yesRect.y);
  EXPECT_FALSE(kept->takesTouches);
  EXPECT_EQ(closed.find(panel->handle()), nullptr) << "the layout, and so every touch, no longer has it";

  fade.advance(closed, UiFade::kFadeSeconds * 0.5f);
  closing = fade.closingParts(closed);
  ASSERT_EQ(closing.size(), 1u);
  EXPECT_NEAR(closing[0].opacity, 0.5f, 1e-4f);
  fade.advance(closed, UiFade::kFadeSeconds * 0.6f);
  EXPECT_TRUE(fade.closingParts(closed).empty()) << "gone once the fade's time is up";

  // Closing again, then destroyed: nothing of it is drawn.
  panel->setActive(true);
  fade.advance(UiLayout::compute(w.engine, 1280, 720), 0.0f);
  fade.advance(UiLayout::compute(w.engine, 1280, 720), 1.0f);
  panel->setActive(false);
  closed = UiLayout::compute(w.engine, 1280, 720);
  fade.advance(closed, 0.0f);
  ASSERT_EQ(fade.closingParts(closed).size(), 1u);
  w.engine.destroy(panel);
  w.engine.step(0.0);
  closed = UiLayout::compute(w.engine, 1280, 720);
  fade.advance(closed, 0.01f);
  EXPECT_TRUE(fade.closingParts(closed).empty());

  // A panel that had only begun to fade in fades out from the opacity it was drawn at.
  eng::GameObject* settings = w.engine.find("Canvas/SettingPanel");
  ASSERT_NE(settings, nullptr);
  settings->setActive(true);
  fade.advance(UiLayout::compute(w.engine, 1280, 720), 0.0f);
  fade.advance(UiLayout::compute(w.engine, 1280, 720), UiFade::kFadeSeconds * 0.25f);
  settings->setActive(false);
  closed = UiLayout::compute(w.engine, 1280, 720);
  fade.advance(closed, 0.0f);
  closing = fade.closingParts(closed);
  ASSERT_EQ(closing.size(), 1u);
  EXPECT_NEAR(closing[0].opacity, 0.625f, 1e-4f);
}

}  // namespace

// One panel at a time: a panel opening where another is closing waits, unseen, until that one
// has faded out, then fades in; a part opening clear of it fades in at once.
TEST(UiFade, APanelOpeningOverAClosingOneWaitsUntilItHasFadedOut) {
  eng::setWarningsQuiet(true);
  scenetest::GameSceneWorld w;
  ASSERT_TRUE(w.load("MainMenu")) << w.error;
  eng::GameObject* weather = w.engine.find("Canvas/WeatherPanel");
  eng::GameObject* levels = w.engine.find("Canvas/LevelSelectionPanel");
  eng::GameObject* coins = w.engine.find("Canvas/Coinsimg");
  ASSERT_TRUE(weather && levels && coins);
  for (eng::GameObject* o : {w.engine.find("Canvas/MenuPanel"), w.engine.find("Canvas/ProfilePanel"), coins})
    if (o) o->setActive(false);
  weather->setActive(true);
  UiFade fade;
  fade.advance(UiLayout::compute(w.engine, 1280, 720), 0.0f);
  const UiLayout shown = UiLayout::compute(w.engine, 1280, 720);
  fade.advance(shown, 1.0f);
  ASSERT_FLOAT_EQ(opacityOf(fade, shown, w.engine, "Canvas/WeatherPanel"), 1.0f);

  weather->setActive(false);
  levels->setActive(true);
  coins->setActive(true);
  const float step = UiFade::kFadeSeconds * 0.4f;
  UiLayout layout = UiLayout::compute(w.engine, 1280, 720);
  fade.advance(layout, step);
  ASSERT_EQ(fade.closingParts(layout).size(), 1u) << "the weather panel fades out";
  EXPECT_FLOAT_EQ(opacityOf(fade, layout, w.engine, "Canvas/LevelSelectionPanel"), 0.0f);
  fade.advance(layout, step);
  ASSERT_EQ(fade.closingParts(layout).size(), 1u);
  EXPECT_NEAR(fade.closingParts(layout)[0].opacity, 0.6f, 1e-4f);
  EXPECT_FLOAT_EQ(opacityOf(fade, layout, w.engine, "Canvas/LevelSelectionPanel"), 0.0f)
      << "not drawn while the weather panel still shows";
  EXPECT_NEAR(opacityOf(fade, layout, w.engine, "Canvas/Coinsimg"), UiFade::kFadeInFrom + (1.0f - UiFade::kFadeInFrom) * 0.4f, 1e-4f) << "clear of it: at once";
  // Every frame shows one of the two at most.
  for (int frame = 0; frame < 6; ++frame) {
    fade.advance(layout, step);
    const bool closingShows = !fade.closingParts(layout).empty();
    const float opening = opacityOf(fade, layout, w.engine, "Canvas/LevelSelectionPanel");
    EXPECT_FALSE(closingShows && opening > 0.0f) << "frame " << frame;
  }
  EXPECT_FLOAT_EQ(opacityOf(fade, layout, w.engine, "Canvas/LevelSelectionPanel"), 1.0f) << "then it fades in";

  // A panel already shown is not hidden again by one closing over it.
  eng::GameObject* exitPanel = w.engine.find("Canvas/ExitPanel");
  ASSERT_NE(exitPanel, nullptr);
  exitPanel->setActive(true);
  fade.advance(UiLayout::compute(w.engine, 1280, 720), 0.0f);
  fade.advance(UiLayout::compute(w.engine, 1280, 720), 1.0f);
  exitPanel->setActive(false);
  layout = UiLayout::compute(w.engine, 1280, 720);
  fade.advance(layout, step);
  EXPECT_EQ(fade.closingParts(layout).size(), 1u);
  EXPECT_FLOAT_EQ(opacityOf(fade, layout, w.engine, "Canvas/LevelSelectionPanel"), 1.0f);
}
