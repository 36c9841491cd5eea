// vehicle_sound_feed.cpp - from the active vehicle's speed, pedals, wheels and body to sound.
#include "platform/vehicle/vehicle_sound_feed.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/object.h"
#include "platform/audio/audio_output.h"
#include "platform/physics/rigid_body.h"
#include "platform/services.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/wheel_collider.h"

namespace platform {
namespace {

// Turns each step of the active vehicle into a continuous sound state (engine, gear, skid) and
// one-off impact and splash events. Events come from comparing this step with the remembered
// velocity, position and wheel contacts, so that memory is dropped whenever the vehicle changes or
// disappears. The state is published every step, and with no vehicle it is a default one.
constexpr float kSlipFloor = 0.1f;     // slides below this are the tyres working, not skidding
constexpr float kSkidFullKmh = 15.0f;  // a slide reaches full voice at this speed
constexpr float kDrivingAccel = 12.0f;  // m/s² of braking or pulling that is no knock
constexpr float kTeleportMetres = 1.0f;  // a step that moves further than its speeds allow

}  // namespace

// The two event timers are left running, so the minimum gap between events also holds across a
// change of vehicle.
void VehicleSoundFeed::forget() {
  gearbox_.reset();
  vehicle_ = {};
  haveVelocity_ = false;
  grounded_ = {};
  inWater_ = {};
}

void VehicleSoundFeed::step(float dt) {
  if (!std::isfinite(dt) || dt < 0.0f) dt = 0.0f;
  VehicleController* vehicle = VehicleController::active();
  VehicleSound sound;
  if (!vehicle) {
    forget();
  } else {
    if (vehicle->handle() != vehicle_) {
      forget();
      vehicle_ = vehicle->handle();
    }
    const VehicleInput input = vehicle->effectiveInput();
    const float kmh = vehicle->speedKmh();
    const EngineRevs revs =
        gearbox_.step(vehicle->engineRunning(), kmh, input.gas, input.brake, vehicle->maxSpeed, dt);
    sound.engineRunning = vehicle->engineRunning();
    sound.rpm = revs.rpm;
    sound.throttle = revs.load;
    sound.gear = revs.gear;

    sinceKnock_ += dt, sinceSplash_ += dt;
    const std::array<WheelCollider*, kWheelSlots> wheels = vehicle->resolveWheels();
    float impact = 0.0f, splash = 0.0f;
    auto* body = vehicle->object().getComponent<RigidBody>();
    const glm::vec3 velocity = body ? body->velocity() : glm::vec3(0.0f);
    const glm::vec3 position = vehicle->object().position();
    // A respawn moves the vehicle and stops it at once: that is no knock.
    const float travelled = glm::length(position - position_);
    // From 20 m/s to rest in 0.02 s allows 0.4 m plus the 1 m margin. Moving further clears the
    // flag, which skips landing, splash and knock for this step only, as it is set again below.
    if (haveVelocity_ && travelled > (glm::length(velocity_) + glm::length(velocity)) * dt + kTeleportMetres)
      haveVelocity_ = false;
    for (size_t i = 0; i < kWheelSlots; ++i) {
      const WheelCollider* w = wheels[i];
      if (!w) continue;
      const WheelCollider::State& s = w->state();
      if (s.grounded && s.slip > kSlipFloor) {
        // A slip of 0.55 gives 0.45 / 0.9 * 1.5 = 0.75, and at 7.5 km/h half of that. The slip
        // part is already full at 0.7.
        const float skid = std::min(1.0f, (s.slip - kSlipFloor) / (1.0f - kSlipFloor) * 1.5f) *
                           std::min(1.0f, std::fabs(kmh) / kSkidFullKmh);
        if (skid > sound.skid) sound.skid = skid, sound.skidOnHard = s.onHardGround;
      }
      if (dt > 0.0f && haveVelocity_) {
        // The fall speed comes from the previous step, since the ground may already have stopped
        // the body in this one. Landing 2 m/s above the threshold gives 0.25 + 0.15 = 0.4.
        if (s.grounded && !grounded_[i] && -velocity_.y > kLandingSpeed)
          impact = std::max(impact, (-velocity_.y - kLandingSpeed) / 8.0f + 0.15f);
        if (s.inWater && !inWater_[i] && std::fabs(kmh) > kSplashKmh) splash = std::max(splash, std::fabs(kmh) / 40.0f);
      }
      grounded_[i] = s.grounded;
      inWater_[i] = s.inWater;
    }
    if (dt > 0.0f && haveVelocity_) {
      // Ordinary driving may change the velocity by 12 m/s², which is 0.24 m/s in a 0.02 s step;
      // only the excess counts as a knock.
      const float knock = glm::length(velocity - velocity_) - kDrivingAccel * dt;
      if (knock > kKnockDeltaV) impact = std::max(impact, (knock - kKnockDeltaV) / 8.0f + 0.2f);
    }
    // A step of zero length keeps the older velocity and position for the next real step to
    // compare with.
    if (dt > 0.0f) {
      velocity_ = velocity;
      position_ = position;
      haveVelocity_ = body != nullptr;
    }
    // An impact inside the gap is dropped, not postponed, and does not restart the timer.
    if (impact > 0.0f && sinceKnock_ >= kEventGap) {
      audio().soundEvent(SoundEvent::Impact, std::min(1.0f, impact));
      sinceKnock_ = 0.0f;
    }
    if (splash > 0.0f && sinceSplash_ >= kEventGap) {
      audio().soundEvent(SoundEvent::Splash, std::min(1.0f, splash));
      sinceSplash_ = 0.0f;
    }
  }
  last_ = sound;
  audio().setVehicleSound(sound);
}

}  // namespace platform
