// image.h - CPU-side pictures the art generators make: 8 bits a channel, rows top-down, and
// their mip chains, ready for any renderer to upload level by level.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace art {

struct Image {
  int width = 0;
  int height = 0;
  int channels = 4;
  std::vector<uint8_t> pixels;  // width * height * channels bytes

  Image() = default;
  Image(int w, int h, int c) : width(w), height(h), channels(c), pixels(static_cast<size_t>(w) * h * c, 0) {}
  uint8_t* at(int x, int y) { return &pixels[(static_cast<size_t>(y) * width + x) * channels]; }
  const uint8_t* at(int x, int y) const { return &pixels[(static_cast<size_t>(y) * width + x) * channels]; }
  bool operator==(const Image&) const = default;
};

// --- Mip chains -------------------------------------------------------------------------------
// How a level is made from the one above: colours are box-averaged (2x2, wrapping at an odd
// edge so a tiling texture stays tiling); normal maps average the decoded vectors and
// renormalise them, so every level holds unit normals.
enum class MipKind { Colour, Normal };

// `base` first, then each level half the size of the one before (at least 1 a side), down to
// 1x1. An empty image gives an empty chain.
std::vector<Image> buildMipChain(const Image& base, MipKind kind);

// --- Normal maps ------------------------------------------------------------------------------
// Tangent-space normals (x along the width, y along the height, z out of the surface) from a
// height field of width * height values in 0..1 whose slopes wrap at the edges. `strength`
// is the height difference across the whole picture, in pixels of its width.
// RGBA: each component n * 0.5 + 0.5, alpha 255.
Image normalMapFromHeights(const std::vector<float>& heights, int width, int height, float strength);

// The unit normal a normal-map pixel encodes.
void decodeNormal(const uint8_t* pixel, float& x, float& y, float& z);

}  // namespace art
