// engine_revs.cpp - gear choice and revs with a dip at each shift.
#include "platform/vehicle/engine_revs.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

float finiteOr0(float v) { return std::isfinite(v) ? v : 0.0f; }

}  // namespace

float Gearbox::rpmInGear(int gear, float speedKmh, float maxSpeedKmh) const {
  const float share = gear < 0 ? kReverseTopShare : kGearTopShare[static_cast<size_t>(std::clamp(gear, 1, kGears) - 1)];
  const float top = std::max(1.0f, maxSpeedKmh) * share;
  return kRedlineRpm * std::fabs(speedKmh) / top;
}

EngineRevs Gearbox::step(bool running, float speedKmh, float gas, float brake, float maxSpeedKmh, float dt) {
  speedKmh = finiteOr0(speedKmh);
  gas = std::clamp(finiteOr0(gas), 0.0f, 1.0f);
  brake = std::clamp(finiteOr0(brake), 0.0f, 1.0f);
  maxSpeedKmh = std::max(1.0f, finiteOr0(maxSpeedKmh));
  dt = std::max(0.0f, finiteOr0(dt));
  EngineRevs out;
  if (!running) {
    reset();
    return out;
  }

  // Reversing, or about to: the brake pedal is the throttle then.
  const bool reversing = speedKmh < -1.0f || (std::fabs(speedKmh) <= 1.0f && brake > 0.0f && gas <= 0.0f);
  const float pedal = reversing ? brake : gas;
  if (reversing) {
    gear_ = -1;
    shiftLeft_ = 0.0f;
  } else if (gear_ <= 0) {
    gear_ = (std::fabs(speedKmh) > 1.0f || gas > 0.0f) ? 1 : 0;
  }

  if (gear_ >= 1 && shiftLeft_ <= 0.0f) {
    const float rpm = rpmInGear(gear_, speedKmh, maxSpeedKmh);
    const float upAt = kShiftUpLight + (kShiftUpFull - kShiftUpLight) * gas;
    if (rpm > upAt && gear_ < kGears) {
      shiftFromRpm_ = std::max(rpm, kIdleRpm);
      ++gear_;
      shiftLeft_ = kShiftSeconds;
    } else if (rpm < kShiftDownRpm && gear_ > 1 && rpmInGear(gear_ - 1, speedKmh, maxSpeedKmh) < upAt * 0.9f) {
      shiftFromRpm_ = std::max(rpm, kIdleRpm);
      --gear_;
      shiftLeft_ = kShiftSeconds;
    }
  }

  out.gear = gear_;
  float rpm = gear_ == 0 ? kIdleRpm : rpmInGear(gear_, speedKmh, maxSpeedKmh);
  // Pulling away the clutch slips: the pedal holds the revs up until the wheels catch up.
  const float freeRev = kIdleRpm + kFreeRevRpm * pedal;
  if (gear_ == 0 || gear_ == 1 || gear_ == -1) rpm = std::max(rpm, std::min(freeRev, kShiftUpFull));
  rpm = std::max(rpm, kIdleRpm);
  out.load = pedal;

  if (shiftLeft_ > 0.0f) {
    // Down from the old revs to the dip, then up to the new gear's.
    const float u = 1.0f - shiftLeft_ / kShiftSeconds;
    const float bottom = std::max(kIdleRpm, rpm * (1.0f - kShiftDip));
    out.rpm = u < 0.3f ? shiftFromRpm_ + (bottom - shiftFromRpm_) * (u / 0.3f) : bottom + (rpm - bottom) * ((u - 0.3f) / 0.7f);
    out.load = 0.0f;
    out.shifting = true;
    shiftLeft_ = std::max(0.0f, shiftLeft_ - dt);
  } else {
    out.rpm = rpm;
  }
  out.rpm = std::min(out.rpm, kRedlineRpm * 1.05f);
  return out;
}

}  // namespace platform
