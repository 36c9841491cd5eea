// steering_wheel.h - the on-screen steering wheel of the SteeringWheel control scheme.
//
// The player turns it by dragging a pointer around its centre: the wheel turns by as much as
// the pointer's angle around the centre changes (clockwise steers right), up to `maxAngle`
// degrees either way, where it stops as a real wheel does at full lock. Its value, -1 (full
// left) .. 1 (full right), is its angle over `maxAngle`.
//
// The value is the steering: while held, and while it springs back to the centre after being
// let go (at `returnSpeed` value units a second of wall-clock time), it is written into
// VehicleInput::shared().steer; once at rest it writes nothing, so other drivers (the
// steering buttons, the autopilot) keep the axis. Hidden mid-hold (its object or a parent
// deactivated) it lets go at once and the steering returns to 0 at once: a wheel that cannot
// be seen must not keep steering. Grabs and releases are traced ("wheel").
//
// Pointer positions are offsets from the wheel's centre in wheel radii, x right and y down
// (the window's UiPointer supplies them). Within `kDeadZone` of the centre the angle means
// nothing, so such points do not turn the wheel.
#pragma once
#include <optional>

#include "engine/component.h"

namespace platform {

class SteeringWheel : public eng::Component {
 public:
  static constexpr float kDeadZone = 0.15f;
  static constexpr float kDefaultMaxAngle = 135.0f;
  static constexpr float kDefaultReturnSpeed = 3.0f;

  float maxAngle = kDefaultMaxAngle;        // degrees from the centre to full lock, > 0
  float returnSpeed = kDefaultReturnSpeed;  // value units a second on the way back, > 0

  // --- Pointer gestures -------------------------------------------------------------------------
  // Takes hold at that point (again, if held: the newest pointer steers). Refused while the
  // object is inactive in hierarchy or its image takes no touches. Returns whether it is held.
  bool grab(float nx, float ny);
  // Turns by the change of the pointer's angle since the last point; nothing unless held.
  void drag(float nx, float ny);
  // Lets go; the wheel springs back from where it is.
  void release();

  // --- State --------------------------------------------------------------------------------------
  bool held() const { return held_; }
  bool holdable() const;
  float value() const;                   // -1 .. 1
  float angle() const { return angle_; }  // degrees, clockwise positive

  void awake() override;
  void update() override;
  void onDisable() override;

 private:
  float limit() const;
  void writeSteer() const;
  bool held_ = false;
  bool returning_ = false;  // let go and not yet back at the centre
  float angle_ = 0.0f;
  std::optional<float> lastPointerAngle_;  // degrees; none inside the dead zone
};

}  // namespace platform
