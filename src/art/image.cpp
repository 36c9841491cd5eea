// image.cpp - mip chains and normal maps.
#include "art/image.h"

#include <algorithm>
#include <cmath>

namespace art {
namespace {

// Maps -1..1 to 0..255 with rounding: -1 gives 0, 1 gives 255, and 0 gives 127.5, stored as 128.
// Values outside the range are clamped.
uint8_t encodeUnit(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v * 0.5f + 0.5f, 0.0f, 1.0f) * 255.0f)); }

void encodeNormal(float x, float y, float z, uint8_t* out) {
  const float len = std::sqrt(x * x + y * y + z * z);
  // Opposing normals can cancel when summed; pointing straight out then avoids a division by zero.
  if (len < 1e-6f) {
    x = 0, y = 0, z = 1;
  } else {
    x /= len, y /= len, z /= len;
  }
  out[0] = encodeUnit(x);
  out[1] = encodeUnit(y);
  out[2] = encodeUnit(z);
}

Image halve(const Image& src, MipKind kind) {
  const int w = std::max(1, src.width / 2), h = std::max(1, src.height / 2);
  Image out(w, h, src.channels);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // The remainder keeps both samples inside a side of 1: there x1 is 1 % 1 = 0, so the same
      // texel counts twice and a 4x1 image can still shrink to 2x1.
      const int x0 = (2 * x) % src.width, x1 = (2 * x + 1) % src.width;
      const int y0 = (2 * y) % src.height, y1 = (2 * y + 1) % src.height;
      const uint8_t* p[4] = {src.at(x0, y0), src.at(x1, y0), src.at(x0, y1), src.at(x1, y1)};
      uint8_t* d = out.at(x, y);
      if (kind == MipKind::Normal && src.channels >= 3) {
        float sx = 0, sy = 0, sz = 0;
        for (const uint8_t* q : p) {
          float nx, ny, nz;
          decodeNormal(q, nx, ny, nz);
          sx += nx, sy += ny, sz += nz;
        }
        // The sum needs no division by four, since `encodeNormal` scales it to unit length.
        encodeNormal(sx, sy, sz, d);
        for (int c = 3; c < src.channels; ++c) d[c] = static_cast<uint8_t>((p[0][c] + p[1][c] + p[2][c] + p[3][c] + 2) / 4);
        continue;
      }
      // Adding 2 rounds to nearest: 0, 0, 1, 1 gives 4 / 4 = 1, where plain division would give 0.
      for (int c = 0; c < src.channels; ++c) d[c] = static_cast<uint8_t>((p[0][c] + p[1][c] + p[2][c] + p[3][c] + 2) / 4);
    }
  return out;
}

}  // namespace

// Each level comes from the one just before it, not from the base: 8x2 yields 8x2, 4x1, 2x1, 1x1.
std::vector<Image> buildMipChain(const Image& base, MipKind kind) {
  std::vector<Image> chain;
  // The byte count must match the dimensions because `halve` indexes pixels by them without
  // checking.
  if (base.width <= 0 || base.height <= 0 || base.pixels.size() != static_cast<size_t>(base.width) * base.height * base.channels)
    return chain;
  chain.push_back(base);
  while (chain.back().width > 1 || chain.back().height > 1) chain.push_back(halve(chain.back(), kind));
  return chain;
}

void decodeNormal(const uint8_t* pixel, float& x, float& y, float& z) {
  x = pixel[0] / 255.0f * 2.0f - 1.0f;
  y = pixel[1] / 255.0f * 2.0f - 1.0f;
  z = pixel[2] / 255.0f * 2.0f - 1.0f;
  const float len = std::sqrt(x * x + y * y + z * z);
  if (len < 1e-6f) {
    x = 0, y = 0, z = 1;
    return;
  }
  // Rounding to 8 bits leaves the stored vector slightly off unit length, so it is scaled back.
  x /= len, y /= len, z /= len;
}

Image normalMapFromHeights(const std::vector<float>& heights, int width, int height, float strength) {
  Image out(width, height, 4);
  // On a size mismatch the picture keeps the requested size with every byte zero, alpha included.
  if (heights.size() != static_cast<size_t>(width) * height) return out;
  auto h = [&](int x, int y) {
    // C++ remainders keep the sign, hence the added width: at width 4, x = -1 becomes 3 and x = 4
    // becomes 0.
    x = (x % width + width) % width;
    y = (y % height + height) % height;
    return heights[static_cast<size_t>(y) * width + x];
  };
  // Heights span `strength` pixels over the full range: slopes in pixels per pixel.
  const float scale = strength * 0.5f;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // The neighbours are two pixels apart, which is why `scale` halves `strength`. With strength
      // 4 and neighbours 0.5 and 0.75, the slope is 0.25 * 2 = 0.5.
      const float dx = (h(x + 1, y) - h(x - 1, y)) * scale;
      const float dy = (h(x, y + 1) - h(x, y - 1)) * scale;
      uint8_t* d = out.at(x, y);
      // A surface rising along x leans back towards negative x, hence the minus signs. Slopes of
      // 0.5 and 0 encode as 70, 128, 242.
      encodeNormal(-dx, -dy, 1.0f, d);
      d[3] = 255;
    }
  return out;
}

}  // namespace art
