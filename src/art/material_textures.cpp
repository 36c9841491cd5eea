// material_textures.cpp - the recipes: layered noise for grain, cellular noise for stones and
// clumps, waves for ripples and grooves; each gives a height and a colour per pixel.
#include "art/material_textures.h"

#include <algorithm>
#include <cmath>

#include "art/noise.h"

namespace art {
namespace {

constexpr float kTau = 6.2831853f;

struct Sample {
  float height = 0.5f;
  float r = 0, g = 0, b = 0;  // sRGB 0..1
};

float smooth(float edge0, float edge1, float x) {
  const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

Sample colour(float r, float g, float b, float shade, float height) {
  return {std::clamp(height, 0.0f, 1.0f), r * shade, g * shade, b * shade};
}

Sample mixed(Sample a, float r, float g, float b, float t) {
  a.r += (r - a.r) * t, a.g += (g - a.g) * t, a.b += (b - a.b) * t;
  return a;
}

// --- Ground ------------------------------------------------------------------------------------
// Packed soil with a scatter of small pebbles.
Sample trackDirt(float u, float v) {
  const float soil = fractalValue(u * 8, v * 8, 8, 5, 0.5f, 11);
  const float fine = valueNoise(u * 96, v * 96, 96, 12);
  const Cell c = cellularNoise(u * 24, v * 24, 24, 13);
  // One cell in eight holds a pebble, its outline roughened so it does not read as a dot, its
  // colour close to the soil's: grain, not polka dots.
  const float rough = c.nearest + 0.14f * (valueNoise(u * 64, v * 64, 64, 14) - 0.5f);
  const float pebble = (c.id % 8 == 0) ? smooth(0.3f, 0.16f, rough) : 0.0f;
  const float tone = 0.82f + 0.25f * static_cast<float>(c.id >> 24) / 255.0f;
  const float tracks = fractalValue(u * 16, v * 16, 16, 2, 0.5f, 15);
  Sample s = colour(0.55f, 0.45f, 0.33f, 0.9f + 0.2f * soil + 0.07f * (fine - 0.5f) + 0.04f * (tracks - 0.5f),
                    0.3f * soil + 0.12f * fine + 0.45f * pebble);
  return mixed(s, 0.55f * tone, 0.48f * tone, 0.4f * tone, 0.3f * pebble);
}

// Patches of fresher and drier grass, speckled by blades, a little soil showing through.
Sample grass(float u, float v) {
  const float patches = fractalValue(u * 4, v * 4, 4, 3, 0.5f, 21);
  const float blades = fractalValue(u * 64, v * 64, 64, 2, 0.45f, 22);
  const float tufts = valueNoise(u * 16, v * 16, 16, 23);
  Sample s = colour(0.31f + 0.1f * patches, 0.5f + 0.04f * patches, 0.22f + 0.03f * patches,
                    0.78f + 0.3f * blades + 0.08f * tufts, 0.25f * patches + 0.5f * blades + 0.25f * tufts);
  return mixed(s, 0.4f, 0.33f, 0.22f, 0.45f * smooth(0.3f, 0.12f, blades * (0.6f + 0.4f * tufts)));
}

// Churned dark earth with ridges, and smooth wet hollows.
Sample mud(float u, float v) {
  const float lumps = fractalGradient(u * 4, v * 4, 4, 5, 0.55f, 31);
  const float ridge = 1.0f - std::abs(gradientNoise(u * 12, v * 12, 12, 32));
  const float wet = smooth(0.56f, 0.68f, fractalValue(u * 3, v * 3, 3, 3, 0.5f, 33));
  const float height = (0.55f * lumps + 0.3f * ridge * ridge * ridge) * (1.0f - 0.7f * wet) + 0.05f;
  Sample s = colour(0.33f, 0.25f, 0.17f, (0.86f + 0.28f * lumps) * (1.0f - 0.25f * wet), height);
  return mixed(s, 0.25f, 0.21f, 0.17f, 0.3f * wet);
}

// Wind ripples over fine grain.
Sample sand(float u, float v) {
  const float warp = fractalValue(u * 4, v * 4, 4, 3, 0.5f, 41);
  const float ripple = 0.5f + 0.5f * std::sin(kTau * (10 * u + 3 * v) + 5.0f * warp);
  const float drift = fractalValue(u * 8, v * 8, 8, 3, 0.5f, 42);
  const float grain = valueNoise(u * 128, v * 128, 128, 43) - 0.5f;
  return colour(0.85f, 0.75f, 0.5f, 0.92f + 0.08f * ripple + 0.06f * drift + 0.05f * grain,
                0.2f + 0.45f * ripple * (0.6f + 0.4f * drift) + 0.2f * drift);
}

// Stones with a tone each, cracks between them, grain on their faces.
// The cells are warped by noise, so the slabs are irregular rather than paving.
Sample rock(float u, float v) {
  const float wu = u + 0.06f * (fractalValue(u * 4, v * 4, 4, 3, 0.5f, 53) - 0.5f);
  const float wv = v + 0.06f * (fractalValue(u * 4, v * 4, 4, 3, 0.5f, 54) - 0.5f);
  const Cell c = cellularNoise(wu * 4, wv * 4, 4, 51);
  const float crack = smooth(0.0f, 0.08f, c.second - c.nearest);
  const float grain = fractalValue(u * 32, v * 32, 32, 4, 0.55f, 52);
  const float strata = fractalGradient(u * 8, v * 8, 8, 3, 0.5f, 55);
  const float tone = 0.88f + 0.16f * static_cast<float>(c.id >> 24) / 255.0f;
  const float warm = static_cast<float>((c.id >> 16) & 0xFF) / 255.0f - 0.5f;
  const float dome = std::clamp(1.0f - c.nearest, 0.0f, 1.0f);
  return colour(0.5f + 0.04f * warm, 0.48f, 0.46f - 0.04f * warm,
                tone * (0.84f + 0.2f * grain + 0.08f * (strata - 0.5f)) * (0.8f + 0.2f * crack),
                crack * (0.35f + 0.25f * dome) + 0.25f * grain + 0.15f * strata);
}

// Gentle waves.
Sample water(float u, float v) {
  const float waves = fractalGradient(u * 4, v * 4, 4, 4, 0.5f, 61);
  const float chop = fractalGradient(u * 16, v * 16, 16, 2, 0.5f, 62);
  return colour(0.25f, 0.45f, 0.65f, 0.9f + 0.14f * waves + 0.04f * chop, 0.7f * waves + 0.3f * chop);
}

// Soft drifts, bluish in their hollows. The crests stay below pure white and the hollows fall
// well under them: in full sun the tone curve flattens the top of its range, and snow with
// less spread than this reads as a flat white sheet.
Sample snow(float u, float v) {
  const float drifts = fractalValue(u * 3, v * 3, 3, 4, 0.5f, 71);
  const float crust = fractalValue(u * 48, v * 48, 48, 2, 0.5f, 72);
  Sample s = colour(0.93f, 0.95f, 0.97f, 0.8f + 0.14f * drifts + 0.06f * crust, 0.75f * drifts + 0.25f * crust);
  return mixed(s, 0.66f, 0.74f, 0.9f, 0.7f * smooth(0.5f, 0.15f, drifts));
}

// --- Objects: light and nearly grey, tinted by the object's colour ------------------------------
// Wavy grooves running along v, as up a trunk.
Sample bark(float u, float v) {
  const float warp = fractalValue(u * 4, v * 4, 4, 3, 0.5f, 81);
  const float groove = 0.5f + 0.5f * std::sin(kTau * 9 * u + 6.0f * warp);
  const float grain = fractalValue(u * 32, v * 32, 32, 2, 0.5f, 82);
  const float ridge = std::pow(groove, 0.6f);
  return colour(0.95f, 0.92f, 0.88f, 0.7f + 0.25f * ridge + 0.08f * grain, 0.8f * ridge + 0.2f * grain);
}

// Clumps of leaves with darker gaps.
Sample leaves(float u, float v) {
  const Cell c = cellularNoise(u * 10, v * 10, 10, 91);
  const float leaf = smooth(0.75f, 0.2f, c.nearest);
  const float tone = static_cast<float>(c.id >> 24) / 255.0f;
  const float vein = fractalValue(u * 40, v * 40, 40, 2, 0.5f, 92);
  return colour(0.93f, 0.97f, 0.9f, (0.68f + 0.22f * leaf) * (0.9f + 0.15f * tone) + 0.05f * vein,
                0.75f * leaf + 0.25f * vein);
}

// A faint orange peel under the paint.
Sample paintedMetal(float u, float v) {
  const float peel = fractalValue(u * 32, v * 32, 32, 3, 0.5f, 101);
  return colour(0.96f, 0.96f, 0.96f, 0.97f + 0.03f * peel, 0.5f + 0.5f * peel);
}

// Chevron tread blocks along u, as round a tyre, with grooves between them.
Sample rubber(float u, float v) {
  const float chevron = 16 * u + 4 * std::abs(v - 0.5f);
  const float along = chevron - std::floor(chevron);
  const float block = smooth(0.08f, 0.16f, along) * smooth(0.62f, 0.54f, along);
  const float grit = valueNoise(u * 64, v * 64, 64, 111);
  return colour(0.9f, 0.9f, 0.9f, 0.7f + 0.22f * block + 0.05f * grit, 0.85f * block + 0.15f * grit);
}

struct Recipe {
  const char* name;
  Sample (*sample)(float u, float v);
  float normalStrength;  // pixels of relief over the height range, at a 256-pixel side
  int size;
};

const Recipe kRecipes[kMaterialKindCount] = {
    {"track dirt", trackDirt, 5.0f, 256}, {"grass", grass, 3.5f, 256},        {"mud", mud, 5.0f, 256},
    {"sand", sand, 3.0f, 256},            {"rock", rock, 5.0f, 256},          {"water", water, 1.5f, 256},
    {"snow", snow, 4.5f, 256},            {"bark", bark, 5.0f, 128},          {"leaves", leaves, 4.0f, 128},
    {"painted metal", paintedMetal, 0.6f, 128}, {"rubber", rubber, 4.0f, 128}};

uint8_t byte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

const char* materialName(MaterialKind kind) {
  const int i = static_cast<int>(kind);
  return i >= 0 && i < kMaterialKindCount ? kRecipes[i].name : "?";
}

int materialSize(MaterialKind kind) {
  const int i = static_cast<int>(kind);
  return i >= 0 && i < kMaterialKindCount ? kRecipes[i].size : 0;
}

void generateMaterialBase(MaterialKind kind, int size, Image& colourOut, Image& normalOut) {
  const int i = static_cast<int>(kind);
  if (i < 0 || i >= kMaterialKindCount || size < 1) {
    colourOut = Image();
    normalOut = Image();
    return;
  }
  const Recipe& recipe = kRecipes[i];
  colourOut = Image(size, size, 4);
  std::vector<float> heights(static_cast<size_t>(size) * size);
  const float step = 1.0f / static_cast<float>(size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const Sample s = recipe.sample(static_cast<float>(x) * step, static_cast<float>(y) * step);
      uint8_t* p = colourOut.at(x, y);
      p[0] = byte(s.r), p[1] = byte(s.g), p[2] = byte(s.b), p[3] = byte(s.height);
      heights[static_cast<size_t>(y) * size + x] = s.height;
    }
  normalOut = normalMapFromHeights(heights, size, size, recipe.normalStrength * static_cast<float>(size) / 256.0f);
}

MaterialImages materialFromBase(Image colour, Image normal) {
  MaterialImages out;
  out.colour = buildMipChain(colour, MipKind::Colour);
  out.normal = buildMipChain(normal, MipKind::Normal);
  return out;
}

MaterialImages generateMaterial(MaterialKind kind, int size) {
  Image colour, normal;
  generateMaterialBase(kind, size, colour, normal);
  return materialFromBase(std::move(colour), std::move(normal));
}

}  // namespace art
