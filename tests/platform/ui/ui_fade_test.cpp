// Panels fade in as they open, and only in the drawing: a part of the screen that just showed
// starts transparent and reaches full opacity after the fade's time (what the first frame shows is
// drawn whole); one that stays keeps it;
// one hidden and shown again fades in again; a bad frame time ages nothing.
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
  EXPECT_FLOAT_EQ(opacityOf(fade, layout, w.engine, "Canvas/ExitPanel"), 0.0f) << "just shown: not drawn yet";
  EXPECT_FLOAT_EQ(opacityOf(fade, layout, w.engine, button), 0.0f) << "its contents fade with it";
  fade.advance(layout, UiFade::kFadeSeconds * 0.5f);
  EXPECT_NEAR(opacityOf(fade, layout, w.engine, button), 0.5f, 1e-4f);
  fade.advance(layout, std::nanf(""));
  fade.advance(layout, -3.0f);
  EXPECT_NEAR(opacityOf(fade, layout, w.engine, button), 0.5f, 1e-4f) << "a bad frame time ages nothing";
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
  EXPECT_FLOAT_EQ(opacityOf(fade, layout, w.engine, button), 0.0f) << "shown again: fades in again";
}

}  // namespace
