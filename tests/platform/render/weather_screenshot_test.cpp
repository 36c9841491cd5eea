// The level's start pictured in each weather, in a real window (off screen, the system's GL):
// real content in every weather, night far darker than day, rain greyer than day.
// Suite GlWeatherShot: needs a GL context and skips, saying why, where none opens.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_image.h>
#pragma GCC diagnostic pop

#include "support/gl_required.h"

namespace fs = std::filesystem;

namespace {

// Means over the 3D view below the banners and above the bottom buttons.
struct ShotFigures {
  double luminance = 0;   // 0..255
  double saturation = 0;  // mean of max - min channel, 0..255
  size_t colours = 0;     // distinct colours at 4 bits a channel
};

std::string readWeatherErrors(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class GlWeatherShot : public testing::Test {
 protected:
  // Runs GamePlay with `weather` stored and pictures it; false (test ended) when no GL opens.
  bool shoot(const std::string& weather, ShotFigures& out) {
    const char* runner = std::getenv("OFFROAD_RUNNER");
    if (!runner) {
      ADD_FAILURE() << "OFFROAD_RUNNER is not set (run through ctest)";
      return false;
    }
    const fs::path dir = fs::temp_directory_path() / ("offroad-weather-" + std::to_string(getpid()) + weather);
    fs::create_directories(dir);
    const fs::path shot = dir / "shot.png", script = dir / "s.script", err = dir / "stderr.txt";
    std::ofstream(script) << "pref Weather \"" << weather << "\"\nload GamePlay\nframes 20\nshot " << shot.string() << "\n";
    const std::string cmd = "env DISPLAY=:0 SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '" + std::string(runner) +
                            "' --scene GamePlay --prefs :memory: --screen 320x180 --script '" + script.string() +
                            "' 2>'" + err.string() + "'";
    const int raw = std::system(cmd.c_str());
    const int status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    const std::string errors = readWeatherErrors(err);
    if (status == 1 && errors.find("cannot start the window") != std::string::npos) {
      fs::remove_all(dir);
      unavailable_ = errors;
      return false;
    }
    EXPECT_EQ(status, 0) << errors;
    int w = 0, h = 0, n = 0;
    unsigned char* png = stbi_load(shot.string().c_str(), &w, &h, &n, 3);
    if (!png) {
      ADD_FAILURE() << weather << ": the shot is a PNG";
      return false;
    }
    std::set<int> colours;
    double lum = 0, sat = 0;
    int count = 0;
    for (int y = h / 6; y < h * 5 / 6; y += 2)
      for (int x = 0; x < w; x += 2) {
        const unsigned char* p = png + (static_cast<size_t>(y) * w + x) * 3;
        lum += 0.2126 * p[0] + 0.7152 * p[1] + 0.0722 * p[2];
        sat += std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]});
        colours.insert((p[0] >> 4) << 8 | (p[1] >> 4) << 4 | (p[2] >> 4));
        ++count;
      }
    stbi_image_free(png);
    fs::remove_all(dir);
    out = {lum / count, sat / count, colours.size()};
    return true;
  }
  std::string unavailable_;
};

TEST_F(GlWeatherShot, EachWeatherShowsAndNightIsDarkAndRainGrey) {
  ShotFigures day, night, rain;
  if (!shoot("Day", day)) {
    if (!unavailable_.empty()) GL_UNAVAILABLE() << unavailable_;
    return;
  }
  ASSERT_TRUE(shoot("Night", night));
  ASSERT_TRUE(shoot("Rainy", rain));
  for (const auto& [name, f] : {std::pair{"day", day}, std::pair{"night", night}, std::pair{"rain", rain}})
    EXPECT_GE(f.colours, 6u) << name << ": not a blank picture";
  EXPECT_LT(night.luminance, 0.5 * day.luminance) << "night " << night.luminance << ", day " << day.luminance;
  EXPECT_LT(rain.saturation, day.saturation) << "rain " << rain.saturation << ", day " << day.saturation;
  EXPECT_LT(rain.luminance, day.luminance * 1.1) << "rain is no brighter than a sunny day";
}

}  // namespace
