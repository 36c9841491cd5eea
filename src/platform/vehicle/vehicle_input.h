// vehicle_input.h - what the driver asks of the vehicle: steering, pedals and handbrake.
//
// Sources, combined each physics step for the active player vehicle:
//   - VehicleInput::shared(), written by the on-screen controls and the autopilot (held
//     values: they stay until written again; cleared when a scene is built),
//   - the keyboard, always: arrows or WASD steer and work the pedals, space is the handbrake,
//     and the driving game controller's stick and triggers (Input::padSteer/padGas/padBrake),
//   - the vehicle's own setInput() values.
// Steering adds up (then is clamped), pedals take the strongest, the handbrake any.
// Two kinds of steering: `steer` is an analogue position (wheel, autopilot) taken as it is;
// `steerKey` is an on/off request (keys, touch buttons) that the vehicle follows at a rate
// (drive_model.h), so a held key turns the wheel in instead of snapping it to full lock.
#pragma once

namespace platform {

struct VehicleInput {
  float steer = 0.0f;  // -1 full left .. 1 full right
  float gas = 0.0f;    // 0 .. 1
  float brake = 0.0f;  // 0 .. 1; brakes while rolling forward, reverses once stopped
  bool handbrake = false;
  float steerKey = 0.0f;  // -1 left .. 1 right, held keys and buttons

  static VehicleInput& shared();
  void clear() { *this = VehicleInput{}; }
  // Values clamped to their ranges; anything not finite reads as 0.
  VehicleInput sanitized() const;
};

VehicleInput combineInputs(const VehicleInput& a, const VehicleInput& b);

// The held keys and the controller's analogue state of this frame as vehicle input (no input service installed: all released).
VehicleInput keyboardVehicleInput();

}  // namespace platform
