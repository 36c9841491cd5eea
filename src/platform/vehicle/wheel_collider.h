// wheel_collider.h - one wheel of a vehicle: a suspension ray cast down from its object.
//
// The WheelCollider's object marks the top of the suspension, in place on the vehicle; at rest
// the wheel hangs up to suspensionDistance below it and touches the ground with its radius.
// Units: metres; suspensionStiffness is spring force per metre of compression per kilogram of
// the vehicle's mass (so the same value fits light and heavy vehicles), suspensionDamper the
// damping likewise per metre per second, frictionSlip the tyre grip as a share of the load.
// Changes to the fields take effect at the next physics step.
#pragma once

#include "platform/physics/physics_component.h"

namespace platform {

class WheelCollider : public PhysicsComponent {
 public:
  float radius = 0.4f;
  float suspensionDistance = 0.3f;
  float suspensionStiffness = 30.0f;
  float suspensionDamper = 4.4f;
  float frictionSlip = 2.0f;

  // Not finite or below 0.01 m: refused with a warning.
  void setSuspensionDistance(float distance);

  // What the wheel did in the last physics step (written by the vehicle backend).
  struct State {
    bool grounded = false;
    float suspensionLength = 0.0f;  // from the object down to the wheel's centre
    float rotation = 0.0f;          // spin angle, radians
    float steerAngle = 0.0f;        // radians, positive to the right
    float slip = 0.0f;              // 0 gripping .. 1 sliding: how far the tyre is past its grip
    bool onHardGround = false;      // track or rock under it (tyres squeal there, hiss elsewhere)
    bool inWater = false;
  };
  const State& state() const { return state_; }
  void setState(const State& s) { state_ = s; }
  bool isGrounded() const { return state_.grounded; }

  void awake() override;

 private:
  State state_;
};

}  // namespace platform
