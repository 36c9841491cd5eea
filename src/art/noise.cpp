// noise.cpp - lattice hashes, value, gradient and cellular noise that wrap at their period.
#include "art/noise.h"

#include <cmath>

namespace art {
namespace {

// Computes repeating noise from a hash of integer lattice points. The single-layer functions split
// a position into a cell and a fraction, wrap the cell's coordinates, hash them and combine the
// results; the fractal functions sum layers of those. There is no stored state. Wrapping takes the
// remainder twice so that negative cells work too: -1 with period 4 gives 3. A period of 0 or less
// turns the wrapping off.
int wrap(int v, int period) { return period > 0 ? ((v % period) + period) % period : v; }

// This curve has zero slope and curvature at 0 and 1, so neighbouring cells join without visible
// creases.
float fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }

float lerp(float a, float b, float t) { return a + (b - a) * t; }

}  // namespace

uint32_t latticeHash(int x, int y, uint32_t seed) {
  // Unsigned arithmetic wraps by definition, so overflow and negative coordinates give the same
  // hash everywhere.
  uint32_t h = seed * 0x9E3779B1u ^ static_cast<uint32_t>(x) * 0x85EBCA77u ^ static_cast<uint32_t>(y) * 0xC2B2AE3Du;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  h ^= h >> 15;
  return h;
}

// Dropping 8 bits leaves 24, which a float holds exactly; the largest, 16777215, gives exactly 1.
float latticeUnit(int x, int y, uint32_t seed) { return static_cast<float>(latticeHash(x, y, seed) >> 8) / 16777215.0f; }

float valueNoise(float x, float y, int period, uint32_t seed) {
  const float fx = std::floor(x), fy = std::floor(y);
  const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
  const float tx = fade(x - fx), ty = fade(y - fy);
  // The far corner wraps after the 1 is added: with period 4, cell 3 uses corners 3 and 0, the
  // corner that cell 0 starts from.
  const int x0 = wrap(ix, period), x1 = wrap(ix + 1, period);
  const int y0 = wrap(iy, period), y1 = wrap(iy + 1, period);
  const float a = latticeUnit(x0, y0, seed), b = latticeUnit(x1, y0, seed);
  const float c = latticeUnit(x0, y1, seed), d = latticeUnit(x1, y1, seed);
  return lerp(lerp(a, b, tx), lerp(c, d, tx), ty);
}

float gradientNoise(float x, float y, int period, uint32_t seed) {
  const float fx = std::floor(x), fy = std::floor(y);
  const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
  const float rx = x - fx, ry = y - fy;
  auto corner = [&](int cx, int cy, float dx, float dy) {
    const uint32_t h = latticeHash(wrap(ix + cx, period), wrap(iy + cy, period), seed);
    // The divisor is one more than the largest 24-bit value, so the last angle does not repeat
    // angle 0.
    const float angle = static_cast<float>(h >> 8) * (6.2831853f / 16777216.0f);
    return std::cos(angle) * dx + std::sin(angle) * dy;
  };
  const float a = corner(0, 0, rx, ry), b = corner(1, 0, rx - 1, ry);
  const float c = corner(0, 1, rx, ry - 1), d = corner(1, 1, rx - 1, ry - 1);
  const float tx = fade(rx), ty = fade(ry);
  // In the middle of a cell each corner is 0.7071 away, so the blend can reach 0.7071 there; the
  // factor brings that to 1.
  return lerp(lerp(a, b, tx), lerp(c, d, tx), ty) * 1.41421356f;
}

float fractalValue(float x, float y, int period, int octaves, float gain, uint32_t seed) {
  float sum = 0, amplitude = 1, total = 0, scale = 1;
  for (int o = 0; o < octaves; ++o) {
    // Position and period scale together: period 4 becomes 8 in the second octave, over twice the
    // distance. The seed changes as well, so that octaves do not repeat each other's pattern.
    sum += amplitude * valueNoise(x * scale, y * scale, period * static_cast<int>(scale), seed + static_cast<uint32_t>(o) * 101u);
    total += amplitude;
    amplitude *= gain;
    scale *= 2.0f;
  }
  return total > 0 ? sum / total : 0.0f;
}

float fractalGradient(float x, float y, int period, int octaves, float gain, uint32_t seed) {
  float sum = 0, amplitude = 1, total = 0, scale = 1;
  for (int o = 0; o < octaves; ++o) {
    sum += amplitude * gradientNoise(x * scale, y * scale, period * static_cast<int>(scale), seed + static_cast<uint32_t>(o) * 131u);
    total += amplitude;
    amplitude *= gain;
    scale *= 2.0f;
  }
  // The weighted mean lies around 0, so it is halved and moved to centre on 0.5, which is also the
  // result for no octaves.
  return total > 0 ? 0.5f + 0.5f * sum / total : 0.5f;
}

Cell cellularNoise(float x, float y, int period, uint32_t seed) {
  const float fx = std::floor(x), fy = std::floor(y);
  const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
  Cell out;
  out.nearest = out.second = 1e9f;
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) {
      const int cx = wrap(ix + dx, period), cy = wrap(iy + dy, period);
      const uint32_t h = latticeHash(cx, cy, seed);
      // The hash comes from the wrapped cell but the position from the unwrapped one. A neighbour
      // across the seam thus keeps its true distance instead of appearing a whole period away.
      const float px = static_cast<float>(ix + dx) + static_cast<float>(h & 0xFFFF) / 65535.0f;
      const float py = static_cast<float>(iy + dy) + static_cast<float>(h >> 16) / 65535.0f;
      const float d = std::sqrt((px - x) * (px - x) + (py - y) * (py - y));
      if (d < out.nearest) {
        // The old nearest must move to second before it is overwritten.
        out.second = out.nearest;
        out.nearest = d;
        // A second hash with another seed keeps the id independent of the bits that placed the
        // point.
        out.id = latticeHash(cx, cy, seed ^ 0x5bd1e995u);
      } else if (d < out.second) {
        out.second = d;
      }
    }
  return out;
}

}  // namespace art
