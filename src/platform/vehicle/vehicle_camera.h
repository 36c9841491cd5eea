// vehicle_camera.h - the follow camera: keeps its object behind and above the active player
// vehicle and looks at it.
//
// Each frame (update step) the camera looks at the point `lookBehind` metres behind the vehicle
// along its heading seen from above (0: the vehicle itself; more shows what it tows); the
// wanted position is `distance` metres behind that point and `height` metres above it; the camera closes in on it with
// exponential smoothing at rate `smoothing` per second of game time (paused time freezes it)
// (0: rigidly) and jumps straight there when it starts following a vehicle.
#pragma once
#include "engine/component.h"
#include "engine/handle.h"

namespace platform {

class VehicleCamera : public eng::Component {
 public:
  float distance = 7.5f;
  float height = 2.38f;
  float smoothing = 6.0f;
  float lookBehind = 0.0f;

  void setDistance(float d);
  void setHeight(float h);
  void setLookBehind(float metres);  // a non-finite value is refused with a warning
  float getDistance() const { return distance; }
  float getHeight() const { return height; }

  // The next update puts the camera straight on its wanted pose instead of closing in on it
  // (the vehicle was just placed somewhere else).
  void snap() { followed_ = {}; }
  void onEnable() override;
  void update() override;

 private:
  eng::Handle followed_;  // the vehicle followed last frame
};

}  // namespace platform
