// render_types.h - render targets, CPU-side images (RGB or RGBA, 8 bits a channel) that the
// renderer uploads as textures (alone or as the layers of an array), and pictures (sprites).
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace platform {

enum class TextureFormat { RGB24, RGBA32 };
inline constexpr int bytesPerPixel(TextureFormat f) { return f == TextureFormat::RGBA32 ? 4 : 3; }

struct Texture {
  int width = 0;
  int height = 0;
  TextureFormat format = TextureFormat::RGB24;
  bool mipmaps = false;          // uploaded with a mip chain and trilinear filtering
  bool repeat = false;           // wraps beyond 0..1 (surface textures); else clamps (pictures)
  std::vector<uint8_t> pixels;  // rows bottom-up, bytesPerPixel(format) bytes a pixel
  // With mipmaps: the levels below `pixels`, each half the one above down to 1x1, made on the
  // CPU; empty: the backend makes them.
  std::vector<std::vector<uint8_t>> mipLevels;
  uint32_t gpuId = 0;           // set by a backend that uploads it
  uint32_t gpuOwner = 0;        // and which of its uploaders (a context's) the id belongs to
  // Remakes `pixels` from where they came from. A texture that has one gives up its pixels once
  // uploaded (the GPU holds them) and is refilled only should another context need them.
  std::function<void(Texture&)> refill;
  Texture(int w, int h, TextureFormat f = TextureFormat::RGB24, bool mips = false)
      : width(w), height(h), format(f), mipmaps(mips),
        pixels(static_cast<size_t>(w < 0 ? 0 : w) * (h < 0 ? 0 : h) * bytesPerPixel(f), 0) {}
  int channels() const { return bytesPerPixel(format); }
};

// Layers of one size in one texture (the ground's materials, one layer a surface): RGBA,
// repeating, trilinear, with a mip chain made on the CPU.
struct TextureArray {
  int width = 0;
  int height = 0;
  int layers = 0;
  // levels[i]: every layer's picture at mip level i, back to back (level 0 full size, each
  // next level half the one above down to 1x1).
  std::vector<std::vector<uint8_t>> levels;
  uint32_t gpuId = 0;     // set by a backend that uploads it
  uint32_t gpuOwner = 0;  // and which of its uploaders (a context's) the id belongs to
  bool unusable = false;  // a backend could not upload it (told once); drawn without it
  // Remakes `levels` from where they came from. An array that has one gives up its pixels
  // once uploaded (the GPU holds them) and is refilled only should another context need them.
  std::function<void(TextureArray&)> refill;
};

struct RenderTarget {
  int width = 0;
  int height = 0;
  int depthBits = 24;
  std::vector<uint8_t> color;  // RGB24, what the last render wrote
  uint32_t gpuId = 0;
};

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
};

// A picture cut from a texture, with its pivot in 0..1 of its rectangle.
struct Sprite {
  std::shared_ptr<Texture> texture;
  Rect rect;
  float pivotX = 0.5f, pivotY = 0.5f;
};

}  // namespace platform
