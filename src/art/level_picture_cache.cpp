// level_picture_cache.cpp - the level picture file: its bytes, reading and writing.
#include "art/level_picture_cache.h"

#include <cstring>
#include <fstream>
#include <sstream>

#include "art/cache_file.h"

namespace art {
namespace {

// Turns a level's picture into checksummed bytes and back. Writing encodes the picture in memory
// and hands it to writeCacheFileWhole; reading loads the whole file and hands it to
// decodeLevelPicture. The decoder tests length and magic, then checksum, then size, and last
// version and key, so Stale is kept for files that are otherwise sound. `out` is filled only when
// every test passes. The encoder's field order and the decoder's fixed offsets must change
// together.
constexpr char kPictureMagic[4] = {'O', 'R', 'L', 'P'};
constexpr size_t kPictureHeader = 24;
constexpr int kPictureLargestSide = 4096;

void put32(std::string& s, uint32_t v) {
  for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void put64(std::string& s, uint64_t v) {
  for (int i = 0; i < 8; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
uint32_t get32(const std::string& s, size_t at) {
  uint32_t v = 0;
  // The step through uint8_t matters where char is signed: byte 0xFF would otherwise widen to
  // 0xFFFFFFFF and set all the higher bits.
  for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(static_cast<uint8_t>(s[at + i])) << (8 * i);
  return v;
}
uint64_t get64(const std::string& s, size_t at) {
  uint64_t v = 0;
  for (int i = 0; i < 8; ++i) v |= static_cast<uint64_t>(static_cast<uint8_t>(s[at + i])) << (8 * i);
  return v;
}

}  // namespace

// Multiplication wraps modulo 2^64. Empty input returns the seed, and passing one result as the
// next call's seed gives the hash of the pieces joined.
uint64_t pictureHash(const void* data, size_t size, uint64_t seed) {
  uint64_t h = seed;
  const auto* p = static_cast<const uint8_t*>(data);
  for (size_t i = 0; i < size; ++i) {
    h ^= p[i];
    h *= 1099511628211ull;
  }
  return h;
}

std::string encodeLevelPicture(const LevelPictureFile& picture) {
  std::string out(kPictureMagic, 4);
  put32(out, kLevelPictureVersion);
  put64(out, picture.sourceKey);
  put32(out, static_cast<uint32_t>(picture.width));
  put32(out, static_cast<uint32_t>(picture.height));
  out.append(reinterpret_cast<const char*>(picture.rgb.data()), picture.rgb.size());
  // The hash is taken before put64 appends it, so it covers all but itself. A 2 by 1 picture makes
  // 24 + 6 + 8 = 38 bytes.
  put64(out, pictureHash(out.data(), out.size()));
  return out;
}

bool writeLevelPicture(const std::string& path, const LevelPictureFile& picture, std::string& problem) {
  return writeCacheFileWhole(path, encodeLevelPicture(picture), problem);
}

PictureRead decodeLevelPicture(const std::string& bytes, uint64_t expectedKey, LevelPictureFile& out,
                               std::string& problem) {
  // Having at least 32 bytes keeps the header offsets and `size() - 8` below within the string.
  if (bytes.size() < kPictureHeader + 8 || std::memcmp(bytes.data(), kPictureMagic, 4) != 0) {
    problem = "not a level picture file";
    return PictureRead::Damaged;
  }
  if (get64(bytes, bytes.size() - 8) != pictureHash(bytes.data(), bytes.size() - 8)) {
    problem = "its checksum does not match";
    return PictureRead::Damaged;
  }
  const uint32_t w = get32(bytes, 16), h = get32(bytes, 20);
  // The sides are limited before they are multiplied, so the product is at most 4096 * 4096 * 3 =
  // 50331648 and cannot overflow.
  if (w == 0 || h == 0 || w > kPictureLargestSide || h > kPictureLargestSide ||
      bytes.size() != kPictureHeader + static_cast<size_t>(w) * h * 3 + 8) {
    problem = "its size does not match its picture";
    return PictureRead::Damaged;
  }
  if (get32(bytes, 4) != kLevelPictureVersion || get64(bytes, 8) != expectedKey) {
    problem = "made by another version or from other level files";
    return PictureRead::Stale;
  }
  out.sourceKey = expectedKey;
  out.width = static_cast<int>(w);
  out.height = static_cast<int>(h);
  out.rgb.assign(bytes.begin() + kPictureHeader, bytes.end() - 8);
  return PictureRead::Read;
}

PictureRead readLevelPicture(const std::string& path, uint64_t expectedKey, LevelPictureFile& out,
                             std::string& problem) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return PictureRead::Missing;
  std::ostringstream s;
  s << in.rdbuf();
  return decodeLevelPicture(s.str(), expectedKey, out, problem);
}

}  // namespace art
