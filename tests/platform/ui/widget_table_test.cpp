// The widget table is the one place the layout, the pointer and the drawer learn about a widget
// type: a type registered here (as a gauge would be) is sized, hit, handled and drawn with no
// change to any of them, and the ranks settle objects that carry several widgets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/object.h"
#include "platform/ui/ui_draw.h"
#include "platform/ui/ui_elements.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/ui_pointer.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/widget_table.h"
#include "support/recording_painter.h"

namespace {

using platform::UiLayout;

// A widget only this test knows: a dial that counts its gestures and draws one text.
class TestDial : public eng::Component {
 public:
  bool touchable = true;
  std::vector<std::string> events;
};

void dialDown(eng::Component& c, const platform::GesturePoint& at) {
  static_cast<TestDial&>(c).events.push_back("down " + std::to_string(static_cast<int>(at.x - at.box.x)));
}
void dialMove(eng::Component& c, const platform::GesturePoint&) { static_cast<TestDial&>(c).events.push_back("move"); }
void dialUp(eng::Component& c, const platform::GesturePoint&, bool over) {
  static_cast<TestDial&>(c).events.push_back(over ? "up over" : "up off");
}
void dialCancel(eng::Component& c) { static_cast<TestDial&>(c).events.push_back("cancel"); }
void dialDraw(platform::UiPainter& p, const platform::UiBox& box, const eng::Component&,
              const platform::WidgetDrawContext&) {
  p.text({box.rect.x, box.rect.y}, "dial", 10, platform::Rgba{}, false);
}

const bool kRegistered = platform::registerWidget<TestDial>(
    {.name = "TestDial",
     .defaultWidth = 90,
     .defaultHeight = 80,
     .touchRank = 5,
     .takesTouches = [](const eng::Component& c) { return static_cast<const TestDial&>(c).touchable; },
     .gestureRank = 9,
     .gesture = {.down = dialDown, .move = dialMove, .up = dialUp, .cancel = dialCancel},
     .drawLayer = 30,
     .draw = dialDraw});

struct DialScene {
  eng::Engine e;
  eng::GameObject* canvas = e.createObject("Canvas");
  eng::GameObject* dial = e.createObject("Dial", canvas);
  TestDial* widget = dial->addComponent<TestDial>();
  UiLayout layout() const { return UiLayout::compute(e, 1280, 720); }
};

TEST(WidgetTable, ANewTypeIsSizedHitHandledAndDrawnFromItsEntry) {
  ASSERT_TRUE(kRegistered);
  DialScene s;
  const UiLayout layout = s.layout();
  const platform::UiBox* box = layout.find(s.dial->handle());
  ASSERT_NE(box, nullptr);
  EXPECT_FLOAT_EQ(box->rect.width, 90.0f);
  EXPECT_FLOAT_EQ(box->rect.height, 80.0f);
  EXPECT_TRUE(box->takesTouches);
  EXPECT_EQ(layout.handlerFor(layout.touchTarget(640, 360)), box);

  platform::UiPointer pointer;
  EXPECT_TRUE(pointer.down(1, box->rect.x + 10, 360, layout));
  pointer.move(1, 700, 360, layout);
  pointer.up(1, 1000, 100, layout);  // slid off
  pointer.down(2, 640, 360, layout);
  pointer.cancelAll();
  EXPECT_EQ(s.widget->events, (std::vector<std::string>{"down 10", "move", "up off", "down 45", "cancel"}));

  uitest::RecordingPainter painter;
  platform::drawUiBoxes(painter, layout, {});
  ASSERT_EQ(painter.texts.size(), 1u);
  EXPECT_EQ(painter.texts[0].text, "dial");
}

TEST(WidgetTable, RanksSettleObjectsWithSeveralWidgets) {
  struct Case {
    const char* name;
    bool image, imageTakes, button, slider;
    bool takesTouches;
  };
  // Without the dial: a Slider always takes touches; else an Image decides; else a Button does.
  const Case cases[] = {
      {"button alone", false, false, true, false, true},
      {"button on an image that takes none", true, false, true, false, false},
      {"button on an image that takes them", true, true, true, false, true},
      {"slider on an image that takes none", true, false, false, true, true},
      {"image alone, taking none", true, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    eng::Engine e;
    eng::GameObject* canvas = e.createObject("Canvas");
    eng::GameObject* o = e.createObject("W", canvas);
    if (c.image) o->addComponent<platform::Image>()->raycastTarget = c.imageTakes;
    if (c.button) o->addComponent<platform::Button>();
    if (c.slider) o->addComponent<platform::Slider>();
    const UiLayout layout = UiLayout::compute(e, 1280, 720);
    EXPECT_EQ(layout.find(o->handle())->takesTouches, c.takesTouches);
  }
  // The dial outranks an Image that takes no touches, and takes over a Button's gesture.
  DialScene s;
  s.dial->addComponent<platform::Image>()->raycastTarget = false;
  s.dial->addComponent<platform::Button>();
  const UiLayout layout = s.layout();
  EXPECT_TRUE(layout.find(s.dial->handle())->takesTouches);
  const platform::WidgetOnObject handler = platform::gestureWidgetOf(*s.dial);
  EXPECT_EQ(handler.component, s.widget);
  s.widget->touchable = false;
  EXPECT_FALSE(s.layout().find(s.dial->handle())->takesTouches);
}

TEST(WidgetTable, WidgetsDrawLowestLayerFirst) {
  eng::Engine e;
  eng::GameObject* canvas = e.createObject("Canvas");
  eng::GameObject* o = e.createObject("W", canvas);
  o->addComponent<platform::Text>()->text = "label";  // layer 20, added first
  o->addComponent<TestDial>();                        // layer 30
  o->addComponent<platform::Image>();                 // layer 0
  const std::vector<platform::WidgetOnObject> widgets = platform::widgetsOf(*o);
  ASSERT_EQ(widgets.size(), 3u);
  EXPECT_STREQ(widgets[0].type->name, "Image");
  EXPECT_STREQ(widgets[1].type->name, "Text");
  EXPECT_STREQ(widgets[2].type->name, "TestDial");
}

}  // namespace
