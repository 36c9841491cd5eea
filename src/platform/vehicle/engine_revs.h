// engine_revs.h - the revs, load and gear of a vehicle's engine, derived from its speed and
// pedals (the drive model has no gearbox of its own; this one exists for the engine note).
//
// Five forward gears split the vehicle's top speed (kGearTopShare: first gear reaches a
// quarter of it at the redline). Revs are proportional to road speed in the gear, never below
// idle; at a standstill the pedal revs the engine freely. It shifts up once the revs pass a
// point that rises with the throttle (kShiftUpLight .. kShiftUpFull rpm), and down when they
// fall below kShiftDownRpm. A shift takes kShiftSeconds: the throttle lifts, the revs dip
// below the new gear's and come back up. Reverse (gear -1) runs to a quarter of top speed.
#pragma once
#include <array>

namespace platform {

struct EngineRevs {
  float rpm = 0.0f;
  float load = 0.0f;  // 0..1
  int gear = 0;       // -1 reverse, 0 neutral, 1..kGears
  bool shifting = false;
};

class Gearbox {
 public:
  static constexpr int kGears = 5;
  static constexpr std::array<float, kGears> kGearTopShare = {0.25f, 0.45f, 0.65f, 0.83f, 1.0f};
  static constexpr float kReverseTopShare = 0.25f;
  static constexpr float kIdleRpm = 850.0f;
  static constexpr float kRedlineRpm = 6200.0f;
  static constexpr float kShiftUpLight = 2800.0f;
  static constexpr float kShiftUpFull = 5600.0f;
  static constexpr float kShiftDownRpm = 1500.0f;
  static constexpr float kShiftSeconds = 0.25f;
  static constexpr float kShiftDip = 0.12f;  // share of the new gear's revs lost at the dip's bottom
  static constexpr float kFreeRevRpm = 2600.0f;  // what a full pedal adds at a standstill

  // One step of `dt` seconds. `speedKmh` is along the heading (negative reversing); `gas` and
  // `brake` 0..1 (brake at a standstill reverses). Non-finite inputs read as 0.
  EngineRevs step(bool running, float speedKmh, float gas, float brake, float maxSpeedKmh, float dt);
  // Back to neutral with the engine off (another vehicle, a new level).
  void reset() { *this = Gearbox{}; }
  int gear() const { return gear_; }

 private:
  float rpmInGear(int gear, float speedKmh, float maxSpeedKmh) const;
  int gear_ = 0;
  float shiftLeft_ = 0.0f;   // seconds of the shift in progress
  float shiftFromRpm_ = 0.0f;
};

}  // namespace platform
