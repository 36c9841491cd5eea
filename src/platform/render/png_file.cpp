// png_file.cpp - PNG output through stb_image_write (private to this file).
#include "platform/render/png_file.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

#include "platform/render/render_types.h"

namespace platform {

bool writePng(const std::string& path, const Texture& texture, std::string& error) {
  const int channels = texture.channels();
  const size_t stride = static_cast<size_t>(texture.width) * channels;
  if (texture.width <= 0 || texture.height <= 0 || texture.pixels.size() < stride * texture.height) {
    error = path + ": the picture is empty, nothing written";
    return false;
  }
  // Start at the top row and walk upwards through memory.
  const uint8_t* top = texture.pixels.data() + stride * (texture.height - 1);
  if (!stbi_write_png(path.c_str(), texture.width, texture.height, channels, top, -static_cast<int>(stride))) {
    error = path + ": cannot be written";
    return false;
  }
  return true;
}

}  // namespace platform
