// walk_controller.h - the walk-through scene's player: walks on the keyboard's arrows/WASD.
//
// Up/W walks forward, Down/S back, Left/A and Right/D turn. The object keeps its height; the
// camera named by `view` (optional) is kept at eye height on the player, looking the same way.
#pragma once
#include "engine/component.h"
#include "engine/refs.h"

class WalkController : public eng::Component {
 public:
  float speed = 4.0f;      // metres per second of game time
  float turnSpeed = 90.0f;  // degrees per second of game time
  float eyeHeight = 0.8f;  // above the player's position
  eng::ObjRef view;

  void update() override;
};
