// What the player sees, in a real window (off screen, the system's GL): falling rain shows as
// bright thin streaks a sunny day lacks, and the level grids' pictures are real pictures of
// each world, different from level to level, kept in the data folder and made again, with a
// warning naming the file, when that file is damaged.
// Suite GlLooks: needs a GL context; skips, saying why, where none opens (fails instead with
// OFFROAD_REQUIRE_GL set).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "art/level_picture_cache.h"
#include "support/gl_required.h"
#include "support/windowed_shot.h"

namespace fs = std::filesystem;

namespace {

std::string readShotFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class GlLooks : public testing::Test {
 protected:
  // The game in a window on `script`, with its store `prefs` (":memory:" or a file).
  windowed_shot::ShotRun run(const std::string& script, const std::string& prefs, const std::string& screen,
                             const char* scene) {
    if (!windowed_shot::runner()) {
      ADD_FAILURE() << "OFFROAD_RUNNER is not set (run through ctest)";
      return {};
    }
    return shots_.run({.script = script,
                       .args = {"--scene", scene, "--prefs", prefs, "--screen", screen, "--dt", "0.08"},
                       .env = {"DISPLAY=:0"}});
  }

  windowed_shot::WindowedShot shots_{std::string("looks-") +
                                     testing::UnitTest::GetInstance()->current_test_info()->name()};
  const fs::path& dir_ = shots_.folder();
};

// Thin bright lines falling down the picture: places where five pixels one under another
// (each allowed a pixel aside) are each clearly brighter than the pixels two to their left
// and right, over the 3D view below the banners and left of the buttons. Edges of trees and
// grass make few such runs; rain streaks make many.
int streakPixels(const windowed_shot::Picture& shot) {
  if (!shot.loaded()) return -1;
  const int w = shot.width, h = shot.height;
  auto lum = [&](int x, int y) {
    const windowed_shot::Rgb q = shot.pixel(x, y);
    return 0.2126 * q.r + 0.7152 * q.g + 0.0722 * q.b;
  };
  std::vector<char> ridge(static_cast<size_t>(w) * h, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 2; x < w - 2; ++x) {
      const double c = lum(x, y);
      ridge[static_cast<size_t>(y) * w + x] = c > lum(x - 2, y) + 10.0 && c > lum(x + 2, y) + 10.0;
    }
  auto near = [&](int x, int y) {
    const size_t i = static_cast<size_t>(y) * w + x;
    return ridge[i] || ridge[i - 1] || ridge[i + 1];
  };
  int count = 0;
  for (int y = h * 12 / 100; y < h * 80 / 100 - 5; ++y)
    for (int x = w * 5 / 100; x < w * 80 / 100; ++x) {
      bool run = true;
      for (int k = 0; k < 5 && run; ++k) run = near(x, y + k);
      count += run;
    }
  return count;
}

TEST_F(GlLooks, RainFallsAsBrightStreaksADayLacks) {
  int counts[2] = {0, 0};
  const char* weathers[2] = {"Day", "Rainy"};
  for (int i = 0; i < 2; ++i) {
    const fs::path shot = dir_ / (std::string(weathers[i]) + ".png");
    // Full particles and a full-size 3D view, whatever this machine's quality probe would pick.
    const windowed_shot::ShotRun r =
        run(std::string("pref GraphicsParticles 1\npref GraphicsScaleLimit 1\npref Weather \"") + weathers[i] +
                "\"\nload GamePlay\nframes 12\nshot " + shot.string() + "\n",
            ":memory:", "640x360", "GamePlay");
    if (r.noGl) GL_UNAVAILABLE() << r.errors;
    ASSERT_EQ(r.status, 0) << r.errors;
    counts[i] = streakPixels(windowed_shot::loadPicture(shot));
    if (const char* keep = std::getenv("OFFROAD_KEEP_SHOTS")) fs::copy_file(shot, fs::path(keep) / shot.filename(), fs::copy_options::overwrite_existing);
    ASSERT_GE(counts[i], 0) << shot << " is a PNG";
  }
  EXPECT_GT(counts[1], 3 * counts[0] + 100) << "rain shows streaks a day lacks: day " << counts[0] << ", rain "
                                             << counts[1];
}

// The parking grid of the main menu: every challenge's button asks for its world's picture.
constexpr const char* kToTheGrid = R"(pref One 1
pref Two 1
network on
ads rewarded ready
ads interstitial ready
load MainMenu
frames 2
press Canvas/MenuPanel/PlayBtn
press Canvas/VehicleSelectionPanel/SelectBtn
await active Canvas/ModePanel 3.7
press Canvas/ModePanel/ParkingBtn
await inactive Canvas/AdLoadingPanel 3.3
press Canvas/WeatherPanel/DayBtn
expect active Canvas/LevelSelectionPanel/Mode2
frames 2
)";

