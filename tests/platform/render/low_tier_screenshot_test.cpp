// The weak GPU's tier still pictures the level: the start of GamePlay in a real window (off
// screen, the system's GL) at the lowest tier (low detail shaders, no shadows, 150 m of scenery,
// the 3D view pinned at half size) and at full quality, by day and in rain: each low picture
// has real content, sky at the top and track below with the vehicle between, and its light
// and colour stay near the full picture's.
// Suite GlLowTierShot: needs a GL context and skips, saying why, where none opens.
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
#include <vector>

#include <glm/glm.hpp>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_image.h>
#pragma GCC diagnostic pop

#include "support/gl_required.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kLowestTier =
    "pref GraphicsDetail 0\npref GraphicsShadows 0\npref GraphicsSceneryDistance 150\npref GraphicsParticles 0.25\n";
constexpr const char* kFullQuality =
    "pref GraphicsDetail 1\npref GraphicsShadows 1\npref GraphicsSceneryDistance 1000\npref GraphicsParticles 1\n";

struct TierShot {
  bool noGl = false;
  std::string errors;
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  glm::ivec3 at(float fx, float fy) const {
    const int x = static_cast<int>(fx * (width - 1)), y = static_cast<int>(fy * (height - 1));
    const unsigned char* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
    return {p[0], p[1], p[2]};
  }
  // Mean luminance and saturation over the 3D view below the banners and above the buttons.
  std::pair<double, double> means() const {
    double lum = 0, sat = 0;
    int n = 0;
    for (int y = height / 6; y < height * 5 / 6; y += 2)
      for (int x = 0; x < width * 4 / 5; x += 2) {
        const unsigned char* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
        lum += 0.2126 * p[0] + 0.7152 * p[1] + 0.0722 * p[2];
        sat += std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]});
        ++n;
      }
    return {lum / n, sat / n};
  }
  size_t colours() const {
    std::set<int> seen;
    for (size_t i = 0; i + 2 < rgb.size(); i += 3 * 7) seen.insert((rgb[i] >> 4) << 8 | (rgb[i + 1] >> 4) << 4 | (rgb[i + 2] >> 4));
    return seen.size();
  }
};

TierShot shootTier(const std::string& tier, const std::string& weather, const char* scale) {
  TierShot out;
  const char* runner = std::getenv("OFFROAD_RUNNER");
  if (!runner) {
    ADD_FAILURE() << "OFFROAD_RUNNER is not set (run through ctest)";
    return out;
  }
  const fs::path dir = fs::temp_directory_path() / ("offroad-tier-" + std::to_string(getpid()) + "-" + weather);
  fs::create_directories(dir);
  const fs::path shot = dir / "shot.png", script = dir / "s.script", err = dir / "stderr.txt";
  std::ofstream(script) << tier << "pref Weather \"" << weather << "\"\nload GamePlay\nframes 20\nshot " << shot.string()
                        << "\n";
  const std::string cmd = "env DISPLAY=:0 SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '" + std::string(runner) +
                          "' --scene GamePlay --prefs :memory: --screen 320x180 --scale " + scale + " --script '" +
                          script.string() + "' 2>'" + err.string() + "'";
  const int raw = std::system(cmd.c_str());
  const int status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  std::ifstream in(err, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  out.errors = text.str();
  out.noGl = status == 1 && out.errors.find("cannot start the window") != std::string::npos;
  if (!out.noGl) {
    EXPECT_EQ(status, 0) << out.errors;
    int n = 0;
    if (unsigned char* png = stbi_load(shot.string().c_str(), &out.width, &out.height, &n, 3)) {
      out.rgb.assign(png, png + static_cast<size_t>(out.width) * out.height * 3);
      stbi_image_free(png);
    }
  }
  fs::remove_all(dir);
  return out;
}

TEST(GlLowTierShot, TheLowestTierStillPicturesTheLevel) {
  for (const char* weather : {"Day", "Rainy"}) {
    SCOPED_TRACE(weather);
    const TierShot low = shootTier(kLowestTier, weather, "0.5");
    if (low.noGl) GL_UNAVAILABLE() << low.errors;
    const TierShot full = shootTier(kFullQuality, weather, "1");
    ASSERT_EQ(low.width, 320) << "the low shot is a PNG of the window: " << low.errors;
    ASSERT_EQ(full.width, 320) << "the full shot is a PNG of the window: " << full.errors;
    EXPECT_GE(low.colours(), 12u) << "not a blank picture";
    const glm::ivec3 sky = low.at(0.4f, 0.04f), track = low.at(0.1f, 0.9f), body = low.at(0.41f, 0.65f);
    EXPECT_TRUE(sky.b > 120 && sky.b > sky.r + 10) << "sky between the banners: " << sky.r << "," << sky.g << "," << sky.b;
    EXPECT_TRUE(track.b < track.g && track.b < 120) << "track below: " << track.r << "," << track.g << "," << track.b;
    EXPECT_TRUE(body.r > 90 && body.g < 70 && body.b < 70)
        << "the vehicle between: " << body.r << "," << body.g << "," << body.b;
    const auto [lowLum, lowSat] = low.means();
    const auto [fullLum, fullSat] = full.means();
    EXPECT_NEAR(lowLum, fullLum, 0.15 * fullLum) << "as bright as the full picture";
    EXPECT_NEAR(lowSat, fullSat, 0.25 * fullSat + 4) << "as colourful as the full picture";
    if (std::string(weather) == "Rainy") {
      // The stored detail reaches the renderer: the same tier with normal detail has noise clouds.
      const TierShot normal = shootTier(std::string(kLowestTier) + "pref GraphicsDetail 1\n", weather, "0.5");
      ASSERT_EQ(normal.width, 320) << normal.errors;
      int differing = 0;
      for (float fx = 0.05f; fx < 0.95f; fx += 0.05f) differing += low.at(fx, 0.03f) != normal.at(fx, 0.03f);
      EXPECT_GT(differing, 3) << "the low detail's sky is an even veil";
    }
  }
}

}  // namespace
