// signal_measures.h - listen-free measures of synthesised sound for the audio tests: the
// fundamental and periodicity by autocorrelation, the spectral centroid by a plain DFT, and
// loudness as the RMS of the loudest stretch.
#pragma once
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace signal_test {

// The frequency whose period best matches the signal with itself, searched in [lo, hi] Hz.
inline float fundamentalHz(const std::vector<float>& x, int rate, float lo, float hi) {
  const int minLag = static_cast<int>(rate / hi), maxLag = static_cast<int>(rate / lo) + 1;
  const size_t n = x.size() - static_cast<size_t>(maxLag) - 1;  // lags run to maxLag + 1
  std::vector<double> r(static_cast<size_t>(maxLag) + 2, 0.0);
  for (int lag = minLag - 1; lag <= maxLag + 1; ++lag) {
    double sum = 0.0, e0 = 0.0, e1 = 0.0;
    for (size_t i = 0; i < n; ++i) {
      sum += x[i] * x[i + static_cast<size_t>(lag)];
      e0 += x[i] * x[i];
      e1 += x[i + static_cast<size_t>(lag)] * x[i + static_cast<size_t>(lag)];
    }
    r[static_cast<size_t>(lag)] = sum / std::sqrt(e0 * e1 + 1e-30);
  }
  // The first lag that comes within 3 % of the best peak: the period, not a multiple of it.
  double best = 0.0;
  for (int lag = minLag; lag <= maxLag; ++lag) best = std::max(best, r[static_cast<size_t>(lag)]);
  int lag = minLag;
  for (int l = minLag; l <= maxLag; ++l)
    if (r[l] >= r[l - 1] && r[l] >= r[l + 1] && r[l] > 0.97 * best) {
      lag = l;
      break;
    }
  // Parabolic interpolation between neighbouring lags.
  const double a = r[lag - 1], b = r[lag], c = r[lag + 1];
  const double offset = (a - 2 * b + c) != 0.0 ? 0.5 * (a - c) / (a - 2 * b + c) : 0.0;
  return static_cast<float>(rate / (lag + offset));
}

// The best normalised autocorrelation over periods of [lo, hi] Hz: near 1 for a steady tone,
// near 0 for noise.
inline float periodicity(const std::vector<float>& x, int rate, float lo, float hi) {
  const int minLag = static_cast<int>(rate / hi), maxLag = static_cast<int>(rate / lo) + 1;
  const size_t n = x.size() - static_cast<size_t>(maxLag);
  double best = -1.0;
  for (int lag = minLag; lag <= maxLag; ++lag) {
    double sum = 0.0, e0 = 0.0, e1 = 0.0;
    for (size_t i = 0; i < n; ++i) {
      sum += x[i] * x[i + static_cast<size_t>(lag)];
      e0 += x[i] * x[i];
      e1 += x[i + static_cast<size_t>(lag)] * x[i + static_cast<size_t>(lag)];
    }
    best = std::max(best, sum / std::sqrt(e0 * e1 + 1e-30));
  }
  return static_cast<float>(best);
}

// Power-weighted mean frequency over [0, maxHz], from a Hann-windowed DFT of the first
// `length` samples.
inline float spectralCentroidHz(const std::vector<float>& x, int rate, size_t length = 2048, float maxHz = 8000.0f) {
  length = std::min(length, x.size());
  const size_t bins = static_cast<size_t>(maxHz * static_cast<float>(length) / static_cast<float>(rate));
  double weighted = 0.0, total = 0.0;
  for (size_t k = 1; k < bins; ++k) {
    double re = 0.0, im = 0.0;
    for (size_t i = 0; i < length; ++i) {
      const double w = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * i / (length - 1));
      const double phase = 2.0 * std::numbers::pi * static_cast<double>(k * i) / static_cast<double>(length);
      re += w * x[i] * std::cos(phase);
      im -= w * x[i] * std::sin(phase);
    }
    const double power = re * re + im * im;
    weighted += power * static_cast<double>(k) * rate / static_cast<double>(length);
    total += power;
  }
  return total > 0.0 ? static_cast<float>(weighted / total) : 0.0f;
}

inline float loudestRms(const std::vector<float>& x, int rate, float seconds = 0.1f) {
  const size_t window = std::min(x.size(), static_cast<size_t>(seconds * static_cast<float>(rate)));
  if (window == 0) return 0.0f;
  double sum = 0.0, best = 0.0;
  for (size_t i = 0; i < x.size(); ++i) {
    sum += static_cast<double>(x[i]) * x[i];
    if (i >= window) sum -= static_cast<double>(x[i - window]) * x[i - window];
    if (i + 1 >= window) best = std::max(best, sum);
  }
  return static_cast<float>(std::sqrt(std::max(0.0, best) / static_cast<double>(window)));
}

inline float decibels(float ratio) { return 20.0f * std::log10(std::max(ratio, 1e-9f)); }

}  // namespace signal_test
