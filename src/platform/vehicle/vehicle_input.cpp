// vehicle_input.cpp - input sources for the vehicle and how they combine.
#include "platform/vehicle/vehicle_input.h"

#include <algorithm>
#include <cmath>

#include "platform/input/input.h"
#include "platform/services.h"

namespace platform {
namespace {
// Reads the keyboard and game controller into a VehicleInput and merges inputs from several
// sources into one. Each input is sanitized before merging, so a NaN from one source counts as 0
// instead of spoiling the result.
float clean(float v, float lo, float hi) { return std::isfinite(v) ? std::clamp(v, lo, hi) : 0.0f; }
}  // namespace

VehicleInput& VehicleInput::shared() {
  static VehicleInput input;
  return input;
}

VehicleInput VehicleInput::sanitized() const {
  return {clean(steer, -1.0f, 1.0f), clean(gas, 0.0f, 1.0f), clean(brake, 0.0f, 1.0f), handbrake,
          clean(steerKey, -1.0f, 1.0f)};
}

VehicleInput combineInputs(const VehicleInput& a, const VehicleInput& b) {
  VehicleInput x = a.sanitized(), y = b.sanitized();
  // Steering of 0.7 and 0.6 sums to 1.3 and is clamped to 1, while gas of 0.3 and 0.8 gives 0.8.
  return {std::clamp(x.steer + y.steer, -1.0f, 1.0f), std::max(x.gas, y.gas), std::max(x.brake, y.brake),
          x.handbrake || y.handbrake, std::clamp(x.steerKey + y.steerKey, -1.0f, 1.0f)};
}

VehicleInput keyboardVehicleInput() {
  Input& in = input();
  auto held = [&](Key a, Key b) { return in.keyHeld(a) || in.keyHeld(b); };
  VehicleInput v;
  // Opposite keys held together cancel to 0, and holding both keys for one direction still counts
  // as 1.
  v.steerKey = (held(Key::Right, Key::D) ? 1.0f : 0.0f) - (held(Key::Left, Key::A) ? 1.0f : 0.0f);
  v.gas = held(Key::Up, Key::W) ? 1.0f : 0.0f;
  v.brake = held(Key::Down, Key::S) ? 1.0f : 0.0f;
  v.handbrake = in.keyHeld(Key::Space);
  // The controller's analogue values join the keys as one more driver's hand.
  v.steer = std::clamp(v.steer + in.padSteer(), -1.0f, 1.0f);
  v.gas = std::max(v.gas, in.padGas());
  v.brake = std::max(v.brake, in.padBrake());
  return v.sanitized();
}

}  // namespace platform
