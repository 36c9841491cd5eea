// loudness.cpp - gated RMS and normalisation with a soft peak limit.
#include "platform/audio/loudness.h"

#include <algorithm>
#include <cmath>

namespace platform {

float gatedLoudness(std::span<const float> samples, int rate) {
  if (samples.empty()) return 0.0f;
  const size_t window = std::max<size_t>(1, static_cast<size_t>(rate) / 50);
  std::vector<double> energy;  // mean square per window
  for (size_t start = 0; start < samples.size(); start += window) {
    const size_t end = std::min(samples.size(), start + window);
    double sum = 0.0;
    for (size_t i = start; i < end; ++i) sum += static_cast<double>(samples[i]) * samples[i];
    energy.push_back(sum / static_cast<double>(end - start));
  }
  const double loudest = *std::max_element(energy.begin(), energy.end());
  if (loudest <= 0.0) return 0.0f;
  const double gate = loudest * 0.01;  // -20 dB
  double sum = 0.0;
  size_t kept = 0;
  for (double e : energy)
    if (e >= gate) sum += e, ++kept;
  return static_cast<float>(std::sqrt(sum / static_cast<double>(kept)));
}

float softPeakLimit(float v) {
  // Above the knee, peaks bend smoothly toward kClipPeak rather than being cut flat.
  constexpr float kKnee = 0.6f;
  constexpr float kRoom = kClipPeak - kKnee;
  const float a = std::fabs(v);
  if (a > kKnee) v = std::copysign(kKnee + kRoom * std::tanh((a - kKnee) / kRoom), v);
  return v;
}

float normalisingGain(std::span<const float> samples, int rate, float target) {
  const float now = gatedLoudness(samples, rate);
  if (now <= 0.0f) return 1.0f;
  std::vector<float> limited(samples.size());
  float gain = target / now;
  float applied = gain;
  // Rounding off the peaks of a sharp sound (a click) takes some loudness with it: a few
  // rounds of making up for it bring it to the target as far as the peak limit allows.
  for (int round = 0; round < 4; ++round) {
    applied = gain;
    for (size_t i = 0; i < samples.size(); ++i) limited[i] = softPeakLimit(samples[i] * gain);
    const float reached = gatedLoudness(limited, rate);
    if (reached >= target * 0.98f || reached <= 0.0f) break;
    gain *= target / reached;
  }
  return applied;
}

void normaliseLoudness(std::vector<float>& samples, int rate, float target) {
  if (gatedLoudness(samples, rate) <= 0.0f) return;  // silence stays silence
  const float gain = normalisingGain(samples, rate, target);
  for (float& v : samples) v = softPeakLimit(v * gain);
}

}  // namespace platform
