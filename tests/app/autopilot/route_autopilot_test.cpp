// The autopilot in a small level with real physics: what it needs before it drives, how it
// follows the road with the pedals, when it lets go, and how it gets out when stuck.
#include <algorithm>
#include <cmath>

#include "drive_world.h"
#include "platform/vehicle/vehicle_input.h"

namespace autopilot_test {
namespace {

// Sideways distance from the route's polyline, on the ground plane.
float offRoute(const std::vector<glm::vec3>& route, const glm::vec3& p) {
  // With fewer than two points the loop never runs and the result stays infinite, which fails a
  // check for an upper limit.
  float best = INFINITY;
  for (size_t i = 0; i + 1 < route.size(); ++i) {
    // Height is left out, so the vehicle riding above the waypoints does not count as being off
    // the road.
    const glm::vec2 a{route[i].x, route[i].z}, b{route[i + 1].x, route[i + 1].z}, q{p.x, p.z};
    // Where the nearest point lies along the segment, held to its ends. From (0, 0) to (0, 12), a
    // vehicle at (3, 6) gives t = 0.5 and 3 m; at (3, 16) t stops at 1 and the distance is 5 m.
    // Neighbouring points must differ, or this divides by zero.
    const float t = std::clamp(glm::dot(q - a, b - a) / glm::dot(b - a, b - a), 0.0f, 1.0f);
    best = std::min(best, glm::length(q - (a + (b - a) * t)));
  }
  return best;
}

TEST_F(AutopilotTest, RefusesToEngageNamingWhatIsMissing) {
  WorldSpec good;
  good.route = straightRoute(60);
  const struct {
    const char* name;
    std::function<void(WorldSpec&)> change;
    const char* why;
  } cases[] = {
      {"no controller", [](WorldSpec& s) { s.controller = false; }, "no DriveLevel in this scene"},
      {"no active level", [](WorldSpec& s) { s.levelActive = false; }, "no level of DriveLevel.Levels is active"},
      {"one waypoint", [](WorldSpec& s) { s.route.resize(1); }, "Level1/Route: the route has fewer than two waypoints"},
      {"no vehicle", [](WorldSpec& s) { s.vehicleActive = false; }, "no active player vehicle"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case spoils a fresh copy, so exactly one thing is missing and the message can only be
    // about that.
    WorldSpec spec = good;
    c.change(spec);
    load(spec);
    std::string why;
    EXPECT_FALSE(pilot.engage(engine, why));
    EXPECT_NE(why.find(c.why), std::string::npos) << why;
    EXPECT_FALSE(pilot.engaged());
  }
  // The unspoiled level comes last and uses the same pilot: a refusal must not keep it from
  // engaging later.
  load(good);
  std::string why;
  EXPECT_TRUE(pilot.engage(engine, why)) << why;
  EXPECT_TRUE(pilot.engaged());
}

TEST_F(AutopilotTest, DrivesTheRouteOnThePedalsAndStaysOnTheRoad) {
  WorldSpec spec;
  spec.route = sRoute(240, 12);
  load(spec);
  std::string why;
  ASSERT_TRUE(pilot.engage(engine, why)) << why;

  float worst = 0.0f, topSpeed = 0.0f, minSteer = 0.0f, maxSteer = 0.0f;
  // The condition doubles as the probe: it is called on every frame, so the extremes cover the
  // whole drive and not just its end.
  const bool arrived = secondsUntil(60, [&] {
    worst = std::max(worst, offRoute(spec.route, world.vehicle->position()));
    topSpeed = std::max(topSpeed, world.car->speedKmh());
    minSteer = std::min(minSteer, platform::VehicleInput::shared().steer);
    maxSteer = std::max(maxSteer, platform::VehicleInput::shared().steer);
    // Progress is the waypoint being headed for, so it reaches the last index, 20 of 21 points,
    // while there is still road to go. The check on z asks for most of that final stretch up to
    // 240 as well.
    return pilot.status().progress + 1 == spec.route.size() && world.vehicle->position().z > 230.0f;
  });
  EXPECT_TRUE(arrived) << "progress " << pilot.status().progress << " at z " << world.vehicle->position().z;
  EXPECT_LT(worst, 3.0f) << "it keeps within a few metres of the centre line";
  EXPECT_GT(topSpeed, 30.0f);
  EXPECT_LT(minSteer, -0.02f) << "the S bends both ways";
  EXPECT_GT(maxSteer, 0.02f);
  EXPECT_TRUE(world.gas->held());
  EXPECT_GE(world.level->gasDowns, 1) << "the gas pedal's own binding ran, as under a finger";
  // Getting there by way of a respawn or by backing off would not count as following the road.
  EXPECT_EQ(pilot.status().respawns + pilot.status().backOffs, 0);
}

// A player on the touch screen has only full lock or none: the autopilot steering with the
// buttons holds one side at a time, never the analogue axis, and still keeps to the road.
TEST_F(AutopilotTest, SteersTheRouteWithTheButtonsAtFullLockOnly) {
  WorldSpec spec;
  spec.route = sRoute(240, 12);
  load(spec);
  // Chosen before engaging, so the first frame already steers with the buttons and the analogue
  // peak below can be held to exactly zero.
  pilot.steerWith(runner::Autopilot::Steering::Buttons);
  std::string why;
  ASSERT_TRUE(pilot.engage(engine, why)) << why;

  float worst = 0.0f, analogue = 0.0f;
  int leftFrames = 0, rightFrames = 0, bothFrames = 0, presses = 0;
  bool wasLeft = false, wasRight = false;
  const bool arrived = secondsUntil(60, [&] {
    worst = std::max(worst, offRoute(spec.route, world.vehicle->position()));
    // The size without the sign, so that a touch of the axis to either side shows up in the one
    // maximum.
    analogue = std::max(analogue, std::fabs(platform::VehicleInput::shared().steer));
    const bool l = world.left->held(), r = world.right->held();
    leftFrames += l;
    rightFrames += r;
    bothFrames += l && r;
    // Counts the frames where a button is down and was up the frame before, so a long hold is one
    // press.
    presses += (l && !wasLeft) + (r && !wasRight);
    wasLeft = l;
    wasRight = r;
    // The button has to reach the vehicle's input too, where left is -1 and right is 1, with
    // nothing in between.
    if (l) {
      EXPECT_EQ(platform::VehicleInput::shared().steerKey, -1.0f);
    }
    if (r) {
      EXPECT_EQ(platform::VehicleInput::shared().steerKey, 1.0f);
    }
    return pilot.status().progress + 1 == spec.route.size() && world.vehicle->position().z > 230.0f;
  });
  EXPECT_TRUE(arrived) << "progress " << pilot.status().progress << " at z " << world.vehicle->position().z;
  EXPECT_LT(worst, 4.0f) << "bang-bang steering still keeps near the centre line";
  EXPECT_EQ(analogue, 0.0f) << "the analogue axis is never touched";
  EXPECT_GT(leftFrames, 0) << "the S bends both ways";
  EXPECT_GT(rightFrames, 0);
  EXPECT_EQ(bothFrames, 0) << "never both thumbs at once";
  EXPECT_GE(presses, 3) << "thumbs go on and off as the bends come";

  pilot.disengage();
  // Checked without stepping the engine: disengaging lets go of the buttons at once and not on the
  // next frame.
  EXPECT_FALSE(world.left->held());
  EXPECT_FALSE(world.right->held());
  EXPECT_EQ(platform::VehicleInput::shared().steerKey, 0.0f);
}

TEST_F(AutopilotTest, LetsGoWhileTheControlsAreHiddenAndWhenDisengaged) {
  WorldSpec spec;
  spec.route = sRoute(400, 20);
  load(spec);
  std::string why;
  ASSERT_TRUE(pilot.engage(engine, why)) << why;
  // Long enough to be under way on a road that bends from the start, so there is both a held pedal
  // and a steer to let go of.
  seconds(3);
  ASSERT_TRUE(world.gas->held());
  ASSERT_NE(platform::VehicleInput::shared().steer, 0.0f);

  world.controls->setActive(false);
  // The pilot notices the hidden controls only when a frame runs.
  frames(1);
  EXPECT_FALSE(world.gas->held());
  EXPECT_EQ(platform::VehicleInput::shared().steer, 0.0f);
  EXPECT_FALSE(pilot.status().driving);
  // Hidden for longer than the stuck time: a stop under hidden controls is not being stuck.
  seconds(8);
  EXPECT_EQ(pilot.status().respawns + pilot.status().backOffs, 0);

  world.controls->setActive(true);
  frames(1);
  EXPECT_TRUE(world.gas->held()) << "it takes the pedal again";
  EXPECT_TRUE(pilot.status().driving);

  pilot.disengage();
  EXPECT_FALSE(world.gas->held());
  EXPECT_EQ(platform::VehicleInput::shared().steer, 0.0f);
  // Frames have to run here, since a pilot still attached would take the pedal again on the first
  // of them.
  seconds(1);
  EXPECT_FALSE(world.gas->held()) << "nothing drives after disengaging";
}

TEST_F(AutopilotTest, StuckWithARespawnAtHandItPressesRespawnAfterThreeSeconds) {
  WorldSpec spec;
  spec.route = straightRoute(200);
  // The near face is at z = 24.5 and the vehicle's box reaches 2 m ahead of its origin, so it
  // comes to rest near z = 22.5.
  spec.walls = {{0, 0, 25}};
  load(spec);
  // Set after loading, because each load builds a new controller. The point lies beyond the wall;
  // a respawn in front of it would only get stuck again.
  world.level->respawnPosition = {0, 0.75f, 60};
  std::string why;
  ASSERT_TRUE(pilot.engage(engine, why)) << why;

  // Against the wall: from the first frame under 1 km/h to the respawn.
  ASSERT_TRUE(secondsUntil(20, [&] { return world.vehicle->position().z > 15 && std::fabs(world.car->speedKmh()) < 1.0f; }));
  const double stoppedAt = engine.time();
  ASSERT_TRUE(secondsUntil(10, [&] { return world.level->respawns > 0; }));
  // The test and the pilot may start counting some frames apart, hence the quarter of a second of
  // slack.
  EXPECT_NEAR(engine.time() - stoppedAt, 3.0, 0.25);
  EXPECT_EQ(pilot.status().respawns, 1);
  EXPECT_EQ(pilot.status().backOffs, 0);

  // Beyond the wall it is located afresh and drives on.
  frames(2);
  // With a waypoint every 12 m, z = 60 is index 5. Before the respawn the wall held the vehicle
  // short of index 2 at z = 24.
  EXPECT_GE(pilot.status().progress, 5u) << "progress from the respawn point, z = 60";
  ASSERT_TRUE(secondsUntil(20, [&] { return world.vehicle->position().z > 150; }));
  EXPECT_EQ(world.level->respawns, 1);
}

TEST_F(AutopilotTest, StuckWithoutARespawnItBacksOffForOneAndAHalfSeconds) {
  WorldSpec spec;
  spec.route = straightRoute(200);
  spec.walls = {{0, 0, 25}};
  spec.respawnInteractable = false;
  load(spec);
  std::string why;
  ASSERT_TRUE(pilot.engage(engine, why)) << why;

  // Covers the drive up to the wall and the wait until it counts as stuck.
  ASSERT_TRUE(secondsUntil(30, [&] { return pilot.status().backOffs > 0; }));
  EXPECT_EQ(world.level->respawns, 0) << "a button that takes no press is not pressed";
  // The start is seen at a frame boundary, and so is the end, which is why the duration below may
  // be two frames off.
  const double began = engine.time();
  float slowest = 0.0f;
  ASSERT_TRUE(secondsUntil(3, [&] {
    if (pilot.status().backingOff) {
      EXPECT_TRUE(world.brake->held());
      EXPECT_FALSE(world.gas->held());
    }
    // Speed is negative in reverse, so the smallest value is the fastest it backed away.
    slowest = std::min(slowest, world.car->speedKmh());
    return !pilot.status().backingOff;
  }));
  EXPECT_NEAR(engine.time() - began, 1.5, 2 * kFrame);
  EXPECT_LT(slowest, -1.0f) << "the brake reversed it away from the wall";
  // The back-off has only just ended; the pilot needs a frame to swap the brake for the gas.
  frames(1);
  EXPECT_TRUE(world.gas->held()) << "then it drives on";
  EXPECT_FALSE(world.brake->held());
}

TEST_F(AutopilotTest, StaysEngagedAcrossASceneReloadAndDrivesTheNewLevel) {
  WorldSpec spec;
  spec.route = straightRoute(200);
  load(spec);
  std::string why;
  ASSERT_TRUE(pilot.engage(engine, why)) << why;
  seconds(3);
  const size_t before = pilot.status().progress;
  // A vehicle placed at the start heads for index 1, so 2 or more shows that it was really driving
  // before the reload.
  ASSERT_GE(before, 2u);

  // The new level's road runs the other way, from a start 100 m off.
  WorldSpec next;
  next.route = {};
  for (int i = 0; i <= 16; ++i) next.route.push_back({100.0f, 0.5f, -12.0f * static_cast<float>(i)});
  next.vehicleAt = {100, 0.75f, 0};
  // Turned to face -Z, the way this road runs, so the test is about finding the new route and not
  // about turning round.
  next.vehicleYawDeg = 180;
  // The pilot is not engaged again after this: it has to find the new vehicle, route and pedals by
  // itself.
  load(next);
  ASSERT_TRUE(pilot.engaged());
  seconds(5);
  // The old road has no point below z = 0, so a position this far down can only come from
  // following the new one.
  EXPECT_LT(world.vehicle->position().z, -20.0f) << "it follows the new route";
  EXPECT_LT(offRoute(next.route, world.vehicle->position()), 2.0f);
  EXPECT_TRUE(world.gas->held());
}

}  // namespace
}  // namespace autopilot_test
