// vehicle_sound.h - what the audio needs to know of the player's vehicle and the weather to
// voice them: the engine's revs and load, tyre slip, and one-off knocks and splashes.
//
// The vehicle side fills these in each frame (it owns the drivetrain model); the audio side
// never sees a vehicle. All values are clamped by the receiver.
#pragma once

namespace platform {

struct VehicleSound {
  bool engineRunning = false;
  float rpm = 0.0f;       // crankshaft revolutions a minute
  float throttle = 0.0f;  // 0..1: the engine's load; brightens the note
  int gear = 0;           // -1 reverse, 0 neutral, 1.. forward (for traces and tests)
  float skid = 0.0f;      // 0..1: how hard the tyres slide
  bool skidOnHard = false;  // rock and track squeal; loose ground hisses
};

enum class SoundEvent {
  Impact,  // a knock or a landing; strength 0..1 from the impulse
  Splash,  // a wheel running into water; strength 0..1 from the speed
};

}  // namespace platform
