// The pointer-free focus: only what a finger could press takes it, arrows move it by
// position, Tab cycles, Enter presses, Back finds the panel's back button, sliders step,
// and while driving nothing takes it.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/object.h"
#include "engine/registry.h"
#include "platform/input/input.h"
#include "platform/ui/ui_elements.h"
#include "platform/ui/ui_focus.h"
#include "platform/ui/ui_layout.h"
#include "platform/vehicle/pedal_button.h"

namespace {

struct FocusPresses : eng::Component {
  int presses = 0;
  void Count() { ++presses; }
};

}  // namespace

OFFROAD_COMPONENT(FocusPresses) { t.op("Count", &FocusPresses::Count); }

namespace {

using platform::UiFocus;
using platform::UiNav;

class Focus : public ::testing::Test {
 protected:
  void SetUp() override { canvas = engine.createObject("Canvas"); }

  // A 200 x 60 button centred at (x, y) reference pixels from the canvas centre, y up.
  FocusPresses* addButton(const std::string& name, float x, float y, eng::GameObject* parent = nullptr) {
    eng::GameObject* o = engine.createObject(name, parent ? parent : canvas);
    o->setLocalPosition({x, y, 0});
    auto* counter = o->addComponent<FocusPresses>();
    eng::Action a;
    a.kind = eng::Action::Kind::Call;
    a.target = counter->handle();
    a.typeName = "FocusPresses";
    a.operation = "Count";
    o->addComponent<platform::Button>()->onClick.push_back(a);
    return counter;
  }
  bool apply(UiNav nav) { return focus.apply(nav, platform::UiLayout::compute(engine, 1280, 720)); }
  std::string focusedName() {
    eng::GameObject* o = engine.get(focus.focused());
    return o ? o->name() : "";
  }

