// The on-screen steering wheel: turning by dragging around its centre, full lock, the spring
// back to the centre, letting go when hidden, and what it leaves to other drivers.
#include "platform/vehicle/steering_wheel.h"

#include <cmath>
#include <limits>
#include <utility>

#include "controls_test_support.h"
#include "platform/ui/ui_elements.h"

namespace controlstest {
namespace {

using platform::SteeringWheel;
using Point = std::pair<float, float>;  // offset from the centre in radii, x right, y down

// Plays the pointer by hand: grab, drag and release take points around the wheel's centre, and the
// tests read back the wheel's value and the steering in the shared vehicle input. The wheel hangs
// under a Controls object so that hiding the parent can stand for a level hiding its controls.
// While held or springing back the wheel writes its value to the shared steering; at rest it
// leaves that alone, so other drivers can use it. Turning needs no frame, but the spring back
// does, so those tests step the engine after letting go.
class SteeringWheelTest : public ControlsTest {
 protected:
  SteeringWheelTest() {
    controls = engine.createObject("Controls", canvas);
    wheel = engine.createObject("Wheel", controls)->addComponent<SteeringWheel>();
  }
  eng::GameObject* controls = nullptr;
  SteeringWheel* wheel = nullptr;
};

TEST_F(SteeringWheelTest, TurnsByThePointersAngleAroundTheCentreUpToFullLock) {
  constexpr Point top{0, -1}, right{1, 0}, bottom{0, 1}, left{-1, 0};
  struct Case {
    const char* name;
    Point grab;
    std::vector<Point> drags;
    float value;  // with the default 135 degrees to full lock
  };
  // The angle is 2 * atan(0.5), about 53.1 degrees, giving a value near 0.394. The turn must take
  // this short way under the centre and not the other 307 degrees.
  const float bottomStep = 2.0f * std::atan2(1.0f, 2.0f) * 57.29578f;  // (0.5, 1) -> (-0.5, 1), clockwise
  // The stop is applied at every drag, not to the total at the end. In the fifth row the wheel
  // passes 90, is held at 135 for two drags, then goes straight back to 45; a running total would
  // have read 270 and then 180, still at the stop.
  const Case cases[] = {
      {"a quarter turn clockwise steers right", top, {right}, 90.0f / 135.0f},
      {"a quarter turn anticlockwise steers left", top, {left}, -90.0f / 135.0f},
      {"where the grab starts does not matter", left, {top}, 90.0f / 135.0f},
      {"turning past full lock stops there", right, {bottom, left}, 1.0f},
      {"from the stop it comes back at once", right, {bottom, left, top, left}, 45.0f / 135.0f},
      {"past the stop on the left", top, {left, bottom, right}, -1.0f},
      {"crossing the bottom is a small step", {0.5f, 1.0f}, {{-0.5f, 1.0f}}, bottomStep / 135.0f},
      {"points near the centre do not turn it", top, {{0.0f, 0.05f}, right}, 90.0f / 135.0f},
      {"a grab in the centre waits for a real point", {0.0f, 0.0f}, {top, right}, 90.0f / 135.0f},
      {"points that are not numbers are ignored", top,
       {{std::numeric_limits<float>::quiet_NaN(), 0.0f}, {std::numeric_limits<float>::infinity(), 1.0f}, right},
       90.0f / 135.0f},
      {"grabbing alone does not turn it", right, {}, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // One wheel serves all the rows, so hiding it is what drops the previous hold and angle.
    // Without this each row would start from where the last one ended.
    controls->setActive(false);  // back to the centre, let go
    controls->setActive(true);
    platform::VehicleInput::shared().clear();
    ASSERT_TRUE(wheel->grab(c.grab.first, c.grab.second));
    for (const Point& p : c.drags) wheel->drag(p.first, p.second);
    EXPECT_NEAR(wheel->value(), c.value, 1e-4f);
    EXPECT_NEAR(steer(), c.value, 1e-4f) << "the value is the steering while held";
    EXPECT_NEAR(wheel->angle(), c.value * 135.0f, 1e-2f);
  }
}

TEST_F(SteeringWheelTest, LetGoItSpringsBackAndThenLeavesTheSteeringToOthers) {
  step();
  wheel->grab(0, -1);
  wheel->drag(1, 0);
  wheel->drag(0, 1);  // 180 degrees: full lock right
  ASSERT_FLOAT_EQ(wheel->value(), 1.0f);
  wheel->release();
  EXPECT_FALSE(wheel->held());
  EXPECT_FLOAT_EQ(steer(), 1.0f) << "letting go does not snap the steering";
  // The default return speed is 3 a second: a sixth of a second takes it halfway.
  step(10);
  // Ten frames at 3 / 60 = 0.05 each take off 0.5.
  EXPECT_NEAR(wheel->value(), 0.5f, 1e-3f);
  EXPECT_NEAR(steer(), 0.5f, 1e-3f) << "the steering follows the wheel on its way back";
  step(10);
  EXPECT_NEAR(wheel->value(), 0.0f, 1e-4f);
  // Rounding may leave a tiny rest after the twenty frames; two more bring the wheel to exactly 0,
  // the state in which it stops writing the axis.
  step(2);
  EXPECT_FLOAT_EQ(wheel->value(), 0.0f);
  EXPECT_FLOAT_EQ(steer(), 0.0f) << "at rest it hands the axis back at 0";

  platform::VehicleInput::shared().steer = -0.7f;  // someone else steers now (the autopilot)
  // Half a second is ample for a wheel that still wrote its 0 to overwrite the -0.7.
  step(30);
  EXPECT_FLOAT_EQ(steer(), -0.7f) << "a wheel at rest writes nothing";

  // The spring counts wall-clock time: it still returns while the game is paused.
  wheel->grab(0, -1);
  wheel->drag(-1, 0);
  wheel->release();
  engine.setTimeScale(0.0f);
  // From -90 / 135, about -0.667, the way back takes 14 frames at 0.05, so 20 are enough even with
  // the time scale at 0.
  step(20);
  EXPECT_NEAR(wheel->value(), 0.0f, 1e-6f);
  engine.setTimeScale(1.0f);
}

TEST_F(SteeringWheelTest, GrabbingOnTheWayBackCarriesOnFromWhereItIs) {
  step();
  wheel->grab(0, -1);
  wheel->drag(1, 0);
  wheel->drag(0, 1);
  wheel->release();
  step(10);  // halfway back
  // The pointer lands at the right, not where it let go. A grab only sets the angle that later
  // drags are measured from, so the wheel stays at 67.5 degrees.
  ASSERT_TRUE(wheel->grab(1, 0));
  step(10);
  EXPECT_NEAR(wheel->value(), 0.5f, 1e-3f) << "held again: it stops springing back";
  wheel->drag(0, 1);
  // 67.5 + 90 is 157.5 degrees, stopped at 135.
  EXPECT_NEAR(wheel->value(), 1.0f, 1e-3f);
}

TEST_F(SteeringWheelTest, HiddenMidHoldItLetsGoAndStopsSteeringAtOnce) {
  step();
  wheel->grab(0, -1);
  wheel->drag(1, 0);
  ASSERT_GT(steer(), 0.5f);
  // Drops the event of the grab, so the single one counted below can only come from the hiding.
  wheelEvents.clear();
  controls->setActive(false);  // the level hides its controls for an episode
  EXPECT_FALSE(wheel->held());
  EXPECT_FLOAT_EQ(wheel->value(), 0.0f);
  EXPECT_FLOAT_EQ(steer(), 0.0f) << "no frame later: a hidden wheel must not steer";
  ASSERT_EQ(wheelEvents.size(), 1u);
  EXPECT_EQ(wheelEvents[0]["held"], false);
  EXPECT_EQ(wheelEvents[0]["path"], "Canvas/Controls/Wheel");

  wheel->drag(0, 1);
  EXPECT_FLOAT_EQ(steer(), 0.0f) << "moves of the old pointer turn nothing";
  EXPECT_FALSE(wheel->grab(0, -1)) << "a hidden wheel cannot be grabbed";

  controls->setActive(true);
  step();
  EXPECT_TRUE(wheel->grab(0, -1));
  wheel->drag(-1, 0);
  // A left quarter turn from the centre. Had the old right quarter been kept, the two would cancel
  // out to 0.
  EXPECT_NEAR(steer(), -90.0f / 135.0f, 1e-4f) << "shown again it works from the centre";
}

TEST_F(SteeringWheelTest, HidingAWheelAtRestLeavesOtherSteeringAlone) {
  step();
  platform::VehicleInput::shared().steer = 0.4f;
  controls->setActive(false);
  // The wheel was neither held nor turning back, so being hidden must not reset an axis that
  // someone else is writing.
  EXPECT_FLOAT_EQ(steer(), 0.4f);
}

TEST_F(SteeringWheelTest, AnImageThatTakesNoTouchesMakesItUngrabbable) {
  step();
  auto* image = wheel->object().addComponent<platform::Image>();
  // Changed after the wheel is awake, and again below, so the flag has to be read at each grab and
  // not remembered from the start.
  image->raycastTarget = false;
  EXPECT_FALSE(wheel->holdable());
  EXPECT_FALSE(wheel->grab(0, -1));
  EXPECT_FLOAT_EQ(steer(), 0.0f);
  image->raycastTarget = true;
  EXPECT_TRUE(wheel->grab(0, -1));
}

TEST_F(SteeringWheelTest, GrabsAndReleasesAreTraced) {
  step();
  wheel->grab(0, -1);
  wheel->grab(1, 0);  // a second pointer takes over: still one hold
  wheel->drag(0, 1);
  wheel->release();
  // Nothing is held any more, so this release must not add a third event.
  wheel->release();
  ASSERT_EQ(wheelEvents.size(), 2u);
  EXPECT_EQ(wheelEvents[0]["held"], true);
  EXPECT_EQ(wheelEvents[1]["held"], false);
  // Measured from the second pointer at the right, the drag is one quarter turn. Measured from the
  // first at the top it would be 180 degrees and read 1.
  EXPECT_NEAR(wheelEvents[1]["value"].get<float>(), 90.0f / 135.0f, 1e-4f);
}

TEST_F(SteeringWheelTest, UnusableSettingsAreReportedAndReplaced) {
  struct Case {
    float maxAngle, returnSpeed;
    const char* warning;  // nullptr: none
    float turnedValue;    // after a quarter turn clockwise
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // The value is the angle over maxAngle, so a quarter turn gives 1 at 90 and 0.5 at 180. A
  // maxAngle that is zero, negative or not a number gives way to 135, which is why those rows
  // expect 90 / 135.
  const Case cases[] = {
      {90.0f, 3.0f, nullptr, 1.0f},
      {180.0f, 3.0f, nullptr, 0.5f},
      {0.0f, 3.0f, "SteeringWheel.maxAngle", 90.0f / 135.0f},
      {-45.0f, 3.0f, "SteeringWheel.maxAngle", 90.0f / 135.0f},
      {nan, 3.0f, "SteeringWheel.maxAngle", 90.0f / 135.0f},
      {135.0f, 0.0f, "SteeringWheel.returnSpeed", 90.0f / 135.0f},
      {135.0f, -2.0f, "SteeringWheel.returnSpeed", 90.0f / 135.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.maxAngle) + " / " + std::to_string(c.returnSpeed));
    warnings.clear();
    // Created inactive because the settings are checked on waking; an active object would wake
    // before the values below were set.
    eng::GameObject* o = engine.createObject("Wheel", nullptr, false);
    auto* w = o->addComponent<SteeringWheel>();
    w->maxAngle = c.maxAngle;
    w->returnSpeed = c.returnSpeed;
    o->setActive(true);  // wakes with the values set
    if (c.warning) {
      EXPECT_TRUE(anyWarningContains(c.warning));
      EXPECT_TRUE(anyWarningContains("Wheel: ")) << "the message names the object";
    } else {
      EXPECT_TRUE(warnings.empty());
    }
    ASSERT_TRUE(w->grab(0, -1));
    w->drag(1, 0);
    EXPECT_NEAR(w->value(), c.turnedValue, 1e-4f);
    w->release();
    // One second at 3 a second covers three full locks, so a wheel still turned after it has no
    // working return speed.
    step(60);
    EXPECT_FLOAT_EQ(w->value(), 0.0f) << "it always comes back";
    engine.destroy(o);
    step();
  }
}

}  // namespace
}  // namespace controlstest
