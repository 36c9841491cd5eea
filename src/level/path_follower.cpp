// path_follower.cpp - the path follower's per-frame step.
#include "level/path_follower.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/registry.h"
#include "level/look_rotation.h"

// Carries an object round a loop of waypoints, one update() per frame. Before moving anything,
// update() checks the path, the index and the waypoint, and hands the first failure to warnStill.
// warned_ silences repeats until a frame passes every check, so a later breakage is reported
// afresh.
void MovePathScript1::warnStill(const std::string& why) {
  if (warned_) return;
  warned_ = true;
  eng::warn(object().path() + ": MovePathScript1 stands still: " + why);
}

void MovePathScript1::update() {
  EditorPath* path = PathFollow.get();
  if (!path) return warnStill("PathFollow names no EditorPath");
  const int count = static_cast<int>(path->path_objs.size());
  if (count == 0) return warnStill("its path has no waypoints");
  if (currentWayPointID < 0 || currentWayPointID >= count)
    return warnStill("currentWayPointID " + std::to_string(currentWayPointID) + " is outside the path of " +
                     std::to_string(count) + " waypoints");
  eng::GameObject* waypoint = path->path_objs[static_cast<size_t>(currentWayPointID)].get();
  if (!waypoint) return warnStill("waypoint " + std::to_string(currentWayPointID) + " no longer exists");
  warned_ = false;

  const float dt = eng::deltaTime();
  eng::GameObject& self = object();
  const glm::vec3 target = waypoint->position();
  const glm::vec3 before = self.position();

  const glm::vec3 remaining = target - before;
  const float distance = glm::length(remaining);
  const float step = speed * dt;
  // The zero test also guards the division below. With 0.03 left and a step of 0.05 the object
  // lands on the target instead of overshooting.
  if (distance == 0.0f || (step >= 0.0f && distance <= step))
    self.setPosition(target);
  else
    self.setPosition(before + remaining / distance * step);

  glm::vec3 facing = target - self.position();
  facing.y = 0.0f;
  // At 60 frames a second and a rotationSpeed of 5 this is about 0.083. The cap keeps a long frame
  // from turning past the target.
  const float fraction = std::min(1.0f, dt * rotationSpeed);
  self.setRotation(glm::slerp(self.rotation(), level::lookRotation(facing), fraction));

  if (glm::length(target - before) <= reachDisance) ++currentWayPointID;
  // A path of one waypoint comes straight back to index 0.
  if (currentWayPointID >= count) currentWayPointID = 0;
}

OFFROAD_COMPONENT(MovePathScript1) {
  t.field("PathFollow", &MovePathScript1::PathFollow);
  t.field("currentWayPointID", &MovePathScript1::currentWayPointID);
  t.field("speed", &MovePathScript1::speed);
  t.field("rotationSpeed", &MovePathScript1::rotationSpeed);
  t.field("pathName", &MovePathScript1::pathName);
}
