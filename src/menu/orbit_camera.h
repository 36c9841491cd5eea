// orbit_camera.h - CameraRotateAround: while CheckForRotate is set, RotateCamera orbits
// the position of Player about the world's up axis at `speed` degrees per second of game time
// (positive turns clockwise seen from above), so the orbit stops while the time scale is 0.
#pragma once
#include "engine/component.h"
#include "engine/refs.h"

class CameraRotateAround : public eng::Component {
 public:
  static eng::Slot<CameraRotateAround> instance;  // the last one loaded
  eng::ObjRef RotateCamera;
  eng::ObjRef Player;
  bool CheckForRotate = false;
  float speed = 40.0f;

  void awake() override;
  void update() override;
};
