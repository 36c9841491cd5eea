// synth_parts.h - the small building blocks every generator shares: a seeded noise source,
// a sine oscillator that needs no std::sin per sample, and two simple filters.
//
// All of them run on plain floats with no allocation, so the mixer callback can use them.
#pragma once
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string_view>

namespace platform::synth {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

// FNV-1a of a name, never 0: the seed that makes a clip sound the same every run.
inline uint32_t nameSeed(std::string_view name) {
  uint32_t h = 2166136261u;
  for (unsigned char c : name) h = (h ^ c) * 16777619u;
  return h ? h : 1u;
}

// xorshift32 noise, uniform in [-1, 1).
struct Noise {
  uint32_t state = 1u;
  explicit Noise(uint32_t seed = 1u) : state(seed ? seed : 1u) {}
  float next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<float>(state) / 2147483648.0f - 1.0f;
  }
  // Uniform in [0, 1).
  float unit() { return 0.5f * (next() + 1.0f); }
  int below(int n) { return static_cast<int>(unit() * static_cast<float>(n)) % (n > 0 ? n : 1); }
};

// A sine at a fixed frequency by rotation (two multiplies a sample); exact enough for the few
// seconds a note lasts. Restart it to change pitch.
struct Rotor {
  double s = 0.0, c = 1.0, ds = 0.0, dc = 1.0;
  Rotor() = default;
  Rotor(double hz, double rate, double phase = 0.0) {
    const double w = 2.0 * std::numbers::pi * hz / rate;
    ds = std::sin(w), dc = std::cos(w);
    s = std::sin(phase), c = std::cos(phase);
  }
  float next() {
    const float out = static_cast<float>(s);
    const double ns = s * dc + c * ds;
    c = c * dc - s * ds;
    s = ns;
    return out;
  }
};

// One-pole low-pass; `coefficient` from lowPassCoefficient().
struct OnePole {
  float y = 0.0f;
  float step(float x, float coefficient) { return y += coefficient * (x - y); }
};
inline float lowPassCoefficient(float hz, float rate) { return 1.0f - std::exp(-kTwoPi * hz / rate); }

// Chamberlin state-variable filter: low, band and high outputs at once. Stable for
// hz up to about a sixth of the sample rate, which is all the generators ask of it.
struct StateVariable {
  float low = 0.0f, band = 0.0f;
  float f = 0.1f, q = 1.0f;  // q is the damping: 2 = none, smaller rings more
  void tune(float hz, float rate, float damping) {
    f = 2.0f * std::sin(std::numbers::pi_v<float> * std::fmin(hz, rate / 6.0f) / rate);
    q = damping;
  }
  // Returns the band output; low and high are left in the fields.
  float step(float x) {
    low += f * band;
    const float high = x - low - q * band;
    band += f * high;
    return band;
  }
};

}  // namespace platform::synth
