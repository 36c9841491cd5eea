// live_sounds.h - the sounds made while the game runs rather than played from a clip: the
// player's engine, tyre skids, knocks, splashes and rain, mixed a block at a time.
//
// The game thread sets what should sound (setVehicle, setRain, trigger, setEffectsVolume);
// the audio thread calls mixInto from the mixer callback. The two meet only in atomics, so
// neither ever waits for the other; nothing allocates after construction.
//   - Skids: noise, band-passed low and wide on loose ground (a hiss), narrow and higher with
//     a wavering tone on hard ground (a squeal); loudness follows the slip.
//   - Knocks: a short low thump with a little noise, its loudness by the impulse.
//   - Splashes: a burst of noise whose band falls from bright to dull.
//   - Rain: steady filtered noise with scattered drops, faded in and out over a second.
// Every live sound sits at about the loudness of a clip (loudness.h) at full strength, the
// rain (a background) some 6 dB below; the effects volume scales them all.
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/audio/engine_note.h"
#include "platform/audio/synth_parts.h"
#include "platform/audio/vehicle_sound.h"

namespace platform {

class LiveSounds {
 public:
  static constexpr size_t kMaxBlock = 1024;

  explicit LiveSounds(int sampleRate);

  // --- Game thread ------------------------------------------------------------------------------
  void setVehicle(const VehicleSound& sound);
  void setRain(bool on) { rain_.store(on, std::memory_order_relaxed); }
  void trigger(SoundEvent event, float strength);
  void setEffectsVolume(float volume);

  // --- Audio thread -----------------------------------------------------------------------------
  // Renders `frames` mono samples (silence included) into `out`, overwriting it.
  void render(float* out, size_t frames);
  // Adds the live sounds to interleaved 16-bit frames (any channel count), saturating.
  void mixInto(int16_t* frames, size_t count, int channels);

 private:
  struct Hit {  // a knock or a splash in progress
    bool active = false;
    float age = 0.0f, strength = 0.0f;
    synth::StateVariable filter;
    double phase = 0.0;
  };
  void renderSkid(float* out, size_t frames, float gain);
  void renderRain(float* out, size_t frames, float gain);
  void renderImpact(float* out, size_t frames, float gain);
  void renderSplash(float* out, size_t frames, float gain);

  float rate_;
  // Written by the game thread.
  std::atomic<bool> running_{false};
  std::atomic<float> rpm_{0.0f}, throttle_{0.0f}, skid_{0.0f}, volume_{1.0f};
  std::atomic<bool> skidOnHard_{false}, rain_{false};
  std::atomic<uint32_t> impactCount_{0}, splashCount_{0};
  std::atomic<float> impactStrength_{0.0f}, splashStrength_{0.0f};
  // The audio thread's own.
  EngineNote engine_;
  uint32_t impactsSeen_ = 0, splashesSeen_ = 0;
  float skidLevel_ = 0.0f, rainLevel_ = 0.0f, squealPhase_ = 0.0f;
  synth::Noise noise_{0x2545f491u};
  synth::StateVariable skidFilter_, rainFilter_, dropFilter_;
  synth::OnePole rainLow_;
  Hit impact_, splash_;
  std::vector<float> scratch_;
};

}  // namespace platform
