// The parking challenge's ground geometry: boxes touching, wheels in the bay, the bay seen from
// the driver's seat and the hint the HUD gives for it.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "level/parking_geometry.h"

namespace {

using parking::Footprint;

// Turns about +Y, with positive degrees swinging +Z towards +X: yaw(90) faces +X. Every heading
// and expected left or right in these tests rests on that sign.
glm::quat yaw(float deg) { return glm::angleAxis(glm::radians(deg), glm::vec3(0.0f, 1.0f, 0.0f)); }

// The common jeep: 1.9 x 4 m, its body box centred on the object.
Footprint jeep(glm::vec2 at, float yawDeg) {
  // The second component of the ground point goes into world z, not y, so {1.7, 0} lies 1.7 m
  // along x.
  return parking::footprintOf({at.x, 0.0f, at.y}, yaw(yawDeg), glm::vec3(0.0f), {1.9f, 1.0f, 4.0f});
}

// The wall's near face is at x = 3 - 0.2 = 2.8 and it spans z from -3 to 3. A jeep facing +Z
// reaches 0.95 m to its side, so at x = 1.9 it ends at 2.85 and touches. Turned 45 degrees its
// corner reaches (0.95 + 2) * 0.707 = 2.09 m, so from 0.6 it stops at 2.69 and from 1.2 it gets to
// 3.29.
TEST(ParkingGeometry, BoxesTouchOnlyWhereTheirTurnedOutlinesMeet) {
  const Footprint wall = parking::footprintOf({3.0f, 0.5f, 0.0f}, yaw(0.0f), glm::vec3(0.0f), {0.4f, 1.0f, 6.0f});
  struct Case {
    const char* label;
    glm::vec2 at;
    float yawDeg;
    bool touches;
  };
  const Case cases[] = {
      {"side by side, a hand's width apart", {1.7f, 0.0f}, 0.0f, false},  // 1.7 + 0.95 < 2.8
      {"side against the wall", {1.9f, 0.0f}, 0.0f, true},
      {"beyond the wall's end", {2.9f, 5.2f}, 0.0f, false},
      {"turned across, its nose in the wall", {1.0f, 0.0f}, 90.0f, true},  // reaches x = 3
      {"turned 45 degrees, a corner short of it", {0.6f, 0.0f}, 45.0f, false},
      {"turned 45 degrees, a corner in it", {1.2f, 0.0f}, 45.0f, true},
  };
  // Each pair is asked in both orders, because a check that looked along only one box's axes could
  // pass one way and fail the other.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(parking::overlaps(jeep(c.at, c.yawDeg), wall), c.touches);
    EXPECT_EQ(parking::overlaps(wall, jeep(c.at, c.yawDeg)), c.touches) << "either way round";
  }
  // Growing the body reaches a wall it would otherwise just miss.
  const Footprint grown =
      parking::footprintOf({1.75f, 0.0f, 0.0f}, yaw(0.0f), glm::vec3(0.0f), {1.9f, 1.0f, 4.0f}, 0.12f);
  // The plain jeep ends at 1.75 + 0.95 = 2.70, short of 2.8. The grown one ends at 2.82, which
  // holds only if the 0.12 is added on each side; shared between both sides it would stop at 2.76.
  EXPECT_FALSE(parking::overlaps(jeep({1.75f, 0.0f}, 0.0f), wall));
  EXPECT_TRUE(parking::overlaps(grown, wall));
}

// All distances here are measured after turning the point into the box's frame. A test along world
// axes would swap the jeep's length and width at 90 degrees.
TEST(ParkingGeometry, ConesAndWheelsAreJudgedInTheBoxesOwnFrame) {
  const Footprint body = jeep({0.0f, 0.0f}, 90.0f);  // facing +X: 4 m along x, 1.9 m along z
  // The nose is at x = 2, so a circle centred at 2.2 is 0.2 away, within its 0.25 radius.
  EXPECT_TRUE(parking::touchesCircle(body, {2.2f, 0.0f}, 0.25f));
  EXPECT_FALSE(parking::touchesCircle(body, {0.0f, 1.3f}, 0.25f));
  EXPECT_TRUE(parking::touchesCircle(body, {0.0f, 1.15f}, 0.25f));
  // Overlapping the box on each axis separately is not enough. The circle is 0.2 past the edge on
  // both axes, so its centre is 0.28 from the corner, more than the radius.
  EXPECT_FALSE(parking::touchesCircle(body, {2.2f, 1.15f}, 0.25f)) << "past the corner";

  const Footprint bay = parking::footprintOf({10.0f, 0.0f, 20.0f}, yaw(30.0f), glm::vec3(0.0f), {3.4f, 0.0f, 6.2f});
  const glm::quat turn = yaw(30.0f);
  // Builds a world point from metres across and along the bay, so the expectations can be given in
  // the bay's own frame: half its width is 1.7 and half its length 3.1.
  auto at = [&](float across, float along) {
    const glm::vec3 p = glm::vec3(10.0f, 0.0f, 20.0f) + turn * glm::vec3(across, 0.0f, along);
    return parking::ground(p);
  };
  EXPECT_TRUE(parking::contains(bay, at(1.6f, 3.0f)));
  EXPECT_FALSE(parking::contains(bay, at(1.8f, 0.0f)));
  EXPECT_FALSE(parking::contains(bay, at(0.0f, 3.2f)));
  // toLocal undoes the helper's turn and shift: x comes back as the distance across and y as the
  // distance along.
  EXPECT_NEAR(parking::toLocal(bay, at(-1.0f, 2.0f)).x, -1.0f, 1e-4f);
  EXPECT_NEAR(parking::toLocal(bay, at(-1.0f, 2.0f)).y, 2.0f, 1e-4f);
}

