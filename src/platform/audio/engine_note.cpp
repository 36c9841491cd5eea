// engine_note.cpp - additive harmonics of the firing frequency, smoothed per block.
#include "platform/audio/engine_note.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/loudness.h"

namespace platform {
namespace {

// Builds the sound by summing sine harmonics and pulsed noise. setTarget only records where to go;
// render moves the smoothed revs, throttle and level one step per block, has updateHarmonics
// rebuild the amplitude table from them, then runs the sample loop on that table. Phase and
// smoothed values persist between calls, so each buffer carries on where the last ended. None of
// this state is synchronised, so setTarget and render belong on one thread.
constexpr size_t kBlock = 32;             // parameters are updated once a block
constexpr float kRpmGlideSeconds = 0.04f;
constexpr float kThrottleGlideSeconds = 0.03f;
constexpr float kFadeInSeconds = 0.15f;
constexpr float kFadeOutSeconds = 0.3f;
constexpr float kStarterRpm = 300.0f;     // where the revs start from when the engine catches

// A NaN would pass through std::clamp, so non-finite input becomes lo; infinity therefore gives
// the lowest value, not the highest.
float clampFinite(float v, float lo, float hi) { return std::isfinite(v) ? std::clamp(v, lo, hi) : lo; }

}  // namespace

EngineNote::EngineNote(int sampleRate) : rate_(static_cast<float>(std::max(8000, sampleRate))) {}

void EngineNote::setTarget(bool running, float rpm, float throttle) {
  // The revs jump to the starter speed only from near silence; a restart during the fade-out
  // glides on from the current revs instead.
  if (running && !running_ && level_ < 1e-3f) rpm_ = kStarterRpm;
  running_ = running;
  targetRpm_ = running ? clampFinite(rpm, kStarterRpm, kMaxRpm) : 0.0f;
  targetThrottle_ = running ? clampFinite(throttle, 0.0f, 1.0f) : 0.0f;
}

void EngineNote::updateHarmonics() {
  const float fundamental = std::max(1.0f, rpm_ / 30.0f);
  const float ceiling = std::min(kTopHarmonicHz, rate_ * 0.45f);
  // At 3000 rpm the fundamental is 100 Hz and 50 harmonics would fit under 5 kHz, so the table
  // size caps them at 24; at 9000 rpm, 300 Hz leaves 16.
  harmonics_ = std::clamp(static_cast<int>(ceiling / fundamental), 1, kMaxHarmonics);
  const float p = 1.8f - 1.1f * throttle_;
  float power = 0.0f;
  for (int k = 0; k < harmonics_; ++k) {
    amplitude_[k] = std::pow(static_cast<float>(k + 1), -p);
    power += amplitude_[k] * amplitude_[k];
  }
  // Same power whatever the brightness, a little louder under load; sqrt(2) for the sines' RMS.
  const float norm = kClipLoudness * std::sqrt(2.0f) * (0.75f + 0.25f * throttle_) / std::sqrt(power);
  for (int k = 0; k < harmonics_; ++k) amplitude_[k] *= norm;
}

void EngineNote::render(float* out, size_t frames, float gain) {
  const float rpmStep = 1.0f - std::exp(-static_cast<float>(kBlock) / (kRpmGlideSeconds * rate_));
  const float throttleStep = 1.0f - std::exp(-static_cast<float>(kBlock) / (kThrottleGlideSeconds * rate_));
  const float levelStep = static_cast<float>(kBlock) / ((running_ ? kFadeInSeconds : kFadeOutSeconds) * rate_);
  const float intakeCoefficient = synth::lowPassCoefficient(1200.0f, rate_);
  for (size_t start = 0; start < frames; start += kBlock) {
    const size_t n = std::min(kBlock, frames - start);
    rpm_ += (targetRpm_ - rpm_) * rpmStep;
    throttle_ += (targetThrottle_ - throttle_) * throttleStep;
    const float targetLevel = running_ ? 1.0f : 0.0f;
    level_ = targetLevel > level_ ? std::min(targetLevel, level_ + levelStep) : std::max(targetLevel, level_ - levelStep);
    // Checked after the level has moved, so a starting engine is already above zero here and is
    // not skipped.
    if (level_ <= 0.0f && !running_) {
      phase_ = 0.0;
      continue;
    }
    updateHarmonics();
    const double step = static_cast<double>(rpm_) / 30.0 / rate_;
    const float noiseGain = kClipLoudness * (0.15f + 0.35f * throttle_);
    const float g = gain * level_;
    for (size_t i = 0; i < n; ++i) {
      // sin(k x) by the angle-addition recurrence from sin x and cos x.
      const float x = synth::kTwoPi * static_cast<float>(phase_);
      const float s1 = std::sin(x), c1 = std::cos(x);
      float s = s1, c = c1, v = amplitude_[0] * s1;
      for (int k = 1; k < harmonics_; ++k) {
        const float ns = s * c1 + c * s1;
        c = c * c1 - s * s1;
        s = ns;
        v += amplitude_[k] * s;
      }
      // Intake noise, loudest just after each firing.
      const float pulse = 1.0f - static_cast<float>(phase_);
      v += noiseGain * pulse * pulse * intake_.step(noise_.next(), intakeCoefficient);
      out[start + i] += g * v;
      phase_ += step;
      // One subtraction is enough: 9000 rpm at the lowest rate, 8000 Hz, advances the phase by
      // just 0.0375 a sample.
      if (phase_ >= 1.0) phase_ -= 1.0;
    }
  }
}

}  // namespace platform
