// binary_file.cpp - little-endian field readers and whole-file reads for the world's files.
#include "world/binary_file.h"

#include <cstring>
#include <fstream>
#include <sstream>

namespace world {

uint16_t readU16(const std::string& b, size_t at) {
  // A plain char may be signed, so each byte passes through unsigned char first; otherwise 0x80
  // would spread its sign over the upper bits. The bytes 34 12 give 0x1234.
  return static_cast<uint16_t>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8);
}

uint32_t readU32(const std::string& b, size_t at) {
  // Each byte is widened to uint32_t before its shift, so that a top byte of 0x80 or more is not
  // shifted into the sign bit of an int.
  return static_cast<uint32_t>(static_cast<unsigned char>(b[at])) |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

float readF32(const std::string& b, size_t at) {
  const uint32_t bits = readU32(b, at);
  float f;
  // Copies the bit pattern unchanged; reading it through a cast pointer would break the aliasing
  // rules.
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

bool readWholeFile(const std::string& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream text;
  text << in.rdbuf();
  bytes = text.str();
  return true;
}

}  // namespace world
