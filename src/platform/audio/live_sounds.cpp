// live_sounds.cpp - engine, skids, knocks, splashes and rain, mixed in the callback.
#include "platform/audio/live_sounds.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/loudness.h"

namespace platform {
namespace {

// Holds the game's latest wishes in atomics and turns them into sound when the mixer asks. mixInto
// splits a request into blocks; for each, render clears the buffer, reads the atomics, passes the
// engine its targets, starts newly triggered hits, and lets each sound add itself on top. Skid and
// rain levels, filters, phases and hit ages carry over from block to block and are touched only
// while rendering, so render and mixInto must not run concurrently. Non-finite control values are
// turned to zero before they reach the filters or the mix.
float unitClamp(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }

// Moves `level` toward `target` by at most `step`.
float glide(float level, float target, float step) {
  // The min and max stop the level at the target, so a step larger than the remaining distance, as
  // a long block can give, does not overshoot.
  return target > level ? std::min(target, level + step) : std::max(target, level - step);
}

}  // namespace

// The scratch buffer gets its full size here, so mixInto never has to grow it in the callback.
LiveSounds::LiveSounds(int sampleRate)
    : rate_(static_cast<float>(std::max(8000, sampleRate))), engine_(sampleRate), scratch_(kMaxBlock) {}

void LiveSounds::setVehicle(const VehicleSound& sound) {
  // Only non-finite revs are replaced here; the range is enforced later by EngineNote::setTarget.
  rpm_.store(std::isfinite(sound.rpm) ? sound.rpm : 0.0f, std::memory_order_relaxed);
  throttle_.store(unitClamp(sound.throttle), std::memory_order_relaxed);
  skid_.store(unitClamp(sound.skid), std::memory_order_relaxed);
  skidOnHard_.store(sound.skidOnHard, std::memory_order_relaxed);
  running_.store(sound.engineRunning, std::memory_order_release);
}

void LiveSounds::trigger(SoundEvent event, float strength) {
  strength = unitClamp(strength);
  if (strength <= 0.0f) return;
  if (event == SoundEvent::Impact) {
    impactStrength_.store(strength, std::memory_order_relaxed);
    // The strength is stored first and the count released after it, so a render that sees the new
    // count also sees this strength or a later one.
    impactCount_.fetch_add(1, std::memory_order_release);
  } else {
    splashStrength_.store(strength, std::memory_order_relaxed);
    splashCount_.fetch_add(1, std::memory_order_release);
  }
}

void LiveSounds::setEffectsVolume(float volume) { volume_.store(unitClamp(volume), std::memory_order_relaxed); }

void LiveSounds::render(float* out, size_t frames) {
  std::fill(out, out + frames, 0.0f);
  const float gain = volume_.load(std::memory_order_relaxed);
  engine_.setTarget(running_.load(std::memory_order_acquire), rpm_.load(std::memory_order_relaxed),
                    throttle_.load(std::memory_order_relaxed));
  // The target is set before this test, so an engine that has just been switched on sounds in this
  // same block.
  if (engine_.audible()) engine_.render(out, frames, gain);
  // Comparing for inequality keeps working when the counter wraps. Several knocks between two
  // renders merge into one with the latest strength, and a new knock restarts one still sounding.
  if (const uint32_t n = impactCount_.load(std::memory_order_acquire); n != impactsSeen_) {
    impactsSeen_ = n;
    // Replacing the whole Hit also resets its filter, so the tuning has to follow this line.
    impact_ = Hit{true, 0.0f, impactStrength_.load(std::memory_order_relaxed), {}, 0.0};
    impact_.filter.tune(400.0f, rate_, 1.0f);
  }
  if (const uint32_t n = splashCount_.load(std::memory_order_acquire); n != splashesSeen_) {
    splashesSeen_ = n;
    splash_ = Hit{true, 0.0f, splashStrength_.load(std::memory_order_relaxed), {}, 0.0};
  }
  renderSkid(out, frames, gain);
  renderRain(out, frames, gain);
  if (impact_.active) renderImpact(out, frames, gain);
  if (splash_.active) renderSplash(out, frames, gain);
}

void LiveSounds::mixInto(int16_t* frames, size_t count, int channels) {
  channels = std::max(1, channels);
  // Blocks are capped at the scratch size: 2500 frames are rendered as 1024, 1024 and 452, with
  // the controls read afresh for each.
  for (size_t start = 0; start < count; start += kMaxBlock) {
    const size_t n = std::min(kMaxBlock, count - start);
    render(scratch_.data(), n);
    for (size_t i = 0; i < n; ++i) {
      const float v = scratch_[i] * 32767.0f;
      if (v == 0.0f) continue;
      for (int c = 0; c < channels; ++c) {
        int16_t& s = frames[(start + i) * static_cast<size_t>(channels) + static_cast<size_t>(c)];
        // The sum is clamped as a float before the cast, so loud mixes saturate instead of
        // wrapping: 30000 plus 6553 is stored as 32767.
        s = static_cast<int16_t>(std::clamp(static_cast<float>(s) + v, -32768.0f, 32767.0f));
      }
    }
  }
}

void LiveSounds::renderSkid(float* out, size_t frames, float gain) {
  const float target = skid_.load(std::memory_order_relaxed);
  const bool hard = skidOnHard_.load(std::memory_order_relaxed);
  // The step covers the whole block: 480 frames at 48 kHz move the level by about 0.17, so a full
  // swing takes 60 ms.
  const float step = static_cast<float>(frames) / (0.06f * rate_);
  const float from = skidLevel_;
  skidLevel_ = glide(skidLevel_, target, step);
  // Both ends are tested so that the block in which the level falls to zero is still rendered as a
  // ramp.
  if (from <= 0.0f && skidLevel_ <= 0.0f) return;
  skidFilter_.tune(hard ? 1900.0f : 2000.0f, rate_, hard ? 0.15f : 1.4f);
  const float noiseGain = kClipLoudness * (hard ? 1.2f : 7.5f);
  const float toneGain = hard ? kClipLoudness * 1.6f : 0.0f;
  for (size_t i = 0; i < frames; ++i) {
    // Interpolating from the old level to the new one avoids an audible step at block boundaries.
    const float level = from + (skidLevel_ - from) * static_cast<float>(i) / static_cast<float>(frames);
    float v = noiseGain * skidFilter_.step(noise_.next());
    if (toneGain > 0.0f) {
      // The squeal wavers: its pitch wanders a few per cent with the noise.
      squealPhase_ += (1450.0f + 60.0f * noise_.next()) / rate_;
      if (squealPhase_ >= 1.0f) squealPhase_ -= 1.0f;
      v += toneGain * std::sin(synth::kTwoPi * squealPhase_);
    }
    // Squaring the level keeps slight slips quiet: a level of 0.5 plays at a quarter of the full
    // amplitude.
    out[i] += gain * level * level * v;
  }
}

void LiveSounds::renderRain(float* out, size_t frames, float gain) {
  const float target = rain_.load(std::memory_order_relaxed) ? 1.0f : 0.0f;
  const float from = rainLevel_;
  rainLevel_ = glide(rainLevel_, target, static_cast<float>(frames) / rate_);  // a second to fade
  if (from <= 0.0f && rainLevel_ <= 0.0f) return;
  rainFilter_.tune(2500.0f, rate_, 1.4f);
  dropFilter_.tune(3800.0f, rate_, 0.08f);
  const float lowCoefficient = synth::lowPassCoefficient(5000.0f, rate_);
  const float dropChance = 120.0f / rate_;  // drops a second
  for (size_t i = 0; i < frames; ++i) {
    const float level = from + (rainLevel_ - from) * static_cast<float>(i) / static_cast<float>(frames);
    const float hiss = rainLow_.step(rainFilter_.step(noise_.next()), lowCoefficient);
    const float drop = noise_.unit() < dropChance ? noise_.next() * 6.0f : 0.0f;
    // The drop filter is stepped on every sample, mostly with zero input, so each drop rings on
    // after its single-sample impulse.
    out[i] += gain * level * kClipLoudness * (1.8f * hiss + 0.5f * dropFilter_.step(drop));
  }
}

void LiveSounds::renderImpact(float* out, size_t frames, float gain) {
  // A thump falling from 110 to 50 Hz with a noisy knock on top; gone in about 0.35 s.
  const float dt = 1.0f / rate_;
  for (size_t i = 0; i < frames; ++i, impact_.age += dt) {
    const float t = impact_.age;
    const float hz = 50.0f + 60.0f * std::exp(-t / 0.04f);
    // The phase is accumulated because the pitch changes; computing it as hz times t would bend
    // the sweep wrongly.
    impact_.phase += hz * dt;
    const float body = std::sin(synth::kTwoPi * static_cast<float>(impact_.phase)) * std::exp(-t / 0.07f);
    const float knock = impact_.filter.step(noise_.next()) * std::exp(-t / 0.02f);
    out[i] += gain * impact_.strength * kClipLoudness * 3.0f * (body + 1.5f * knock);
  }
  // Tested once per block, so the tail runs to the block's end; by 0.35 s the thump has decayed to
  // under 1 per cent.
  if (impact_.age > 0.35f) impact_.active = false;
}

void LiveSounds::renderSplash(float* out, size_t frames, float gain) {
  // Noise whose band sweeps from 3 kHz down to 500 Hz over half a second.
  const float dt = 1.0f / rate_;
  for (size_t i = 0; i < frames; ++i, splash_.age += dt) {
    const float t = splash_.age;
    // Retuning every 32 samples spares the cost of doing it on each one. Index 0 always tunes,
    // which a freshly started splash relies on because its filter is new.
    if ((i & 31) == 0) splash_.filter.tune(500.0f + 2500.0f * std::exp(-t / 0.15f), rate_, 0.9f);
    // A 10 ms linear rise from zero avoids a click at the start, and the exponential decay leaves
    // under 1 per cent by the 0.8 s cut-off.
    const float env = std::min(1.0f, t / 0.01f) * std::exp(-t / 0.16f);
    out[i] += gain * splash_.strength * kClipLoudness * 5.5f * env * splash_.filter.step(noise_.next());
  }
  if (splash_.age > 0.8f) splash_.active = false;
}

}  // namespace platform
