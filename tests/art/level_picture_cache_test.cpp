// The level picture file: what is written is read back; a damaged file (cut short, a byte
// changed, not a picture file, sizes that do not add up) is told apart from a stale one (other
// version or other level files), and neither is taken for a picture.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "art/level_picture_cache.h"

namespace {

art::LevelPictureFile sample() {
  art::LevelPictureFile f;
  f.sourceKey = 0x1234abcdu;
  f.width = 4;
  f.height = 3;
  for (int i = 0; i < 4 * 3 * 3; ++i) f.rgb.push_back(static_cast<uint8_t>(i * 7));
  return f;
}

TEST(LevelPictureCache, WhatIsWrittenIsReadBack) {
  const std::string path =
      (std::filesystem::temp_directory_path() / ("offroad-pic-" + std::to_string(getpid())) / "p.cache").string();
  std::string problem;
  ASSERT_TRUE(art::writeLevelPicture(path, sample(), problem)) << problem;
  art::LevelPictureFile back;
  ASSERT_EQ(art::readLevelPicture(path, 0x1234abcdu, back, problem), art::PictureRead::Read) << problem;
  EXPECT_EQ(back.width, 4);
  EXPECT_EQ(back.height, 3);
  EXPECT_EQ(back.rgb, sample().rgb);
  EXPECT_FALSE(std::filesystem::exists(path + ".part"));
  std::filesystem::remove_all(std::filesystem::path(path).parent_path());
  EXPECT_EQ(art::readLevelPicture(path, 0x1234abcdu, back, problem), art::PictureRead::Missing);
}

TEST(LevelPictureCache, DamagedAndStaleFilesAreToldApartAndNeverRead) {
  const std::string good = art::encodeLevelPicture(sample());
  auto withChecksum = [](std::string body) {  // a sound checksum over a body that is wrong
    const uint64_t sum = art::pictureHash(body.data(), body.size());
    for (int i = 0; i < 8; ++i) body.push_back(static_cast<char>((sum >> (8 * i)) & 0xFF));
    return body;
  };
  std::string flipped = good;
  flipped[30] ^= 0x40;
  std::string wrongSize = good.substr(0, good.size() - 8);
  wrongSize[16] = 9;  // a width the pixels do not fill
  std::string otherVersion = good.substr(0, good.size() - 8);
  otherVersion[4] = 99;
  struct Case {
    const char* what;
    std::string bytes;
    uint64_t key;
    art::PictureRead expected;
  };
  const Case cases[] = {
      {"empty", "", 0x1234abcdu, art::PictureRead::Damaged},
      {"cut short", good.substr(0, good.size() - 5), 0x1234abcdu, art::PictureRead::Damaged},
      {"a byte changed", flipped, 0x1234abcdu, art::PictureRead::Damaged},
      {"not a picture file", withChecksum("ORMC" + good.substr(4, good.size() - 12)), 0x1234abcdu,
       art::PictureRead::Damaged},
      {"sizes that do not add up", withChecksum(wrongSize), 0x1234abcdu, art::PictureRead::Damaged},
      {"another version", withChecksum(otherVersion), 0x1234abcdu, art::PictureRead::Stale},
      {"other level files", good, 0x999u, art::PictureRead::Stale},
  };
  for (const Case& c : cases) {
    art::LevelPictureFile out;
    std::string problem;
    EXPECT_EQ(art::decodeLevelPicture(c.bytes, c.key, out, problem), c.expected) << c.what;
    EXPECT_FALSE(problem.empty()) << c.what;
    EXPECT_TRUE(out.rgb.empty()) << c.what << ": nothing read";
  }
}

}  // namespace
