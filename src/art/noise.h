// noise.h - tileable noise for procedural textures: value, gradient and cellular noise on a
// lattice that repeats every `period` cells, so a texture sampled over 0..period wraps without
// a seam. Everything is a pure function of its arguments and the seed: the same call gives the
// same value on every machine.
#pragma once
#include <cstdint>

namespace art {

// A well-mixed 32-bit hash of a lattice point and a seed.
uint32_t latticeHash(int x, int y, uint32_t seed);
// The same as a value in 0..1.
float latticeUnit(int x, int y, uint32_t seed);

// --- Smooth noise, x and y in lattice cells ---------------------------------------------------
// 0..1, smoothly interpolated random values at the lattice points.
float valueNoise(float x, float y, int period, uint32_t seed);
// About -1..1, Perlin-style gradients at the lattice points (0 on the lattice).
float gradientNoise(float x, float y, int period, uint32_t seed);

// Octaves of value noise, each twice the frequency and `gain` times the amplitude of the last
// (the period doubles with them, so the sum tiles too); normalised to 0..1.
float fractalValue(float x, float y, int period, int octaves, float gain, uint32_t seed);
// The same with gradient noise, normalised to about 0..1 (0.5 on average).
float fractalGradient(float x, float y, int period, int octaves, float gain, uint32_t seed);

// --- Cellular noise: one random point a cell ----------------------------------------------------
struct Cell {
  float nearest = 0;  // distance to the nearest point, in cells
  float second = 0;   // to the second nearest (second - nearest is small on the borders)
  uint32_t id = 0;    // a hash of the nearest point's cell, for a tone per stone
};
Cell cellularNoise(float x, float y, int period, uint32_t seed);

}  // namespace art
