// png_file.h - writes a texture (RGB24, rows bottom-up) as a PNG file, top row first.
#pragma once
#include <string>

namespace platform {

struct Texture;

// False with a message naming the file when it cannot be written.
bool writePng(const std::string& path, const Texture& texture, std::string& error);

}  // namespace platform
