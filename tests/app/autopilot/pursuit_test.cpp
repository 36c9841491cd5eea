// The autopilot's geometry: which way it steers, how its progress moves along a route, where it
// aims and how fast it wants to go.
#include <gtest/gtest.h>

#include <cmath>

#include "autopilot/pursuit.h"

namespace {

using autopilot::Route;

constexpr float kWheelBase = 2.7f;
constexpr float kFullLock = 32.0f;

// A straight road up +Z with a waypoint every 10 m, z = 0 .. 100.
Route straightRoute() {
  Route r;
  for (int i = 0; i <= 10; ++i) r.push_back({0.0f, 0.0f, 10.0f * static_cast<float>(i)});
  return r;
}

// Up +Z to z = 40, across +X to x = 30, then back down -Z: the return leg runs 30 m beside
// the first one, so waypoints of the first leg are near a vehicle on the last.
Route hairpinRoute() {
  return {{0, 0, 0},   {0, 0, 10},  {0, 0, 20},  {0, 0, 30},  {0, 0, 40},  {10, 0, 40},
          {20, 0, 40}, {30, 0, 40}, {30, 0, 30}, {30, 0, 20}, {30, 0, 10}, {30, 0, 0}};
}

glm::quat yawDeg(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)); }

TEST(PursuitSteer, TurnsTowardsTheSideTheTargetIsOn) {
  const struct {
    const char* name;
    float yaw;  // vehicle heading, degrees about +Y (0 faces +Z, 90 faces +X)
    glm::vec3 target;
    float sign;  // expected sign of the steer; 0 for straight on
  } cases[] = {
      {"ahead", 0, {0, 0, 10}, 0},
      {"ahead left", 0, {-3, 0, 10}, -1},
      {"ahead right", 0, {3, 0, 10}, 1},
      {"behind left", 0, {-2, 0, -10}, -1},
      {"behind right", 0, {2, 0, -10}, 1},
      // Facing +X, the vehicle's right is -Z.
      {"facing +X, target at -Z", 90, {10, 0, -3}, 1},
      {"facing +X, target at +Z", 90, {10, 0, 3}, -1},
      {"facing -Z, target at +X", 180, {3, 0, -10}, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const float steer = autopilot::pursuitSteer({0, 0, 0}, yawDeg(c.yaw), c.target, kWheelBase, kFullLock);
    if (c.sign == 0)
      EXPECT_NEAR(steer, 0.0f, 1e-5f);
    else
      EXPECT_GT(steer * c.sign, 0.0f) << steer;
  }
}

TEST(PursuitSteer, FollowsTheArcThroughTheTargetAndSaturatesAtFullLock) {
  // Arc curvature 2x/d^2 = 2*2/104; steer angle atan(2.7 * that) = 5.93 degrees of 32.
  EXPECT_NEAR(autopilot::pursuitSteer({0, 0, 0}, yawDeg(0), {2, 0, 10}, kWheelBase, kFullLock), 0.185f, 0.002f);
  // The same geometry seen from a vehicle that is elsewhere and turned gives the same steer.
  const glm::quat turned = yawDeg(90);
  const glm::vec3 at{50, 1, -20};
  const glm::vec3 target = at + turned * glm::vec3(2, 0, 10);
  EXPECT_NEAR(autopilot::pursuitSteer(at, turned, target, kWheelBase, kFullLock), 0.185f, 0.002f);
  // A target just beside the nose asks for more than full lock.
  EXPECT_FLOAT_EQ(autopilot::pursuitSteer({0, 0, 0}, yawDeg(0), {-5, 0, 1}, kWheelBase, kFullLock), -1.0f);
  // The farther off to the side, the harder it steers.
  float previous = 0.0f;
  for (float x : {0.5f, 1.0f, 2.0f, 4.0f}) {
    const float steer = autopilot::pursuitSteer({0, 0, 0}, yawDeg(0), {x, 0, 12}, kWheelBase, kFullLock);
    EXPECT_GT(steer, previous) << x;
    previous = steer;
  }
}

TEST(RouteProgress, NeverGoesBack) {
  const Route straight = straightRoute();
  const Route hairpin = hairpinRoute();
  const struct {
    const char* name;
    const Route* route;
    size_t progress;
    glm::vec3 position;
    size_t expected;
  } cases[] = {
      {"between waypoints it heads for the next", &straight, 3, {0.5f, 0, 25}, 3},
      {"passing a waypoint moves on", &straight, 3, {0, 0, 31}, 4},
      {"reversing far back keeps the progress", &straight, 6, {0, 0, 5}, 6},
      {"standing beside an earlier waypoint keeps it", &straight, 6, {4, 0, 20}, 6},
      {"a corner cut within reach moves on", &straight, 2, {3, 0, 48}, 5},
      {"it stops at the last waypoint", &straight, 10, {0, 0, 130}, 10},
      {"a progress past the end reads as the last", &straight, 99, {0, 0, 50}, 10},
      // On the return leg, the first leg's waypoints are 30 m away while the next one is 5 m:
      // still, a vehicle far off its line must not be pulled back to them.
      {"hairpin: return leg goes on", &hairpin, 9, {30, 0, 18}, 10},
      {"hairpin: near the first leg, progress holds", &hairpin, 9, {2, 0, 35}, 9},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(autopilot::advanceProgress(*c.route, c.progress, c.position), c.expected);
  }
}

TEST(RouteProgress, DrivingAlongAndBackNeverLowersIt) {
  const Route route = hairpinRoute();
  // Drive the whole route, then reverse over half of it: progress rises and then holds.
  std::vector<glm::vec3> trip;
  for (size_t i = 0; i + 1 < route.size(); ++i)
    for (int k = 0; k < 10; ++k) trip.push_back(glm::mix(route[i], route[i + 1], k / 10.0f) + glm::vec3(0.7f, 0, 0));
  for (size_t i = trip.size(); i-- > trip.size() / 2;) trip.push_back(trip[i]);
  size_t progress = autopilot::locateOnRoute(route, trip.front());
  size_t highest = progress;
  for (const glm::vec3& p : trip) {
    progress = autopilot::advanceProgress(route, progress, p);
    ASSERT_GE(progress, highest) << "at " << p.x << ", " << p.z;
    highest = progress;
  }
  EXPECT_EQ(highest, route.size() - 1);
}

TEST(RouteProgress, APlacedVehicleIsLocatedOnTheWholeRoute) {
  const Route hairpin = hairpinRoute();
  const struct {
    glm::vec3 position;
    size_t expected;
  } cases[] = {
      {{0, 0, 0}, 1},      // on the first waypoint: heading for the second
      {{0, 0, -5}, 1},     // before the start
      {{1, 0, 23}, 3},     // beside the first leg
      {{29, 0, 23}, 9},    // beside the return leg, the way it runs (-Z)
      {{15, 0, 41}, 6},    // on the crossing
      {{30, 0, -8}, 11},   // past the end
  };
  for (const auto& c : cases) EXPECT_EQ(autopilot::locateOnRoute(hairpin, c.position), c.expected) << c.position.z;
  EXPECT_EQ(autopilot::locateOnRoute(Route{{0, 0, 0}}, {1, 0, 1}), 0u);
  EXPECT_EQ(autopilot::advanceProgress(Route{}, 3, {0, 0, 0}), 0u);
}

TEST(LookAhead, WalksTheRouteFromTheVehiclesFoot) {
  const Route hairpin = hairpinRoute();
  const struct {
    const char* name;
    size_t progress;
    glm::vec3 position;
    float distance;
    glm::vec3 expected;
  } cases[] = {
      {"along the first leg", 2, {1, 0, 12}, 10, {0, 0, 22}},
      {"round the first corner", 4, {0, 0, 35}, 10, {5, 0, 40}},
      {"onto the return leg", 7, {25, 0, 40}, 15, {30, 0, 30}},
      {"beyond the end, straight on", 11, {30, 0, 5}, 10, {30, 0, -5}},
      {"overshot the end", 11, {30, 0, -3}, 4, {30, 0, -7}},
      {"zero distance is the foot", 2, {3, 0, 15}, 0, {0, 0, 15}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const glm::vec3 at = autopilot::pointAhead(hairpin, c.progress, c.position, c.distance);
    EXPECT_NEAR(at.x, c.expected.x, 1e-4f);
    EXPECT_NEAR(at.z, c.expected.z, 1e-4f);
  }
  // Heights follow the road between its waypoints.
  const Route hill{{0, 0, 0}, {0, 4, 20}, {0, 0, 40}};
  EXPECT_NEAR(autopilot::pointAhead(hill, 1, {0, 0, 0}, 10).y, 2.0f, 1e-4f);
}

TEST(BendSpeed, SlowsForBendsWithinTheWindowOnly) {
  const Route straight = straightRoute();
  const Route hairpin = hairpinRoute();
  EXPECT_NEAR(autopilot::bendAhead(straight, 1, {0, 0, 0}, 30), 0.0f, 1e-4f);
  EXPECT_NEAR(autopilot::bendAhead(hairpin, 3, {0, 0, 25}, 30), 90.0f, 1e-3f) << "the first corner, 15 m on";
  EXPECT_NEAR(autopilot::bendAhead(hairpin, 1, {0, 0, 5}, 30), 0.0f, 1e-3f) << "35 m to the corner";
  EXPECT_NEAR(autopilot::bendAhead(hairpin, 4, {0, 0, 35}, 40), 180.0f, 1e-3f) << "both corners";

  const autopilot::SpeedPlan plan{60.0f, 20.0f, 60.0f};
  EXPECT_FLOAT_EQ(autopilot::speedTarget(plan, 0.0f), 60.0f);
  EXPECT_FLOAT_EQ(autopilot::speedTarget(plan, 30.0f), 40.0f);
  EXPECT_FLOAT_EQ(autopilot::speedTarget(plan, 90.0f), 20.0f);
}

}  // namespace
