// path_follower.h - MovePathScript1: moves its object round an EditorPath loop every frame,
// turning it smoothly towards the waypoint it is heading for.
//
// One step per frame (dt is the scaled frame time, so a paused game holds it still):
//   1. note the waypoint's world position T and the object's own position P, before moving;
//   2. move by speed * dt straight towards T, landing exactly on T when the step would reach
//      or pass it (or the object already stands on it);
//   3. turn towards the horizontal direction from the new position to T, with world up, by the
//      fraction min(1, dt * rotationSpeed) of the remaining angle;
//   4. if |T - P| (the positions before the move) is at most reachDisance, aim at the next
//      waypoint, so the follower lands in one frame and heads on in the following one;
//   5. past the last waypoint it aims at the first again: the path is always a loop.
// A missing path, an empty one, a waypoint that no longer exists or a start index outside the
// path leaves the follower still (warned once, not every frame).
#pragma once
#include <string>

#include "engine/component.h"
#include "engine/refs.h"
#include "level/waypoint_path.h"

class MovePathScript1 : public eng::Component {
 public:
  eng::CompRef<EditorPath> PathFollow;
  int currentWayPointID = 0;
  float speed = 0.0f;
  // Fixed by the game, not a scene setting: close enough to count a waypoint as reached.
  float reachDisance = 0.055f;
  float rotationSpeed = 5.0f;
  std::string pathName;  // a label for designers; the movement never reads it

  void update() override;

 private:
  bool warned_ = false;
  void warnStill(const std::string& why);
};
