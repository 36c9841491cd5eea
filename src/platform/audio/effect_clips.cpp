// effect_clips.cpp - each effect as a few enveloped partials and filtered noise.
#include "platform/audio/effect_clips.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>

#include "platform/audio/synth_parts.h"

namespace platform {
namespace {

using synth::Noise;
using synth::Rotor;

// Effects are drawn by adding decaying notes and filtered noise into one mono buffer of fixed
// length. renderEffect picks a recipe by name and places its sounds by start time, so those that
// overlap simply sum, and whatever runs past the end is cut. The sums are not limited to the range
// -1 to 1 here; synthesizeClip levels the result afterwards.
struct Partial {
  float ratio;  // of the note's pitch
  float gain;
};

class Canvas {
 public:
  Canvas(size_t frames, int rate) : buf_(frames, 0.0f), rate_(static_cast<float>(rate)) {}

  // A note of partials from `at` seconds: `attack` seconds up, then exponential decay `tau`.
  void note(float at, float hz, float tau, float gain, std::initializer_list<Partial> partials, float attack = 0.003f,
            float vibratoHz = 0.0f, float glideTo = 0.0f, float glideSeconds = 0.0f) {
    const size_t first = static_cast<size_t>(at * rate_);
    // A note stops after six decay times, when it is down to about 0.25% of its gain. The inner
    // min keeps the unsigned subtraction from wrapping: a start beyond the buffer gives zero
    // frames.
    const size_t frames = std::min(buf_.size() - std::min(buf_.size(), first), static_cast<size_t>(tau * 6.0f * rate_));
    std::vector<double> phases(partials.size(), 0.0);
    for (size_t n = 0; n < frames; ++n) {
      const float t = static_cast<float>(n) / rate_;
      float f = hz;
      // The pitch slides linearly, then holds: 480 to 720 Hz over 0.1 s is at 600 Hz after 0.05 s.
      if (glideSeconds > 0.0f) f = hz + (glideTo - hz) * std::min(1.0f, t / glideSeconds);
      if (vibratoHz > 0.0f) f *= 1.0f + 0.03f * std::sin(synth::kTwoPi * vibratoHz * t);
      const float env = gain * std::min(1.0f, t / attack) * std::exp(-t / tau);
      float v = 0.0f;
      size_t k = 0;
      for (const Partial& p : partials) {
        // Phase is accumulated per sample rather than computed as pitch times t, so a glide or
        // vibrato bends the pitch without phase jumps.
        phases[k] += static_cast<double>(f * p.ratio / rate_);
        // Partials near half the sample rate are left out, as they would alias. At 8000 samples a
        // second the limit is 3600 Hz, so a 784 Hz note loses its fifth partial (3920 Hz).
        if (f * p.ratio < rate_ * 0.45f) v += p.gain * static_cast<float>(std::sin(2.0 * std::numbers::pi * phases[k]));
        ++k;
      }
      buf_[first + n] += env * v;
    }
  }

  // Band-passed noise from `at` seconds with decay `tau`.
  void noise(float at, float hz, float tau, float gain, Noise& source, float damping = 0.8f) {
    const size_t first = static_cast<size_t>(at * rate_);
    const size_t frames = std::min(buf_.size() - std::min(buf_.size(), first), static_cast<size_t>(tau * 6.0f * rate_));
    synth::StateVariable f;
    f.tune(hz, rate_, damping);
    // Multiplying by this once per sample follows exp(-t / tau) without an exp call each time.
    const float decay = std::exp(-1.0f / (tau * rate_));
    float env = gain;
    for (size_t n = 0; n < frames; ++n, env *= decay) buf_[first + n] += env * f.step(source.next());
  }

  // Moves the buffer out, so this must be the last call on a canvas.
  std::vector<float> take() { return std::move(buf_); }