struct CachedPicture {
  art::PictureRead read = art::PictureRead::Missing;
  art::LevelPictureFile file;
};

// The cached picture of level n (1-based), whatever its source key.
CachedPicture cached(const fs::path& folder, int n) {
  CachedPicture p;
  std::string problem;
  const std::string bytes = readShotFile(folder / ("level-picture-" + std::to_string(n) + ".cache"));
  if (bytes.empty()) return p;
  p.read = art::decodeLevelPicture(bytes, 0, p.file, problem);
  if (p.read == art::PictureRead::Stale && bytes.size() > 16) {
    uint64_t key = 0;
    for (int i = 0; i < 8; ++i) key |= static_cast<uint64_t>(static_cast<uint8_t>(bytes[8 + i])) << (8 * i);
    p.read = art::decodeLevelPicture(bytes, key, p.file, problem);
  }
  return p;
}

TEST_F(GlLooks, LevelPicturesAreRealPicturesOfEachWorldAndADamagedOneIsMadeAgain) {
  const std::string prefs = (dir_ / "prefs.db").string();
  windowed_shot::ShotRun r = run(kToTheGrid, prefs, "640x360", "MainMenu");
  if (r.noGl) GL_UNAVAILABLE() << r.errors;
  ASSERT_EQ(r.status, 0) << r.errors;
  for (const char* part : {"TerrainCollider", "SceneryCollider", "level pictures"})
    EXPECT_EQ(r.errors.find(part), std::string::npos) << "each world is read without a complaint: " << r.errors;
  std::vector<art::LevelPictureFile> pictures;
  for (int n = 1; n <= 5; ++n) {
    CachedPicture p = cached(dir_, n);
    ASSERT_EQ(p.read, art::PictureRead::Read) << "level " << n << "'s picture is kept in the data folder";
    EXPECT_EQ(p.file.width, 256);
    EXPECT_EQ(p.file.height, 144);
    std::set<int> colours;
    for (size_t i = 0; i + 2 < p.file.rgb.size(); i += 3)
      colours.insert((p.file.rgb[i] >> 4) << 8 | (p.file.rgb[i + 1] >> 4) << 4 | (p.file.rgb[i + 2] >> 4));
    EXPECT_GE(colours.size(), 40u) << "level " << n << ": not a blank or flat picture";
    pictures.push_back(std::move(p.file));
  }
  // The sandy, rocky fourth world against the green first: far apart on average.
  double difference = 0;
  for (size_t i = 0; i < pictures[0].rgb.size(); ++i)
    difference += std::abs(static_cast<int>(pictures[0].rgb[i]) - static_cast<int>(pictures[3].rgb[i]));
  difference /= static_cast<double>(pictures[0].rgb.size());
  EXPECT_GT(difference, 12.0) << "level 1 and level 4 pictured alike";

  // Damage two files (a flipped byte, a cut-off end): the next start says so, names them and
  // makes them again; the intact ones are read as they are.
  const fs::path second = dir_ / "level-picture-2.cache", third = dir_ / "level-picture-3.cache";
  const fs::path first = dir_ / "level-picture-1.cache";
  const auto firstTime = fs::last_write_time(first);
  {
    std::fstream f(second, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(5000);
    f.put('\x5a');
  }
  fs::resize_file(third, 1000);
  r = run(kToTheGrid, prefs, "640x360", "MainMenu");
  ASSERT_EQ(r.status, 0) << r.errors;
  EXPECT_NE(r.errors.find(second.string() + " is damaged"), std::string::npos) << r.errors;
  EXPECT_NE(r.errors.find(third.string() + " is damaged"), std::string::npos) << r.errors;
  EXPECT_EQ(r.errors.find(first.string()), std::string::npos) << r.errors;
  EXPECT_EQ(cached(dir_, 2).read, art::PictureRead::Read);
  EXPECT_EQ(cached(dir_, 3).read, art::PictureRead::Read);
  EXPECT_EQ(cached(dir_, 2).file.rgb, pictures[1].rgb) << "made again the same";
  EXPECT_EQ(fs::last_write_time(first), firstTime) << "an intact picture is read, not made again";
}

}  // namespace
