// Backing a trailer: the hitch angle the trailer's route asks for, and the steering that holds it,
// run on a single-track model of a vehicle and its trailer (the trailer's axle follows its
// coupler without sliding sideways).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "autopilot/pursuit.h"
#include "autopilot/trailer_reverse.h"

namespace {

using autopilot::TrailerGeometry;
using autopilot::TrailerPose;

glm::vec2 along(float heading) { return {std::sin(heading), std::cos(heading)}; }

// The vehicle's rear axle, its heading and its trailer's axle.
struct Rig {
  TrailerGeometry g;
  glm::vec2 rear{0.0f};
  float heading = 0.0f;
  glm::vec2 axle{0.0f};
  float steer = 0.0f;  // -1 .. 1, as the wheels have it now

  glm::vec2 hitch() const { return rear - g.hitchBehind * along(heading); }
  float trailerHeading() const {
    const glm::vec2 d = hitch() - axle;
    return std::atan2(d.x, d.y);
  }
  float hitchDeg() const { return glm::degrees(autopilot::wrapAngle(heading - trailerHeading())); }
  TrailerPose pose() const { return {axle, trailerHeading(), heading}; }

  // Stands the trailer `hitchDeg` off the vehicle's heading, its axle `bar` behind the hitch.
  void place(glm::vec2 axleAt, float trailerDeg, float hitchDegrees) {
    const float t = glm::radians(trailerDeg);
    axle = axleAt;
    heading = t + glm::radians(hitchDegrees);
    rear = axle + g.bar * along(t) + g.hitchBehind * along(heading);
  }

  // `metres` (negative: backwards) with the steering wheel turned towards `wanted` at a
  // hand's pace.
  void move(float metres, float wanted) {
    constexpr float kSteerPerMetre = 1.5f;  // share of full lock per metre travelled
    const float step = kSteerPerMetre * std::fabs(metres);
    steer += std::clamp(wanted - steer, -step, step);
    const float angle = steer * glm::radians(g.maxSteerDeg);
    rear += metres * along(heading);
    heading += metres * std::tan(angle) / g.wheelBase;
    const glm::vec2 h = hitch();
    axle = h - g.bar * glm::normalize(h - axle);
  }
};

// The reverse route: straight down -Z from z = 0, a waypoint every 2 m.
autopilot::Route backLine() {
  autopilot::Route r;
  for (int i = 0; i <= 12; ++i) r.push_back({0.0f, 0.0f, -2.0f * static_cast<float>(i)});
  return r;
}

struct BackRun {
  float worstHitchDeg = 0.0f;
};

// Backs the rig 16 m along backLine, steering by `control`.
template <class Control>
BackRun backAlong(Rig& rig, Control control) {
  const autopilot::Route route = backLine();
  size_t progress = autopilot::locateOnRoute(route, {rig.axle.x, 0.0f, rig.axle.y});
  BackRun run;
  for (int i = 0; i < 1600; ++i) {
    const glm::vec3 at(rig.axle.x, 0.0f, rig.axle.y);
    progress = autopilot::advanceProgress(route, progress, at);
    const glm::vec3 target = autopilot::pointAhead(route, progress, at, 4.0f);
    rig.move(-0.01f, control(rig, glm::vec2(target.x, target.z)));
    run.worstHitchDeg = std::max(run.worstHitchDeg, std::fabs(rig.hitchDeg()));
  }
  return run;
}

TEST(TrailerReverse, BacksTheTrailerOntoItsLineFromWhereverItStands) {
  struct Case {
    const char* label;
    float offsetX;     // the trailer's axle off the line
    float trailerDeg;  // its heading, 0 along +Z (the line runs backwards along -Z)
    float hitchDeg;
  };
  const Case cases[] = {
      {"on the line, straight", 0.0f, 0.0f, 0.0f},
      {"on the line, hitch turned", 0.0f, 0.0f, 12.0f},
      {"off to the right", 1.0f, 0.0f, 0.0f},
      {"off to the left, hitch the other way", -1.0f, 0.0f, -10.0f},
      {"turned off the line", 0.3f, 10.0f, 0.0f},
      {"turned and off", -0.6f, -8.0f, 6.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Rig rig;
    rig.place({c.offsetX, 2.0f}, c.trailerDeg, c.hitchDeg);
    const autopilot::ReverseTuning tuning;
    const BackRun run = backAlong(rig, [&](const Rig& r, glm::vec2 target) {
      return autopilot::reverseSteer(r.pose(), target, r.g, tuning);
    });
    EXPECT_LT(rig.axle.y, -12.0f) << "it has backed along the line";
    EXPECT_NEAR(rig.axle.x, 0.0f, 0.15f);
    EXPECT_NEAR(glm::degrees(autopilot::wrapAngle(rig.trailerHeading())), 0.0f, 3.0f) << "lined up";
    EXPECT_NEAR(rig.hitchDeg(), 0.0f, 3.0f) << "straight behind the vehicle";
    EXPECT_LT(run.worstHitchDeg, 40.0f) << "never near a jack-knife";
  }
}

TEST(TrailerReverse, WithTheWheelsStraightTheSameStartJackknives) {
  // The rig itself is unstable backwards: what keeps the trailer in line is the steering.
  Rig rig;
  rig.place({0.0f, 2.0f}, 0.0f, 6.0f);
  const BackRun run = backAlong(rig, [](const Rig&, glm::vec2) { return 0.0f; });
  EXPECT_GT(run.worstHitchDeg, 60.0f);
}

TEST(TrailerReverse, TheWantedHitchAngleSwingsTheTailTowardsTheTargetAndStaysWithinItsLimit) {
  const TrailerGeometry g;
  const autopilot::ReverseTuning t;
  const TrailerPose straight{{0.0f, 0.0f}, 0.0f, 0.0f};  // facing +Z: backing goes to -Z
  EXPECT_NEAR(autopilot::wantedHitchAngle(straight, {0.0f, -4.0f}, g, t), 0.0f, 1e-5f) << "dead behind";
  // To back towards +X the trailer must turn its nose to -X (heading down): the vehicle's
  // heading then lies above the trailer's, a positive hitch angle... and the other way round.
  const float towardsRight = autopilot::wantedHitchAngle(straight, {1.0f, -4.0f}, g, t);
  const float towardsLeft = autopilot::wantedHitchAngle(straight, {-1.0f, -4.0f}, g, t);
  EXPECT_GT(towardsRight, 0.0f);
  EXPECT_NEAR(towardsLeft, -towardsRight, 1e-5f);
  EXPECT_NEAR(autopilot::wantedHitchAngle(straight, {4.0f, -0.5f}, g, t), glm::radians(t.maxHitchDeg), 1e-4f)
      << "a target far to the side asks for the limit, no more";
  // Steering follows: at a straight hitch, backing towards +X steers the vehicle's wheels left.
  EXPECT_LT(autopilot::reverseSteer(straight, {1.0f, -4.0f}, g, t), 0.0f);
  EXPECT_FLOAT_EQ(autopilot::reverseSteer(straight, {0.0f, -4.0f}, g, t), 0.0f);
}

}  // namespace