 private:
  std::vector<float> buf_;
  float rate_;
};

}  // namespace

// An unknown sound matches no branch and comes back as silence of the asked length, at least one
// frame. The same seed gives the same noise.
std::vector<float> renderEffect(std::string_view sound, size_t frames, int rate, uint32_t seed) {
  Canvas c(std::max<size_t>(frames, 1), rate);
  Noise noise(seed);
  // Ratios that are not whole numbers make this ring like struck metal.
  const std::initializer_list<Partial> kBell = {{1.0f, 1.0f}, {2.76f, 0.3f}, {5.4f, 0.1f}};
  const std::initializer_list<Partial> kSoftSquare = {{1.0f, 1.0f}, {3.0f, 0.25f}, {5.0f, 0.08f}};
  const std::initializer_list<Partial> kBrass = {{1.0f, 1.0f}, {2.0f, 0.55f}, {3.0f, 0.35f}, {4.0f, 0.2f}, {5.0f, 0.1f}};
  if (sound == "click") {
    c.note(0.0f, 1800.0f, 0.008f, 1.0f, {{1.0f, 1.0f}, {2.0f, 0.2f}}, 0.0008f);
    c.noise(0.0f, 3000.0f, 0.004f, 0.5f, noise);
  } else if (sound == "typing") {
    c.noise(0.0f, 3200.0f, 0.006f, 1.0f, noise, 0.5f);
    c.note(0.0f, 1100.0f, 0.01f, 0.4f, {{1.0f, 1.0f}}, 0.0005f);
  } else if (sound == "coin") {
    c.note(0.0f, 987.8f, 0.05f, 0.8f, kSoftSquare);
    c.note(0.07f, 1318.5f, 0.16f, 1.0f, kSoftSquare);
  } else if (sound == "checkpoint") {
    c.note(0.0f, 523.3f, 0.25f, 0.8f, kBell);
    c.note(0.1f, 659.3f, 0.25f, 0.8f, kBell);
    c.note(0.2f, 784.0f, 0.4f, 1.0f, kBell);
  } else if (sound == "fanfare") {
    c.note(0.0f, 392.0f, 0.12f, 0.7f, kBrass, 0.02f);
    c.note(0.15f, 523.3f, 0.12f, 0.7f, kBrass, 0.02f);
    c.note(0.3f, 659.3f, 0.12f, 0.7f, kBrass, 0.02f);
    // Three notes start together as the closing chord, and only this top one has vibrato. Their
    // tails last 2.1 s, so the fanfare needs about 2.55 s to fade fully.
    c.note(0.45f, 784.0f, 0.35f, 1.0f, kBrass, 0.02f, 5.5f);
    c.note(0.45f, 523.3f, 0.35f, 0.5f, kBrass, 0.03f);
    c.note(0.45f, 659.3f, 0.35f, 0.4f, kBrass, 0.03f);
    c.noise(0.45f, 5000.0f, 0.15f, 0.15f, noise);
  } else if (sound == "hoot") {
    const std::initializer_list<Partial> voice = {{1.0f, 1.0f}, {2.0f, 0.4f}, {3.0f, 0.15f}};
    c.note(0.0f, 480.0f, 0.08f, 0.8f, voice, 0.015f, 0.0f, 720.0f, 0.1f);
    c.note(0.18f, 520.0f, 0.08f, 0.8f, voice, 0.015f, 0.0f, 780.0f, 0.1f);
    c.note(0.36f, 700.0f, 0.15f, 1.0f, voice, 0.02f, 7.0f, 560.0f, 0.3f);
  } else if (sound == "clunk") {
    c.note(0.0f, 90.0f, 0.05f, 1.0f, {{1.0f, 1.0f}, {2.3f, 0.3f}}, 0.001f);
    c.note(0.0f, 2400.0f, 0.012f, 0.35f, {{1.0f, 1.0f}, {1.47f, 0.5f}}, 0.0005f);
    c.noise(0.0f, 900.0f, 0.03f, 0.6f, noise);
    c.note(0.06f, 2900.0f, 0.01f, 0.2f, {{1.0f, 1.0f}}, 0.0005f);
  }
  return c.take();
}

}  // namespace platform
