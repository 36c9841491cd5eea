// steering_wheel.cpp - the dragged steering wheel and its spring back to the centre.
#include "platform/vehicle/steering_wheel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/registry.h"
#include "engine/trace.h"
#include "platform/ui/ui_elements.h"
#include "platform/vehicle/vehicle_input.h"

namespace platform {
namespace {

constexpr float kDegreesPerRadian = 57.29577951f;

// The pointer's angle around the centre, 0 at the top and clockwise positive (y runs down);
// none inside the dead zone or for a point that is not a number.
std::optional<float> pointerAngle(float nx, float ny) {
  if (!std::isfinite(nx) || !std::isfinite(ny)) return std::nullopt;
  if (std::hypot(nx, ny) < SteeringWheel::kDeadZone) return std::nullopt;
  return std::atan2(nx, -ny) * kDegreesPerRadian;
}

// a - b folded into -180 .. 180, so crossing the bottom of the wheel is a small step.
float angleStep(float a, float b) {
  float d = std::fmod(a - b, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  if (d < -180.0f) d += 360.0f;
  return d;
}

bool usable(float v) { return std::isfinite(v) && v > 0.0f; }

}  // namespace

void SteeringWheel::awake() {
  if (!usable(maxAngle)) {
    eng::warn(object().path() + ": SteeringWheel.maxAngle " + std::to_string(maxAngle) +
              " is not a positive number of degrees; " + std::to_string(kDefaultMaxAngle) + " is used");
    maxAngle = kDefaultMaxAngle;
  }
  if (!usable(returnSpeed)) {
    eng::warn(object().path() + ": SteeringWheel.returnSpeed " + std::to_string(returnSpeed) +
              " is not a positive speed; " + std::to_string(kDefaultReturnSpeed) + " is used");
    returnSpeed = kDefaultReturnSpeed;
  }
}

float SteeringWheel::limit() const { return usable(maxAngle) ? maxAngle : kDefaultMaxAngle; }

float SteeringWheel::value() const { return std::clamp(angle_ / limit(), -1.0f, 1.0f); }

bool SteeringWheel::holdable() const {
  if (!object().activeInHierarchy()) return false;
  const Image* img = object().getComponent<Image>();
  return !img || img->raycastTarget;
}

void SteeringWheel::writeSteer() const { VehicleInput::shared().steer = value(); }

bool SteeringWheel::grab(float nx, float ny) {
  if (!holdable()) return held_;
  const bool wasHeld = held_;
  held_ = true;
  returning_ = false;
  lastPointerAngle_ = pointerAngle(nx, ny);
  if (!wasHeld) eng::trace().event("wheel", {{"path", object().path()}, {"held", true}, {"value", value()}});
  writeSteer();
  return true;
}

void SteeringWheel::drag(float nx, float ny) {
  if (!held_) return;
  const std::optional<float> a = pointerAngle(nx, ny);
  if (!a) return;  // the last good point stays the reference
  if (lastPointerAngle_) angle_ = std::clamp(angle_ + angleStep(*a, *lastPointerAngle_), -limit(), limit());
  lastPointerAngle_ = a;
  writeSteer();
}

void SteeringWheel::release() {
  if (!held_) return;
  held_ = false;
  lastPointerAngle_.reset();
  returning_ = angle_ != 0.0f;
  eng::trace().event("wheel", {{"path", object().path()}, {"held", false}, {"value", value()}});
}

void SteeringWheel::update() {
  if (held_ || !returning_) return;
  const float step = returnSpeed * limit() * object().engine().unscaledDeltaTime();
  angle_ = angle_ > 0.0f ? std::max(0.0f, angle_ - step) : std::min(0.0f, angle_ + step);
  returning_ = angle_ != 0.0f;
  writeSteer();  // the last write, at rest, hands the axis back at 0
}

void SteeringWheel::onDisable() {
  const bool steering = held_ || returning_;
  if (held_) eng::trace().event("wheel", {{"path", object().path()}, {"held", false}, {"value", 0.0f}});
  held_ = false;
  returning_ = false;
  lastPointerAngle_.reset();
  angle_ = 0.0f;
  if (steering) writeSteer();
}

}  // namespace platform

using platform::SteeringWheel;

OFFROAD_COMPONENT(SteeringWheel) {
  t.field("maxAngle", &SteeringWheel::maxAngle);
  t.field("returnSpeed", &SteeringWheel::returnSpeed);
}
