// UI elements are placed on the reference canvas scaled to the window, and touches find the
// topmost element that takes them.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/object.h"
#include "platform/ui/ui_elements.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/ui_rect.h"

namespace {

using platform::ScreenRect;
using platform::UiLayout;

// One placement check: the offsets go in as reference pixels on a 1280 x 720 canvas with y up, and
// the expected box comes out as window pixels from the top-left corner with y down.
struct PlaceCase {
  const char* name;
  int windowW, windowH;
  const char* anchor;  // nullptr: no UiRect
  // Copied to the UiRect only when there is an anchor. For "stretch", x and y are insets taken off
  // both sides: 40 and 20 leave 1280 - 80 = 1200 by 720 - 40 = 680.
  float x, y, width, height;
  // In reference pixels, y up: {100, 50} moves the default 200 x 60 button from (540, 330) to
  // (640, 280).
  glm::vec3 localPosition;
  ScreenRect expected;
};

TEST(UiLayout, PlacesElementsByAnchorOffsetAndScale) {
  // An anchor also names the point of the box that is placed. Bottom-right with offset (-10, 10)
  // puts the box's right edge at 1270 and its foot at 710, so a 100 x 50 box starts at (1170,
  // 660). In a 2560 x 720 window the scale stays 1 and 1280 pixels are spare: a top-left box at x
  // 20 gets none of them, one at 590 gets half (1230) and one at 1160 gets all (2440).
  const PlaceCase cases[] = {
      {"button at the centre by default", 1280, 720, nullptr, 0, 0, 0, 0, {0, 0, 0}, {540, 330, 200, 60}},
      {"local position moves it, y up", 1280, 720, nullptr, 0, 0, 0, 0, {100, 50, 0}, {640, 280, 200, 60}},
      {"top-left corner", 1280, 720, "top-left", 20, -20, 100, 50, {0, 0, 0}, {20, 20, 100, 50}},
      {"bottom-right corner", 1280, 720, "bottom-right", -10, 10, 100, 50, {0, 0, 0}, {1170, 660, 100, 50}},
      {"top edge", 1280, 720, "top", 0, 0, 100, 50, {0, 0, 0}, {590, 0, 100, 50}},
      {"zero size keeps the default", 1280, 720, "left", 0, 0, 0, 0, {0, 0, 0}, {0, 330, 200, 60}},
      {"twice the window, twice the size", 2560, 1440, "top-left", 20, -20, 100, 50, {0, 0, 0}, {40, 40, 200, 100}},
      {"taller window: anchors follow the real edge", 1280, 1024, "bottom-right", 0, 0, 100, 50, {0, 0, 0},
       {1180, 974, 100, 50}},
      {"wider window: centred", 1920, 720, nullptr, 0, 0, 0, 0, {0, 0, 0}, {860, 330, 200, 60}},
      {"stretch with insets", 1280, 720, "stretch", 40, 20, 0, 0, {0, 0, 0}, {40, 20, 1200, 680}},
      {"unknown anchor is centred", 1280, 720, "middle", 0, 0, 100, 50, {0, 0, 0}, {590, 335, 100, 50}},
      // A phone wider than 16:9 (and a tablet taller): a top-left box keeps to the edge it stood
      // nearest on the canvas, by thirds, so the pedals stay under the right thumb.
      {"wider: left third stays", 2560, 720, "top-left", 20, -600, 100, 50, {0, 0, 0}, {20, 600, 100, 50}},
      {"wider: middle third stays centred", 2560, 720, "top-left", 590, -20, 100, 50, {0, 0, 0}, {1230, 20, 100, 50}},
      {"wider: right third keeps to the right", 2560, 720, "top-left", 1160, -600, 100, 50, {0, 0, 0},
       {2440, 600, 100, 50}},
      {"taller: bottom third keeps to the foot", 1280, 960, "top-left", 20, -650, 100, 50, {0, 0, 0}, {20, 890, 100, 50}},
      {"taller: top third stays", 1280, 960, "top-left", 20, -20, 100, 50, {0, 0, 0}, {20, 20, 100, 50}},
  };
  for (const PlaceCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new engine for each row, so no earlier row's canvas or button is laid out with this one.
    eng::Engine e;
    eng::GameObject* canvas = e.createObject("Canvas");
    eng::GameObject* o = e.createObject("Btn", canvas);
    o->setLocalPosition(c.localPosition);
    o->addComponent<platform::Button>();
    // Rows without an anchor get no UiRect at all, which tests the Button's default size and the
    // local position by themselves.
    if (c.anchor) {
      auto* r = o->addComponent<platform::UiRect>();
      r->anchor = c.anchor;
      r->x = c.x, r->y = c.y, r->width = c.width, r->height = c.height;
    }
    const UiLayout layout = UiLayout::compute(e, c.windowW, c.windowH);
    const platform::UiBox* box = layout.find(o->handle());
    // A fatal check, since the lines below read through the pointer; a failure here ends the whole
    // test, later rows included.
    ASSERT_NE(box, nullptr);
    EXPECT_FLOAT_EQ(box->rect.x, c.expected.x);
    EXPECT_FLOAT_EQ(box->rect.y, c.expected.y);
    EXPECT_FLOAT_EQ(box->rect.width, c.expected.width);
    EXPECT_FLOAT_EQ(box->rect.height, c.expected.height);
  }
}

// Size and centre pass down from parent to child: the panel covers 400 x 300 from the corner, so
// its centre is (200, 150) and the button's box must be centred there.
TEST(UiLayout, ChildrenAreLaidOutInsideTheirParent) {
  eng::Engine e;
  eng::GameObject* canvas = e.createObject("Canvas");
  eng::GameObject* panel = e.createObject("Panel", canvas);
  panel->addComponent<platform::Image>();
  auto* pr = panel->addComponent<platform::UiRect>();
  pr->anchor = "top-left", pr->width = 400, pr->height = 300;
  eng::GameObject* btn = e.createObject("Btn", panel);
  btn->addComponent<platform::Button>();
  // Different factors for each axis catch a swap: 200 x 60 becomes 100 x 120.
  btn->setLocalScale({0.5f, 2.0f, 1.0f});
  eng::GameObject* label = e.createObject("Label", btn);
  label->addComponent<platform::Text>();

  const UiLayout layout = UiLayout::compute(e, 1280, 720);
  const ScreenRect p = layout.find(panel->handle())->rect;
  const ScreenRect b = layout.find(btn->handle())->rect;
  const ScreenRect l = layout.find(label->handle())->rect;
  EXPECT_FLOAT_EQ(p.width, 400);
  EXPECT_FLOAT_EQ(b.width, 100) << "scale multiplies the size";
  EXPECT_FLOAT_EQ(b.height, 120);
  EXPECT_FLOAT_EQ(b.centerX(), p.centerX()) << "centred in the panel, not the window";
  EXPECT_FLOAT_EQ(b.centerY(), p.centerY());
  EXPECT_FLOAT_EQ(l.width, b.width) << "a label fills its button";
  EXPECT_FLOAT_EQ(l.y, b.y);
}

TEST(UiLayout, OnlyActiveObjectsUnderCanvasRootsAreLaidOut) {
  eng::Engine e;
  eng::GameObject* canvas = e.createObject("Canvas");
  eng::GameObject* shown = e.createObject("Shown", canvas);
  eng::GameObject* hidden = e.createObject("Hidden", canvas, false);
  // Active itself, so only its parent's state can keep it out of the layout.
  eng::GameObject* inHidden = e.createObject("Inner", hidden);
  eng::GameObject* elsewhere = e.createObject("World");
  e.createObject("Text", elsewhere)->addComponent<platform::Text>();
  // A root without a parent, like the canvas, but with another name: having a widget is not enough
  // to be laid out.
  e.createObject("Canvas2")->addComponent<platform::Image>();
  const UiLayout layout = UiLayout::compute(e, 1280, 720);
  EXPECT_TRUE(layout.find(shown->handle()));
  EXPECT_FALSE(layout.find(hidden->handle()));
  EXPECT_FALSE(layout.find(inHidden->handle()));
  EXPECT_EQ(layout.boxes().size(), 2u) << "the canvas and its one active child";
}

// The touch is settled in two steps: touchTarget picks the topmost box that takes touches, then
// handlerFor goes from that box to the one whose widget handles the gesture, here the icon's
// parent button.
TEST(UiLayout, TouchFindsTopmostTakerAndItsHandler) {
  eng::Engine e;
  eng::GameObject* canvas = e.createObject("Canvas");
  eng::GameObject* btn = e.createObject("Btn", canvas);
  btn->addComponent<platform::Button>();
  eng::GameObject* icon = e.createObject("Icon", btn);
  icon->addComponent<platform::Image>();
  // Created after the icon, so it lies above it, and the touch has to pass through it.
  eng::GameObject* label = e.createObject("Label", btn);
  label->addComponent<platform::Text>();

  const UiLayout layout = UiLayout::compute(e, 1280, 720);
  const platform::UiBox* touched = layout.touchTarget(640, 360);
  ASSERT_NE(touched, nullptr);
  EXPECT_EQ(touched->object, icon) << "the label lets touches through to the icon";
  ASSERT_NE(layout.handlerFor(touched), nullptr);
  EXPECT_EQ(layout.handlerFor(touched)->object, btn);
  // The button spans 540 to 740 by 330 to 390, so this point meets only the bare canvas, which
  // takes no touches.
  EXPECT_EQ(layout.touchTarget(100, 100), nullptr);
  // Null in gives null out, so a touchTarget result can be passed straight on even when nothing
  // was hit.
  EXPECT_EQ(layout.handlerFor(nullptr), nullptr);
}

TEST(UiLayout, DegenerateWindowSizesStillGiveAUsableLayout) {
  eng::Engine e;
  eng::GameObject* canvas = e.createObject("Canvas");
  e.createObject("Btn", canvas)->addComponent<platform::Button>();
  // No area, a negative width and a single pixel: the scale must stay above zero and no box may
  // turn inside out.
  for (auto [w, h] : {std::pair{0, 0}, std::pair{-5, 100}, std::pair{1, 1}}) {
    const UiLayout layout = UiLayout::compute(e, w, h);
    EXPECT_GT(layout.scale(), 0.0f);
    for (const auto& b : layout.boxes()) {
      EXPECT_GE(b.rect.width, 0.0f);
      EXPECT_GE(b.rect.height, 0.0f);
    }
  }
}

}  // namespace
