// The level's start pictured in each weather, in a real window (off screen, the system's GL):
// real content in every weather, night far darker than day, rain greyer than day.
// Suite GlWeatherShot: needs a GL context and skips, saying why, where none opens.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "support/gl_required.h"
#include "support/windowed_shot.h"

namespace {

// Means over the 3D view below the banners and above the bottom buttons.
struct ShotFigures {
  double luminance = 0;   // 0..255
  double saturation = 0;  // mean of max - min channel, 0..255
  size_t colours = 0;     // distinct colours at 4 bits a channel
};

class GlWeatherShot : public testing::Test {
 protected:
  // Runs GamePlay with `weather` stored and pictures it; false (test ended) when no GL opens.
  bool shoot(const std::string& weather, ShotFigures& out) {
    if (!windowed_shot::runner()) {
      ADD_FAILURE() << "OFFROAD_RUNNER is not set (run through ctest)";
      return false;
    }
    windowed_shot::WindowedShot shots("weather-" + weather);
    const windowed_shot::ShotRun r =
        shots.run({.script = "pref Weather \"" + weather + "\"\nload GamePlay\nframes 20\nshot " + shots.shotFile() +
                             "\n",
                   .args = {"--scene", "GamePlay", "--prefs", ":memory:", "--screen", "320x180"},
                   .env = {"DISPLAY=:0"}});
    if (r.noGl) {
      unavailable_ = r.errors;
      return false;
    }
    EXPECT_EQ(r.status, 0) << r.errors;
    const windowed_shot::Picture& png = r.picture;
    if (!png.loaded()) {
      ADD_FAILURE() << weather << ": the shot is a PNG";
      return false;
    }
    const int w = png.width, h = png.height;
    std::set<int> colours;
    double lum = 0, sat = 0;
    int count = 0;
    for (int y = h / 6; y < h * 5 / 6; y += 2)
      for (int x = 0; x < w; x += 2) {
        const windowed_shot::Rgb p = png.pixel(x, y);
        lum += 0.2126 * p.r + 0.7152 * p.g + 0.0722 * p.b;
        sat += std::max({p.r, p.g, p.b}) - std::min({p.r, p.g, p.b});
        colours.insert((p.r >> 4) << 8 | (p.g >> 4) << 4 | (p.b >> 4));
        ++count;
      }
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
