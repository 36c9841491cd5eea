// Pointers on the steering wheel: the layout finds it, the pointer that went down turns it
// around the centre of its rectangle, a second pointer takes it over, and cancelling lets go.
#include <gtest/gtest.h>

#include "controls_test_support.h"
#include "platform/ui/ui_elements.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/ui_pointer.h"
#include "platform/ui/ui_rect.h"
#include "platform/vehicle/steering_wheel.h"

namespace controlstest {
namespace {

using platform::SteeringWheel;
using platform::UiLayout;

// Without a UiRect the wheel is 220 x 220 at the canvas centre: centre (640, 360), radius 110
// in a 1280 x 720 window.
class WheelPointerTest : public ControlsTest {
 protected:
  WheelPointerTest() {
    wheel = engine.createObject("Wheel", canvas)->addComponent<SteeringWheel>();
    step();
  }
  UiLayout layout() const { return UiLayout::compute(engine, 1280, 720); }
  SteeringWheel* wheel = nullptr;
  platform::UiPointer pointer;
};

TEST_F(WheelPointerTest, TheLayoutGivesTheWheelItsSizeAndItsTouches) {
  const UiLayout l = layout();
  const platform::UiBox* box = l.find(wheel->object().handle());
  ASSERT_NE(box, nullptr);
  EXPECT_FLOAT_EQ(box->rect.width, 220.0f);
  EXPECT_FLOAT_EQ(box->rect.height, 220.0f);
  EXPECT_TRUE(box->takesTouches);
  // A touch on an icon inside the wheel is a touch on the wheel.
  engine.createObject("Hub", &wheel->object())->addComponent<platform::Image>();
  const UiLayout withHub = layout();
  const platform::UiBox* touched = withHub.touchTarget(640, 360);
  ASSERT_NE(touched, nullptr);
  EXPECT_EQ(touched->object->name(), "Hub");
  ASSERT_NE(withHub.handlerFor(touched), nullptr);
  EXPECT_EQ(withHub.handlerFor(touched)->object, &wheel->object());
}

TEST_F(WheelPointerTest, ThePointerThatWentDownTurnsItUntilItComesUp) {
  const UiLayout l = layout();
  EXPECT_TRUE(pointer.down(1, 640, 260, l));  // top of the rim
  EXPECT_TRUE(wheel->held());
  pointer.move(1, 740, 360, l);  // round to the right: a quarter turn
  EXPECT_NEAR(steer(), 90.0f / 135.0f, 1e-4f);
  pointer.move(1, 1200, 360, l);  // far outside, same direction: still the angle that counts
  EXPECT_NEAR(steer(), 90.0f / 135.0f, 1e-4f);
  pointer.move(7, 640, 460, l);  // another pointer that holds nothing
  EXPECT_NEAR(steer(), 90.0f / 135.0f, 1e-4f);
  pointer.up(1, 1200, 360, l);
  EXPECT_FALSE(wheel->held()) << "let go wherever it comes up";
  EXPECT_FALSE(pointer.capturing(1));
  pointer.move(1, 640, 460, l);
  EXPECT_NEAR(wheel->value(), 90.0f / 135.0f, 1e-4f) << "released: moving turns nothing";
}

TEST_F(WheelPointerTest, ASecondPointerTakesTheWheelOver) {
  const UiLayout l = layout();
  pointer.down(1, 640, 260, l);
  pointer.down(2, 740, 360, l);  // a second finger on the right of the rim
  pointer.move(1, 540, 360, l);
  EXPECT_FLOAT_EQ(steer(), 0.0f) << "the first finger no longer steers";
  pointer.move(2, 640, 460, l);  // the second turns it a quarter clockwise
  EXPECT_NEAR(steer(), 90.0f / 135.0f, 1e-4f);
  pointer.up(1, 540, 360, l);
  EXPECT_TRUE(wheel->held()) << "the first finger's release is not the second's";
  pointer.up(2, 640, 460, l);
  EXPECT_FALSE(wheel->held());
}

TEST_F(WheelPointerTest, CancellingEveryPointerLetsGoOfTheWheel) {
  const UiLayout l = layout();
  pointer.down(1, 640, 260, l);
  pointer.move(1, 540, 360, l);
  ASSERT_LT(steer(), -0.5f);
  pointer.cancelAll();  // the window lost focus
  EXPECT_FALSE(wheel->held());
  step(30);
  EXPECT_FLOAT_EQ(steer(), 0.0f) << "it springs back as after any release";
}

TEST_F(WheelPointerTest, ANonSquareRectangleTurnsAroundItsCentre) {
  auto* r = wheel->object().addComponent<platform::UiRect>();
  r->width = 400, r->height = 200;  // centre (640, 360); the circle inside has radius 100
  const UiLayout l = layout();
  pointer.down(1, 640 + 150, 360, l);  // right of centre, outside the circle but inside the box
  pointer.move(1, 640, 360 + 90, l);   // below the centre
  EXPECT_NEAR(steer(), 90.0f / 135.0f, 1e-4f);
  pointer.move(1, 640 + 5, 360 + 5, l);  // near the centre: ignored
  pointer.move(1, 640 - 90, 360, l);
  EXPECT_NEAR(steer(), 1.0f, 1e-4f) << "180 degrees in all, held at full lock";
}

}  // namespace
}  // namespace controlstest
