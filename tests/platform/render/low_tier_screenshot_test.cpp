// The weak GPU's tier still pictures the level: the start of GamePlay in a real window (off
// screen, the system's GL) at the lowest tier (low detail shaders, no shadows, 150 m of scenery,
// the 3D view pinned at half size) and at full quality, by day and in rain: each low picture
// has real content, sky at the top and track below with the vehicle between, and its light
// and colour stay near the full picture's.
// Suite GlLowTierShot: needs a GL context and skips, saying why, where none opens.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "support/gl_required.h"
#include "support/windowed_shot.h"

namespace {

constexpr const char* kLowestTier =
    "pref GraphicsDetail 0\npref GraphicsShadows 0\npref GraphicsSceneryDistance 150\npref GraphicsParticles 0.25\n";
constexpr const char* kFullQuality =
    "pref GraphicsDetail 1\npref GraphicsShadows 1\npref GraphicsSceneryDistance 1000\npref GraphicsParticles 1\n";

// Mean luminance and saturation over the 3D view below the banners and above the buttons.
std::pair<double, double> tierMeans(const windowed_shot::Picture& shot) {
  double lum = 0, sat = 0;
  int n = 0;
  for (int y = shot.height / 6; y < shot.height * 5 / 6; y += 2)
    for (int x = 0; x < shot.width * 4 / 5; x += 2) {
      const windowed_shot::Rgb p = shot.pixel(x, y);
      lum += 0.2126 * p.r + 0.7152 * p.g + 0.0722 * p.b;
      sat += std::max({p.r, p.g, p.b}) - std::min({p.r, p.g, p.b});
      ++n;
    }
  return {lum / n, sat / n};
}

size_t tierColours(const windowed_shot::Picture& shot) {
  const std::vector<unsigned char>& rgb = shot.rgb;
  std::set<int> seen;
  for (size_t i = 0; i + 2 < rgb.size(); i += 3 * 7)
    seen.insert((rgb[i] >> 4) << 8 | (rgb[i + 1] >> 4) << 4 | (rgb[i + 2] >> 4));
  return seen.size();
}

windowed_shot::ShotRun shootTier(const std::string& tier, const std::string& weather, const char* scale) {
  if (!windowed_shot::runner()) {
    ADD_FAILURE() << "OFFROAD_RUNNER is not set (run through ctest)";
    return {};
  }
  windowed_shot::WindowedShot shots("tier-" + weather);
  windowed_shot::ShotRun out = shots.run(
      {.script = tier + "pref Weather \"" + weather + "\"\nload GamePlay\nframes 20\nshot " + shots.shotFile() + "\n",
       .args = {"--scene", "GamePlay", "--prefs", ":memory:", "--screen", "320x180", "--scale", scale},
       .env = {"DISPLAY=:0"}});
  if (!out.noGl) {
    EXPECT_EQ(out.status, 0) << out.errors;
  }
  return out;
}

TEST(GlLowTierShot, TheLowestTierStillPicturesTheLevel) {
  for (const char* weather : {"Day", "Rainy"}) {
    SCOPED_TRACE(weather);
    const windowed_shot::ShotRun low = shootTier(kLowestTier, weather, "0.5");
    if (low.noGl) GL_UNAVAILABLE() << low.errors;
    const windowed_shot::ShotRun full = shootTier(kFullQuality, weather, "1");
    ASSERT_EQ(low.picture.width, 320) << "the low shot is a PNG of the window: " << low.errors;
    ASSERT_EQ(full.picture.width, 320) << "the full shot is a PNG of the window: " << full.errors;
    EXPECT_GE(tierColours(low.picture), 12u) << "not a blank picture";
    const windowed_shot::Rgb sky = low.picture.at(0.4f, 0.04f), track = low.picture.at(0.1f, 0.9f),
                              body = low.picture.at(0.41f, 0.65f);
    EXPECT_TRUE(sky.b > 120 && sky.b > sky.r + 10) << "sky between the banners: " << sky.r << "," << sky.g << "," << sky.b;
    EXPECT_TRUE(track.b < track.g && track.b < 120) << "track below: " << track.r << "," << track.g << "," << track.b;
    EXPECT_TRUE(body.r > 90 && body.g < 70 && body.b < 70)
        << "the vehicle between: " << body.r << "," << body.g << "," << body.b;
    const auto [lowLum, lowSat] = tierMeans(low.picture);
    const auto [fullLum, fullSat] = tierMeans(full.picture);
    EXPECT_NEAR(lowLum, fullLum, 0.15 * fullLum) << "as bright as the full picture";
    EXPECT_NEAR(lowSat, fullSat, 0.25 * fullSat + 4) << "as colourful as the full picture";
    if (std::string(weather) == "Rainy") {
      // The stored detail reaches the renderer: the same tier with normal detail has noise clouds.
      const windowed_shot::ShotRun normal =
          shootTier(std::string(kLowestTier) + "pref GraphicsDetail 1\n", weather, "0.5");
      ASSERT_EQ(normal.picture.width, 320) << normal.errors;
      int differing = 0;
      for (float fx = 0.05f; fx < 0.95f; fx += 0.05f)
        differing += low.picture.at(fx, 0.03f) != normal.picture.at(fx, 0.03f);
      EXPECT_GT(differing, 3) << "the low detail's sky is an even veil";
    }
  }
}

}  // namespace