  eng::Engine engine;
  UiFocus focus;
  eng::GameObject* canvas = nullptr;
};

TEST_F(Focus, ArrowsMoveToTheNearestButtonThatWay) {
  // A 2 x 2 grid plus one button far right on the lower row.
  addButton("TopLeft", -300, 100), addButton("TopRight", 0, 100);
  addButton("BottomLeft", -300, -100), addButton("BottomRight", 0, -100), addButton("FarRight", 400, -80);
  struct Step {
    UiNav nav;
    const char* expected;
    bool moved;
  };
  const Step steps[] = {
      {UiNav::Down, "TopLeft", true},  // the first move focuses the first button
      {UiNav::Right, "TopRight", true},   {UiNav::Down, "BottomRight", true}, {UiNav::Right, "FarRight", true},
      {UiNav::Right, "FarRight", false},  // nothing further that way: the focus stays
      {UiNav::Up, "TopRight", true},      {UiNav::Left, "TopLeft", true},     {UiNav::Next, "TopRight", true},
      {UiNav::Next, "BottomLeft", true},  {UiNav::Next, "BottomRight", true}, {UiNav::Next, "FarRight", true},
      {UiNav::Next, "TopLeft", true},  // round the end
  };
  for (const Step& s : steps) {
    EXPECT_EQ(apply(s.nav), s.moved) << s.expected;
    EXPECT_EQ(focusedName(), s.expected);
  }
}

TEST_F(Focus, ARowNeighbourWinsOverACloserButtonMostlyBelow) {
  // A garage's bottom bar: previous and select side by side, back just under previous.
  addButton("PreviousBtn", -540, -220), addButton("SelectBtn", -100, -235), addButton("BackBtn", -520, -320);
  apply(UiNav::Next);
  ASSERT_EQ(focusedName(), "PreviousBtn");
  EXPECT_TRUE(apply(UiNav::Right));
  EXPECT_EQ(focusedName(), "SelectBtn");
  EXPECT_TRUE(apply(UiNav::Left));
  EXPECT_EQ(focusedName(), "PreviousBtn");
  EXPECT_TRUE(apply(UiNav::Down));
  EXPECT_EQ(focusedName(), "BackBtn");
  // From back, select is up and to the right, but more to the right than up.
  EXPECT_TRUE(apply(UiNav::Right));
  EXPECT_EQ(focusedName(), "SelectBtn");
}

TEST_F(Focus, OnlyWhatAFingerCouldPressTakesTheFocus) {
  addButton("Below", 0, 0);
  addButton("Dimmed", 300, 0)->object().getComponent<platform::Button>()->interactable = false;
  eng::GameObject* panel = engine.createObject("Panel", canvas);  // fills the canvas, on top of both
  panel->addComponent<platform::Image>();
  FocusPresses* yes = addButton("YesBtn", -150, 0, panel);
  addButton("NoBtn", 150, 0, panel);
  std::vector<std::string> names;
  const platform::UiLayout layout = platform::UiLayout::compute(engine, 1280, 720);  // the boxes point into it
  for (const platform::UiBox* b : UiFocus::reachable(layout)) names.push_back(b->object->name());
  EXPECT_EQ(names, (std::vector<std::string>{"YesBtn", "NoBtn"}));

  apply(UiNav::Next);
  EXPECT_EQ(focusedName(), "YesBtn");
  EXPECT_TRUE(apply(UiNav::Press));
  EXPECT_EQ(yes->presses, 1);
  // The panel closes: the focused button is gone, and the next move starts at what is reachable now.
  panel->setActive(false);
  EXPECT_TRUE(apply(UiNav::Press));  // nothing was focused any more: this only focuses
  EXPECT_EQ(focusedName(), "Below");
  EXPECT_EQ(yes->presses, 1);
}

TEST_F(Focus, BackPressesThePanelsBackOrCloseButton) {
  struct Case {
    const char* backName;
    int presses;
  };
  const Case cases[] = {{"BackBtn", 1}, {"CloseButton", 1}, {"NoBtn", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.backName);
    canvas->setActive(false);
    canvas = engine.createObject("Canvas");
    addButton("OkBtn", -200, 0);
    FocusPresses* back = addButton(c.backName, 200, 0);
    EXPECT_EQ(apply(UiNav::Back), c.presses == 1);
    EXPECT_EQ(back->presses, c.presses);
  }
}

TEST_F(Focus, SlidersStepWithLeftAndRight) {
  eng::GameObject* o = engine.createObject("Volume", canvas);
  auto* slider = o->addComponent<platform::Slider>();
  slider->value = 0.5f;
  addButton("SaveBtn", 0, -200);
  apply(UiNav::Next);
  ASSERT_EQ(focusedName(), "Volume");
  apply(UiNav::Right), apply(UiNav::Right);
  EXPECT_NEAR(slider->value, 0.7f, 1e-5);
  for (int i = 0; i < 10; ++i) apply(UiNav::Left);
  EXPECT_FLOAT_EQ(slider->value, 0.0f);  // clamped at its end
  apply(UiNav::Down);
  EXPECT_EQ(focusedName(), "SaveBtn");
}

TEST_F(Focus, WhileDrivingArrowsFocusNothingAndConfirmStartsTheEngine) {
  FocusPresses* start = addButton("EngineStartBtn", 0, 200);
  FocusPresses* pause = addButton("PauseBtn", 400, 200);
  eng::GameObject* gas = engine.createObject("Gas", canvas);
  gas->setLocalPosition({400, -200, 0});
  gas->addComponent<platform::PedalButton>();
  ASSERT_TRUE(UiFocus::driving(platform::UiLayout::compute(engine, 1280, 720)));
  for (UiNav nav : {UiNav::Up, UiNav::Down, UiNav::Left, UiNav::Right, UiNav::Next}) EXPECT_FALSE(apply(nav));
  EXPECT_FALSE(focus.focused());
  EXPECT_TRUE(apply(UiNav::Press));
  EXPECT_TRUE(apply(UiNav::Pause));
  EXPECT_EQ(start->presses, 1);
  EXPECT_EQ(pause->presses, 1);
  // A pause panel on top hides the pedal: the menu keys work again.
  engine.createObject("PausePanel", canvas)->addComponent<platform::Image>();
  addButton("ResumeBtn", 0, 0, engine.find("PausePanel"));
  EXPECT_FALSE(UiFocus::driving(platform::UiLayout::compute(engine, 1280, 720)));
  apply(UiNav::Down);
  EXPECT_EQ(focusedName(), "ResumeBtn");
}

TEST_F(Focus, KeysOfTheFrameBecomeMoves) {
  FocusPresses* first = addButton("First", -200, 0);
  FocusPresses* second = addButton("Second", 200, 0);
  platform::Input input;
  input.install(engine);
  focus.install(engine, input);
  auto frameWith = [&](std::initializer_list<platform::Key> keys) {
    for (platform::Key k : keys) input.pressKey(k);
    engine.step(1.0 / 60);
  };
  frameWith({platform::Key::Tab});
  EXPECT_EQ(focusedName(), "First");
  frameWith({platform::Key::PadRight});
  EXPECT_EQ(focusedName(), "Second");
  frameWith({platform::Key::PadConfirm});
  frameWith({platform::Key::Enter});
  EXPECT_EQ(second->presses, 2);
  frameWith({platform::Key::Left, platform::Key::Enter});  // moves come before presses
  EXPECT_EQ(first->presses, 1);
}

}  // namespace