// The table also fixes the order of the hints: jack-knife, wheels inside, far distance, heading,
// sideways offset, then distance along. At 6 m a turned vehicle is told to line up, while at 14 m
// only the distance is given, in whole metres.
TEST(ParkingGeometry, TheHintGivesOneInstructionAtATime) {
  const Footprint bay = parking::footprintOf({0.0f, 0.0f, 0.0f}, yaw(0.0f), glm::vec3(0.0f), {3.4f, 0.0f, 6.2f});
  struct Case {
    const char* label;
    glm::vec2 vehicle;
    float headingDeg;  // about +Y: 0 faces +Z, 90 faces +X
    // Designated initialisers must follow the order in which HintState declares its members, so
    // new flags in the rows have to keep that order.
    parking::HintState state;
    const char* hint;
  };
  const Case cases[] = {
      {"far ahead", {0.0f, -25.0f}, 0.0f, {}, "Bay 25 m ahead"},
      {"far behind", {0.0f, 14.0f}, 0.0f, {}, "Bay 14 m behind"},
      {"near, turned right of the bay", {0.0f, -6.0f}, 20.0f, {}, "Line up: turn 20\xC2\xB0 left"},
      {"near, turned left of the bay", {0.0f, -6.0f}, -15.0f, {}, "Line up: turn 15\xC2\xB0 right"},
      {"reversing in counts as lined up", {0.0f, 6.0f}, 180.0f, {}, "Forward 6.0 m"},
      {"lined up, off to the left", {-0.8f, -5.0f}, 0.0f, {}, "Bay centre 0.8 m to the right"},
      {"lined up, off to the right", {0.6f, -5.0f}, 0.0f, {}, "Bay centre 0.6 m to the left"},
      {"lined up, short of the centre", {0.1f, -2.4f}, 0.0f, {}, "Forward 2.4 m"},
      {"lined up, past the centre", {0.0f, 1.2f}, 0.0f, {}, "Back 1.2 m"},
      {"on the centre", {0.1f, 0.2f}, 2.0f, {}, "Stop here"},
      {"all wheels in, rolling", {0.0f, 0.0f}, 0.0f, {.allWheelsInside = true, .still = false}, "All wheels in: stop"},
      {"all wheels in, still", {0.0f, 0.0f}, 0.0f, {.allWheelsInside = true, .still = true}, "Parked: hold still"},
      // With a trailer the view is the trailer's and the words name it.
      {"trailer, bay far behind it", {0.0f, 16.0f}, 0.0f, {.trailer = true}, "Bay 16 m behind the trailer"},
      {"trailer, bay far ahead of it", {0.0f, -30.0f}, 0.0f, {.trailer = true}, "Bay 30 m ahead of the trailer"},
      {"trailer turned off the bay's line", {0.0f, 6.0f}, 12.0f, {.trailer = true},
       "Line up the trailer: turn it 12\xC2\xB0 left"},
      {"trailer beside the bay's line", {0.7f, 5.0f}, 180.0f, {.trailer = true},
       "Bay centre 0.7 m to the right of the trailer"},
      {"trailer short of the centre", {0.0f, 4.0f}, 0.0f, {.trailer = true}, "Back the trailer 4.0 m"},
      {"trailer past the centre", {0.0f, -1.5f}, 0.0f, {.trailer = true}, "Trailer forward 1.5 m"},
      {"trailer near a jack-knife, first of all", {0.0f, 4.0f}, 0.0f, {.trailer = true, .nearJackknife = true},
       "Too sharp: straighten the trailer"},
      {"trailer in, rolling", {0.0f, 0.0f}, 0.0f, {.allWheelsInside = true, .still = false, .trailer = true},
       "Trailer in: stop"},
      {"trailer in, still", {0.0f, 0.0f}, 0.0f, {.allWheelsInside = true, .still = true, .trailer = true},
       "Parked: hold still"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // A yaw leaves y at 0, so the x and z parts are already a unit heading on the ground: 20
    // degrees gives about (0.34, 0.94).
    const glm::vec3 fwd = yaw(c.headingDeg) * glm::vec3(0.0f, 0.0f, 1.0f);
    EXPECT_EQ(parking::bayHint(parking::viewOfBay(bay, c.vehicle, {fwd.x, fwd.z}), c.state), c.hint);
  }
}

TEST(ParkingGeometry, TheClockShowsWholeSecondsAndTheFinalTimeTenths) {
  EXPECT_EQ(parking::clockText(0.0, 60.0), "0 s of 60 s");
  EXPECT_EQ(parking::clockText(12.97, 60.0), "12 s of 60 s") << "a whole second only once it has passed";
  EXPECT_EQ(parking::clockText(-1.0, 70.0), "0 s of 70 s");
  // The final time is rounded to the nearest tenth, while the running clock cuts off. Cutting
  // 23.46 would give 23.4.
  EXPECT_EQ(parking::timeText(23.46), "23.5 s");
}

}  // namespace
