// engine_note.h - the engine note, synthesised a block at a time from revs and load.
//
// The note is the firing frequency of a four-stroke four-cylinder engine (two firings a
// revolution: rpm / 30 Hz) and its harmonics up to about 5 kHz. The harmonics fall off as
// 1/k^p, with p going from 1.8 at a closed throttle to 0.7 at full, so the note brightens
// as the throttle opens; a little intake noise, pulsed at the firing rate, rides on it.
// Revs and load glide to their targets (tens of milliseconds) so there is no zipper noise;
// the note fades in when the engine starts (revving up from the starter) and out as it dies.
// Pure C++ with no allocation after construction: safe in a mixer callback.
#pragma once
#include <cstddef>

#include "platform/audio/synth_parts.h"

namespace platform {

class EngineNote {
 public:
  static constexpr int kMaxHarmonics = 24;
  static constexpr float kTopHarmonicHz = 5000.0f;
  static constexpr float kIdleRpm = 850.0f;
  static constexpr float kMaxRpm = 9000.0f;

  explicit EngineNote(int sampleRate);

  // Where the note should go; the next render glides there. Values are clamped.
  void setTarget(bool running, float rpm, float throttle);

  // Adds `frames` mono samples (about kClipLoudness loud at full volume) times `gain` into `out`.
  void render(float* out, size_t frames, float gain);

  // Whether anything is still sounding (running, or fading out).
  bool audible() const { return level_ > 1e-4f || running_; }
  float currentRpm() const { return rpm_; }

 private:
  void updateHarmonics();

  float rate_;
  bool running_ = false;
  float targetRpm_ = 0.0f, targetThrottle_ = 0.0f;
  float rpm_ = 0.0f, throttle_ = 0.0f, level_ = 0.0f;
  double phase_ = 0.0;  // firing cycles, 0..1
  float amplitude_[kMaxHarmonics] = {};
  int harmonics_ = 0;
  synth::Noise noise_{0x51a7e5u};
  synth::OnePole intake_;
};

}  // namespace platform
