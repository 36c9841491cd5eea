// audio_output.h - where audio sources send their sound. The headless backend plays nothing
// (the sources trace what they are asked); the window backend mixes synthesised clips and the
// live sounds (live_sounds.h).
#pragma once
#include <cstdint>
#include <string>

#include "platform/audio/vehicle_sound.h"

namespace platform {

class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  // --- Clips: `voice` identifies the source (its component handle stamp); one clip per voice --
  virtual void play(uint32_t voice, const std::string& clip, float volume, bool loop) = 0;
  virtual void stop(uint32_t voice) = 0;
  virtual void setVolume(uint32_t voice, float volume) = 0;

  // --- Live sounds: the player's vehicle (sent every frame), one-off events, the weather, and
  // the effects volume that scales them (0..1). An output without them ignores these. ----------
  virtual void setVehicleSound(const VehicleSound&) {}
  virtual void soundEvent(SoundEvent, float /*strength*/) {}
  virtual void setRain(bool /*on*/) {}
  virtual void setEffectsVolume(float /*volume*/) {}
};

class NullAudioOutput : public AudioOutput {
 public:
  void play(uint32_t, const std::string&, float, bool) override {}
  void stop(uint32_t) override {}
  void setVolume(uint32_t, float) override {}
};

}  // namespace platform
