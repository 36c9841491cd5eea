// The control scheme view: exactly one set of steering controls shown, following
// ControlScheme from the start, after every change and whenever the view is shown again.
#include "platform/vehicle/control_scheme_view.h"

#include "controls_test_support.h"
#include "platform/vehicle/pedal_button.h"
#include "platform/vehicle/steering_wheel.h"

namespace controlstest {
namespace {

using platform::ControlScheme;
using platform::ControlSchemeView;

class ControlSchemeViewTest : public ControlsTest {
 protected:
  // Canvas/Controls (with the view) over Steering/LeftBtn and Wheel, built as the loader
  // builds a scene: everything set, then woken together.
  void build(bool controlsActive = true, bool setTouch = true, bool setWheel = true) {
    engine.beginBuild();
    controls = engine.createObject("Controls", canvas, controlsActive);
    touch = engine.createObject("Steering", controls);
    left = engine.createObject("LeftBtn", touch)->addComponent<platform::PedalButton>();
    left->axis = "left";
    wheelObject = engine.createObject("Wheel", controls, false);
    wheel = wheelObject->addComponent<platform::SteeringWheel>();
    view = controls->addComponent<ControlSchemeView>();
    if (setTouch) view->touchControls = touch;
    if (setWheel) view->wheelControls = wheelObject;
    engine.endBuild();
  }
  // "touch", "wheel", "both" or "none": which of the two is shown.
  std::string shown() const {
    const bool t = touch->activeSelf(), w = wheelObject->activeSelf();
    return t && w ? "both" : t ? "touch" : w ? "wheel" : "none";
  }

  eng::GameObject* controls = nullptr;
  eng::GameObject* touch = nullptr;
  eng::GameObject* wheelObject = nullptr;
  platform::PedalButton* left = nullptr;
  platform::SteeringWheel* wheel = nullptr;
  ControlSchemeView* view = nullptr;
};

TEST_F(ControlSchemeViewTest, ShowsTheControlsOfEachSchemeAsItIsSet) {
  ControlScheme::set(ControlScheme::SteeringWheel);  // in force before the scene starts
  build();
  step();
  EXPECT_EQ(shown(), "wheel") << "applied at the start";
  struct Case {
    ControlScheme::Scheme set;
    const char* shown;
  };
  const Case cases[] = {{ControlScheme::TouchScreen, "touch"},
                        {ControlScheme::TouchScreen, "touch"},
                        {ControlScheme::SteeringWheel, "wheel"},
                        {static_cast<ControlScheme::Scheme>(1), "wheel"},  // refused by the package
                        {ControlScheme::TouchScreen, "touch"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.set));
    ControlScheme::set(c.set);
    step();
    EXPECT_EQ(shown(), c.shown);
  }
}

TEST_F(ControlSchemeViewTest, ASchemeSetWhileTheControlsAreHiddenIsShownWithThem) {
  build(/*controlsActive=*/false);
  step();
  ControlScheme::set(ControlScheme::SteeringWheel);
  step();
  controls->setActive(true);
  EXPECT_EQ(shown(), "wheel") << "on being shown, before any frame";
  controls->setActive(false);
  ControlScheme::set(ControlScheme::TouchScreen);
  step();
  controls->setActive(true);
  EXPECT_EQ(shown(), "touch");
}

TEST_F(ControlSchemeViewTest, ASetThatKeepsTheSchemePutsBackControlsShownByHand) {
  build();
  step();
  wheelObject->setActive(true);  // a scene step showing both by mistake
  ControlScheme::set(ControlScheme::TouchScreen);
  step();
  EXPECT_EQ(shown(), "touch");
}

TEST_F(ControlSchemeViewTest, SwitchingSchemesLetsGoOfTheHiddenControls) {
  build();
  step();
  ASSERT_TRUE(left->setHeld(true));
  ASSERT_FLOAT_EQ(steer(), -1.0f);
  ControlScheme::set(ControlScheme::SteeringWheel);
  step();
  EXPECT_FALSE(left->held());
  EXPECT_FLOAT_EQ(steer(), 0.0f) << "the hidden left button no longer steers";

  ASSERT_TRUE(wheel->grab(0, -1));
  wheel->drag(1, 0);
  ASSERT_GT(steer(), 0.5f);
  ControlScheme::set(ControlScheme::TouchScreen);
  step();
  EXPECT_FALSE(wheel->held());
  EXPECT_FLOAT_EQ(steer(), 0.0f) << "nor does the hidden wheel";
}

TEST_F(ControlSchemeViewTest, MissingObjectsAreReportedAndTheOtherIsStillKeptInStep) {
  build(true, /*setTouch=*/true, /*setWheel=*/false);
  EXPECT_TRUE(anyWarningContains("Canvas/Controls: ControlSchemeView.wheelControls names no object"));
  step();
  EXPECT_EQ(shown(), "touch");
  ControlScheme::set(ControlScheme::SteeringWheel);
  step();
  EXPECT_EQ(shown(), "none") << "the touch controls go; there is no wheel to show";
}

}  // namespace
}  // namespace controlstest
