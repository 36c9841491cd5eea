// The path follower and its path: landing, advancing, wrapping, turning and standing still.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/engine.h"
#include "engine/log.h"
#include "level/waypoint_path.h"
#include "level/look_rotation.h"
#include "level/path_follower.h"

namespace {

constexpr double kCoarseDt = 0.1;  // a coarse step keeps the distances easy to read

// A path of waypoints and one mover that starts at the origin facing +Z. Each test steps the
// engine by hand, so a frame covers speed * 0.1 units.
struct PathWorld {
  eng::Engine e;
  eng::GameObject* pathObj = nullptr;
  EditorPath* path = nullptr;
  eng::GameObject* mover = nullptr;
  MovePathScript1* follower = nullptr;

  // Warnings are silenced through a global switch that the destructor turns off again. It does not
  // restore an earlier setting, so keep one PathWorld alive at a time.
  explicit PathWorld(const std::vector<glm::vec3>& points, float speed) {
    eng::setWarningsQuiet(true);
    pathObj = e.createObject("Path");
    path = pathObj->addComponent<EditorPath>();
    for (size_t i = 0; i < points.size(); ++i) {
      // The name carries the index, which lets a test find a waypoint as "Path/W0".
      auto* w = e.createObject("W" + std::to_string(i), pathObj);
      w->setPosition(points[i]);
      // The list is filled by hand in the order given, so these tests do not depend on rebuild().
      path->path_objs.emplace_back(w);
    }
    // The mover stays inactive until its path and speed are set, so the follower never wakes with
    // empty fields.
    mover = e.createObject("Mover", nullptr, false);
    follower = mover->addComponent<MovePathScript1>();
    follower->PathFollow = eng::CompRef<EditorPath>(path);
    follower->speed = speed;
    mover->setActive(true);
  }
  ~PathWorld() { eng::setWarningsQuiet(false); }
  glm::vec3 pos() const { return mover->position(); }
};

// Compares by distance, not component by component. A failure is reported at this helper's line,
// so the text in `what` is what tells the calls apart.
void expectNear(const glm::vec3& a, const glm::vec3& b, const char* what) {
  EXPECT_NEAR(glm::length(a - b), 0.0f, 1e-4f) << what << ": (" << a.x << "," << a.y << "," << a.z << ") vs ("
                                               << b.x << "," << b.y << "," << b.z << ")";
}

TEST(LookRotation, TurnsForwardOntoTheDirectionWithWorldUp) {
  struct Case {
    glm::vec3 dir;
  };
  // The directions include one that is not of unit length and one that climbs, so both the
  // normalising and the level right axis are put to the test.
  for (glm::vec3 d : {glm::vec3(1, 0, 0), glm::vec3(0, 0, -1), glm::vec3(3, 0, 4), glm::vec3(-2, 1, 0.5f)}) {
    glm::quat q = level::lookRotation(d);
    expectNear(q * glm::vec3(0, 0, 1), glm::normalize(d), "forward");
    EXPECT_NEAR(glm::dot(q * glm::vec3(1, 0, 0), glm::vec3(0, 1, 0)), 0.0f, 1e-5f) << "no roll: right stays level";
    EXPECT_GT((q * glm::vec3(0, 1, 0)).y, 0.0f) << "up stays up";
  }
  glm::quat id = level::lookRotation(glm::vec3(0.0f));
  // A unit quaternion with w = 1 has no room for any turn, so this one component is enough.
  EXPECT_FLOAT_EQ(id.w, 1.0f) << "zero direction gives the identity";
  // Straight up is parallel to the world's up, so the two give no right axis by a cross product.
  // The result must still point forward along the direction.
  expectNear(level::lookRotation(glm::vec3(0, 2, 0)) * glm::vec3(0, 0, 1), glm::vec3(0, 1, 0), "straight up");
}

TEST(PathFollower, NeverOvershootsLandsExactlyThenAdvancesNextFrame) {
  // Speed 10 at 0.1 s a frame: 1 unit a step; the waypoint is 2.5 units away.
  PathWorld w({{0, 0, 2.5f}, {4, 0, 2.5f}}, 10.0f);
  w.e.step(kCoarseDt);
  expectNear(w.pos(), {0, 0, 1}, "first step");
  w.e.step(kCoarseDt);
  expectNear(w.pos(), {0, 0, 2}, "second step");
  // Only 0.5 is left and a full step is 1, so the move has to be cut to the remaining distance.
  w.e.step(kCoarseDt);
  expectNear(w.pos(), {0, 0, 2.5f}, "lands exactly on the waypoint, not past it");
  EXPECT_EQ(w.follower->currentWayPointID, 0) << "reach test uses the position before the landing move";
  // The mover now starts the frame at distance 0 and the index advances, but this frame's move
  // still went to the old waypoint. That costs one standing frame at each waypoint reached from
  // outside the reach distance.
  w.e.step(kCoarseDt);
  expectNear(w.pos(), {0, 0, 2.5f}, "stands on the waypoint for the frame it counts as reached");
  EXPECT_EQ(w.follower->currentWayPointID, 1);
  w.e.step(kCoarseDt);
  expectNear(w.pos(), {1, 0, 2.5f}, "then heads for the next one");
}

TEST(PathFollower, AdvancesInTheLandingFrameWhenAlreadyWithinReach) {
  // The start is already 0.05 from the first waypoint, so the distance taken before the move
  // passes the reach test and no standing frame follows.
  PathWorld w({{0, 0, 0.05f}, {0, 0, 3}}, 10.0f);
  w.e.step(kCoarseDt);
  expectNear(w.pos(), {0, 0, 0.05f}, "landing");
  EXPECT_EQ(w.follower->currentWayPointID, 1) << "0.05 is within 0.055 before the move";
}

TEST(PathFollower, WrapsFromTheLastWaypointToTheFirst) {
  // A step is 10 units and the longest leg is about 1.41, so each move lands. Every waypoint then
  // takes two frames, one to land and one to advance.
  PathWorld w({{0, 0, 1}, {1, 0, 1}, {1, 0, 0}}, 100.0f);  // every waypoint reached in one step
  std::vector<int> ids;
  for (int i = 0; i < 7; ++i) {
    w.e.step(kCoarseDt);
    ids.push_back(w.follower->currentWayPointID);
  }
  // Land, advance, land, advance... and after waypoint 2 the index wraps to 0.
  EXPECT_EQ(ids, (std::vector<int>{0, 1, 1, 2, 2, 0, 0}));
  // The seventh frame is the landing after the wrap, from (1, 0, 0) to the first waypoint.
  expectNear(w.pos(), {0, 0, 1}, "heads straight back to the first waypoint");
}

// The move uses the full direction, (3, 4, 0) / 5 * 0.5 = (0.3, 0.4, 0), while the turn drops the
// height and looks along +X. The mover therefore climbs without pitching up.
TEST(PathFollower, ClimbsAlongTheLineButTurnsOnlyHorizontally) {
  PathWorld w({{3, 4, 0}}, 5.0f);  // 5 units away, 0.5 per step
  w.follower->rotationSpeed = 10.0f;  // fraction 1: snap onto the look rotation
  w.e.step(kCoarseDt);
  expectNear(w.pos(), {0.3f, 0.4f, 0}, "moves along the 3-D line");
  expectNear(w.mover->forward(), {1, 0, 0}, "faces the waypoint horizontally");
}

// The fraction applies to the angle still left, so the turn slows as it closes in: of 90 degrees
// the first frame takes 45 and the second 22.5, giving 67.5.
TEST(PathFollower, TurnsByTheFractionDtTimesRotationSpeed) {
  PathWorld w({{5, 0, 0}}, 0.0f);  // speed 0: stands still and keeps turning
  w.follower->rotationSpeed = 5.0f;  // 0.5 of the remaining angle per 0.1 s frame
  w.e.step(kCoarseDt);
  // Rounding can push the dot product of two unit vectors slightly past 1, where acos gives NaN,
  // hence the clamp.
  const float angle1 = glm::degrees(std::acos(glm::clamp(glm::dot(w.mover->forward(), glm::vec3(0, 0, 1)), -1.0f, 1.0f)));
  EXPECT_NEAR(angle1, 45.0f, 0.01f);
  w.e.step(kCoarseDt);
  const float angle2 = glm::degrees(std::acos(glm::clamp(glm::dot(w.mover->forward(), glm::vec3(0, 0, 1)), -1.0f, 1.0f)));
  EXPECT_NEAR(angle2, 67.5f, 0.01f);
  expectNear(w.pos(), {0, 0, 0}, "speed 0 never moves");
  // The waypoint is still 5 units away, so turning alone must not count as reaching it.
  EXPECT_EQ(w.follower->currentWayPointID, 0);
}

// With one waypoint the next index wraps straight back to 0. Ten frames go through the landing and
// several such wraps, which would show an index running past the end.
TEST(PathFollower, SingleWaypointPathGoesThereAndStays) {
  PathWorld w({{0, 0, 1}}, 10.0f);
  for (int i = 0; i < 10; ++i) w.e.step(kCoarseDt);
  expectNear(w.pos(), {0, 0, 1}, "stays on the only waypoint");
  EXPECT_EQ(w.follower->currentWayPointID, 0);
}

// The first frame reaches z = 1 and the second steps back to 0. A position remembered from the
// start would have carried the mover on to z = 2.
TEST(PathFollower, FollowsAMovingWaypoint) {
  PathWorld w({{0, 0, 10}}, 10.0f);
  w.e.step(kCoarseDt);
  w.e.find("Path/W0")->setPosition({0, 0, -10});
  w.e.step(kCoarseDt);
  expectNear(w.pos(), {0, 0, 0}, "turned back towards the moved waypoint");
}

// Every bad path must leave both position and index as they are. An index out of range is not
// pulled back to a valid one; with two waypoints, 2 is the first value past the end.
TEST(PathFollower, StandsStillOnBadPaths) {
  struct Case {
    const char* what;
    std::function<void(PathWorld&)> spoil;
  };
  const Case cases[] = {
      {"no path", [](PathWorld& w) { w.follower->PathFollow = {}; }},
      {"empty path", [](PathWorld& w) { w.path->path_objs.clear(); }},
      {"index past the end", [](PathWorld& w) { w.follower->currentWayPointID = 2; }},
      {"negative index", [](PathWorld& w) { w.follower->currentWayPointID = -1; }},
      {"waypoint gone", [](PathWorld& w) { w.path->path_objs[0] = eng::ObjRef(); }},
  };
  for (const Case& c : cases) {
    PathWorld w({{0, 0, 1}, {1, 0, 1}}, 10.0f);
    c.spoil(w);
    // Read after the spoiling, because two of the cases change the index themselves.
    const int id = w.follower->currentWayPointID;
    for (int i = 0; i < 5; ++i) w.e.step(kCoarseDt);
    expectNear(w.pos(), {0, 0, 0}, c.what);
    EXPECT_EQ(w.follower->currentWayPointID, id) << c.what;
  }
}

TEST(PathFollower, PausedGameHoldsItStill) {
  PathWorld w({{0, 0, 5}}, 10.0f);
  // The steps still pass 0.1 s each, but scaled time stands still. At normal speed ten frames
  // would cover 10 units, well past the waypoint at 5.
  w.e.setTimeScale(0.0f);
  for (int i = 0; i < 10; ++i) w.e.step(kCoarseDt);
  expectNear(w.pos(), {0, 0, 0}, "time scale 0");
}

TEST(EditorPath, RebuildListsDescendantsDepthFirstWithoutItself) {
  eng::Engine e;
  auto* root = e.createObject("Path");
  auto* a = e.createObject("A", root);
  auto* a1 = e.createObject("A1", a);
  auto* a2 = e.createObject("A2", a);
  // Created after A2 although it belongs under A1, so the order of creation differs from the
  // depth-first order and cannot pass for it.
  auto* a1x = e.createObject("A1x", a1);
  auto* b = e.createObject("B", root, false);  // inactive waypoints still count
  auto* path = root->addComponent<EditorPath>();
  path->path_objs.emplace_back(root);  // a stale list is replaced, not extended
  path->rebuild();
  std::vector<eng::GameObject*> got;
  for (auto& r : path->path_objs) got.push_back(r.get());
  // A parent comes before its children and a whole branch before the next sibling, so A1x stands
  // ahead of A2.
  EXPECT_EQ(got, (std::vector<eng::GameObject*>{a, a1, a1x, a2, b}));

  a->setPosition({0, 0, 1});
  auto preview = path->preview();
  EXPECT_EQ(preview.spheres.size(), 5u);
  // Five waypoints give four lines. The follower does travel from the last waypoint back to the
  // first, but the preview does not draw that leg.
  EXPECT_EQ(preview.lines.size(), 4u) << "one line from each waypoint to the next, no closing line";
  EXPECT_EQ(preview.color, eng::Color{}) << "opaque white by default";
}

}  // namespace
