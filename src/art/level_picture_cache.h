// level_picture_cache.h - the pictures of the levels' worlds (level_picture.h in game), kept
// one file a level beside the progress store, so later starts show them without rendering.
//
// File layout (little-endian):
//   bytes 0-3   magic "ORLP"
//   4-7         format version (kLevelPictureVersion)
//   8-15        source key: what the picture was made from (the level's files, the viewpoint)
//   16-19       width, 20-23 height
//   then width*height RGB bytes, rows bottom-up
//   last 8      FNV-1a 64 of every byte before them
// A file whose bytes do not add up or whose checksum differs is damaged; one of another
// version or source key is merely stale. Either way the picture is made again.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace art {

constexpr uint32_t kLevelPictureVersion = 1;

struct LevelPictureFile {
  uint64_t sourceKey = 0;
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;  // width * height * 3, rows bottom-up
};

// --- Writing ----------------------------------------------------------------------------------
std::string encodeLevelPicture(const LevelPictureFile& picture);
// Written to a side file and renamed over `path` (its folder made as needed); false with
// `problem` on failure.
bool writeLevelPicture(const std::string& path, const LevelPictureFile& picture, std::string& problem);

// --- Reading ----------------------------------------------------------------------------------
enum class PictureRead { Read, Missing, Stale, Damaged };
// Stale when the file is sound but of another version or `expectedKey`; on Stale or Damaged,
// `problem` says what is wrong.
PictureRead decodeLevelPicture(const std::string& bytes, uint64_t expectedKey, LevelPictureFile& out,
                               std::string& problem);
PictureRead readLevelPicture(const std::string& path, uint64_t expectedKey, LevelPictureFile& out,
                             std::string& problem);
// FNV-1a 64, for checksums and source keys; `seed` chains several pieces.
uint64_t pictureHash(const void* data, size_t size, uint64_t seed = 14695981039346656037ull);

}  // namespace art
