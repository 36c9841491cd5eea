// vehicle_sound_feed.h - tells the audio output, every frame, what the player's vehicle sounds
// like: the engine's revs, load and gear (engine_revs.h), how hard its tyres slide, knocks and
// landings, and wheels running into water.
//
// It reads the active player vehicle (VehicleController::active()); with none, or its engine
// off, the engine falls silent. A knock is a change of the body's velocity in one step beyond
// what driving does (kKnockDeltaV m/s), or a wheel touching down at more than kLandingSpeed
// m/s; its strength grows with the change. A splash is a wheel entering water above
// kSplashKmh. Knocks and splashes each wait kEventGap seconds before the next, so a shaking
// body does not rattle; a vehicle moved further than its speed allows (a respawn) makes none.
// A step of no time (a paused game) sends the state but detects nothing.
#pragma once
#include <array>

#include <glm/vec3.hpp>

#include "engine/handle.h"
#include "platform/audio/vehicle_sound.h"
#include "platform/vehicle/drive_model.h"
#include "platform/vehicle/engine_revs.h"

namespace platform {

class VehicleSoundFeed {
 public:
  static constexpr float kKnockDeltaV = 2.0f;
  static constexpr float kLandingSpeed = 2.5f;
  static constexpr float kSplashKmh = 5.0f;
  static constexpr float kEventGap = 0.2f;

  // Reads the active vehicle after a physics step of `dt` seconds and sends what it hears to
  // platform::audio().
  void step(float dt);
  // What was sent last.
  const VehicleSound& last() const { return last_; }

 private:
  void forget();
  Gearbox gearbox_;
  eng::Handle vehicle_;
  bool haveVelocity_ = false;
  glm::vec3 velocity_{0.0f}, position_{0.0f};
  std::array<bool, kWheelSlots> grounded_{}, inWater_{};
  float sinceKnock_ = 1e9f, sinceSplash_ = 1e9f;
  VehicleSound last_;
};

}  // namespace platform
