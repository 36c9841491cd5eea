// The level's steering controls on screen: GamePlay's change-controls button decides, through
// the control scheme, whether the steering buttons or the wheel are shown, and the level's
// episodes that hide the controls take the wheel out of the player's hands.
#include <gtest/gtest.h>

#include "level_world.h"
#include "platform/vehicle/control_scheme_view.h"
#include "platform/vehicle/pedal_button.h"
#include "platform/vehicle/steering_wheel.h"
#include "platform/vehicle/vehicle_input.h"
#include "vehicle_parts.h"

namespace leveltest {
namespace {

// The level world with the steering part of the controls: Canvas/Controls carries the view
// over Steering (the left and right buttons) and Wheel, as the real scene has them.
struct SteeringWorld {
  LevelWorld w;
  eng::GameObject* steering = nullptr;
  eng::GameObject* wheelObject = nullptr;
  platform::SteeringWheel* wheel = nullptr;

  SteeringWorld() {
    w.e.beginBuild();
    eng::GameObject* controls = w.obj("Canvas/Controls");
    steering = w.e.createObject("Steering", controls);
    w.e.createObject("LeftBtn", steering)->addComponent<platform::PedalButton>()->axis = "left";
    w.e.createObject("RightBtn", steering)->addComponent<platform::PedalButton>()->axis = "right";
    wheelObject = w.e.createObject("Wheel", controls, false);
    wheel = wheelObject->addComponent<platform::SteeringWheel>();
    auto* view = controls->addComponent<platform::ControlSchemeView>();
    view->touchControls = steering;
    view->wheelControls = wheelObject;
    w.e.endBuild();
    platform::VehicleInput::shared().clear();
  }
  ~SteeringWorld() {
    setControlSchemeForTest(ControlSchemeForTest::TouchScreen);
    platform::VehicleInput::shared().clear();
  }
  // Past the intro, engine started: the controls are on screen.
  void drive() {
    w.step();
    w.stepFor(60.0);
    w.gp->EngineStart();
    w.step();
  }
  std::string shown() const {
    const bool t = steering->activeInHierarchy(), wh = wheelObject->activeInHierarchy();
    return t && wh ? "both" : t ? "touch" : wh ? "wheel" : "none";
  }
  float steer() const { return platform::VehicleInput::shared().steer; }
};

// Every press changes what is shown, the first one included.
TEST(LevelSteeringControls, ChangeControlsSwitchesAwayFromTheSchemeInForceThenAlternates) {
  for (ControlSchemeForTest before : {ControlSchemeForTest::SteeringWheel, ControlSchemeForTest::TouchScreen}) {
    SCOPED_TRACE(before == ControlSchemeForTest::SteeringWheel ? "wheel left over" : "touch left over");
    setControlSchemeForTest(before);  // from an earlier level: the level start keeps it
    SteeringWorld s;
    s.drive();
    EXPECT_EQ(s.shown(), before == ControlSchemeForTest::SteeringWheel ? "wheel" : "touch");
    std::vector<std::string> seen;
    for (int press = 0; press < 4; ++press) {
      s.w.gp->Controlchnge();
      s.w.step();
      seen.push_back(s.shown());
    }
    const bool wheelFirst = before == ControlSchemeForTest::SteeringWheel;
    EXPECT_EQ(seen, wheelFirst ? (std::vector<std::string>{"touch", "wheel", "touch", "wheel"})
                               : (std::vector<std::string>{"wheel", "touch", "wheel", "touch"}));
  }
}

TEST(LevelSteeringControls, AnUnknownStoredControlTypeLeavesTheShownControlsAlone) {
  SteeringWorld s;
  s.drive();
  s.w.gp->Controlchnge();  // the wheel
  s.w.step();
  ASSERT_EQ(s.shown(), "wheel");
  s.w.store.SetInt("control type", 7);
  s.w.gp->Controlchnge();
  s.w.step();
  EXPECT_EQ(s.shown(), "wheel");
}

TEST(LevelSteeringControls, AnEpisodeThatHidesTheControlsTakesTheWheelAway) {
  SteeringWorld s;
  s.drive();
  s.w.gp->Controlchnge();  // the wheel
  s.w.step();
  ASSERT_TRUE(s.wheel->grab(0, -1));
  s.wheel->drag(1, 0);
  ASSERT_GT(s.steer(), 0.5f);

  // The towing episode hides the controls at once and brings them back 23.15 s later.
  eng::GameObject* zone = s.w.zone("Z", "DummyJeep", "100");
  s.w.enter(zone);
  s.w.step();
  EXPECT_FALSE(s.w.active("Canvas/Controls"));
  EXPECT_FALSE(s.wheel->held());
  EXPECT_FLOAT_EQ(s.steer(), 0.0f) << "the vehicle is not steered by a hidden wheel";
  s.wheel->drag(0, 1);  // the finger still moves on the glass
  EXPECT_FLOAT_EQ(s.steer(), 0.0f);
  s.w.stepFor(24.0);
  ASSERT_TRUE(s.w.active("Canvas/Controls"));
  EXPECT_EQ(s.shown(), "wheel") << "the scheme still holds after the episode";
  EXPECT_FLOAT_EQ(s.wheel->value(), 0.0f) << "back at the centre";
}

TEST(LevelSteeringControls, TheAutopilotsSteeringIsNotOverwrittenByAWheelAtRest) {
  SteeringWorld s;
  s.drive();
  s.w.gp->Controlchnge();  // the wheel
  s.w.step();
  ASSERT_EQ(s.shown(), "wheel");
  platform::VehicleInput::shared().steer = 0.35f;
  platform::VehicleInput::shared().gas = 1.0f;
  s.w.stepFor(1.0);
  EXPECT_FLOAT_EQ(s.steer(), 0.35f);
  EXPECT_TRUE(s.w.active("Canvas/Controls/GasAndBrake")) << "the pedals stay in both schemes";
}

}  // namespace
}  // namespace leveltest
