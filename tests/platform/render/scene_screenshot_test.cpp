// Each scene of the game, run by a script in a real window (off screen, the system's GL) and
// pictured by `shot`: the picture has real content and the key panels are where they belong.
// Suite GlScreenshot: these need a GL context and skip, saying why, where none opens.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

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

struct ShotRgb {
  int r, g, b;
};

// Where a panel's colour must show, in 0..1 of the picture from its top-left corner.
struct Probe {
  const char* what;
  float x, y;
  bool (*looks)(ShotRgb);
};

bool adBanner(ShotRgb p) { return p.r > 220 && p.g > 220 && p.b > 220; }  // the test network's white card
bool greyButton(ShotRgb p) { return p.r > 35 && p.r < 120 && p.b > p.r && p.b - p.r < 50; }
bool orangeButton(ShotRgb p) { return p.r > 180 && p.g > 100 && p.g < 170 && p.b < 80; }
bool darkPanel(ShotRgb p) { return p.r < 60 && p.g < 60 && p.b < 70; }
bool sky(ShotRgb p) { return p.b > 150 && p.b > p.r + 30; }
bool ground(ShotRgb p) { return p.b < p.g && p.b < 120; }
bool dirtTrack(ShotRgb p) { return p.r > p.g && p.g > p.b && p.r - p.b > 40; }  // brown, not grass
bool redBody(ShotRgb p) { return p.r > 90 && p.g < 60 && p.b < 60; }
// The garage behind the menu: warm grey walls and a concrete floor in the workshop's light.
bool garage(ShotRgb p) { return p.r > 100 && p.g > 90 && p.b > 80 && p.r >= p.b && p.r - p.b < 70; }
// The world's sky pales towards the horizon; the flat look's background stays one mid blue.
bool hazySky(ShotRgb p) { return p.r > 130 && p.b > p.r && p.b > 180; }
// Sunlit plaster: warm and bright.
bool plaster(ShotRgb p) { return p.r > 150 && p.r > p.g && p.g > p.b && p.r - p.b > 25; }

struct SceneCase {
  const char* scene;
  std::vector<Probe> probes;
};

std::string readErrors(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class GlScreenshot : public testing::TestWithParam<SceneCase> {};

TEST_P(GlScreenshot, TheSceneShowsItsPanels) {
  const char* runner = std::getenv("OFFROAD_RUNNER");
  if (!runner) GTEST_SKIP() << "OFFROAD_RUNNER is not set (run through ctest)";
  const SceneCase& c = GetParam();
  const fs::path dir = fs::temp_directory_path() / ("offroad-scene-shot-" + std::to_string(getpid()) + c.scene);
  fs::create_directories(dir);
  const fs::path shot = dir / "scene.png", script = dir / "s.script", err = dir / "stderr.txt";
  std::ofstream(script) << "frames 20\nshot " << shot.string() << "\n";
  const std::string cmd = "env DISPLAY=:0 SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '" + std::string(runner) +
                          "' --scene " + c.scene + " --prefs :memory: --screen 320x180 --script '" + script.string() +
                          "' 2>'" + err.string() + "'";
  const int raw = std::system(cmd.c_str());
  const int status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  const std::string errors = readErrors(err);
  if (status == 1 && errors.find("cannot start the window") != std::string::npos) {
    fs::remove_all(dir);
    GL_UNAVAILABLE() << errors;
  }
  ASSERT_EQ(status, 0) << errors;
  int w = 0, h = 0, n = 0;
  unsigned char* png = stbi_load(shot.string().c_str(), &w, &h, &n, 3);
  ASSERT_NE(png, nullptr) << "the shot is a PNG";
  ASSERT_EQ(w, 320);
  ASSERT_EQ(h, 180);
  auto at = [&](float fx, float fy) {
    const int x = static_cast<int>(fx * (w - 1)), y = static_cast<int>(fy * (h - 1));
    const unsigned char* p = png + (static_cast<size_t>(y) * w + x) * 3;
    return ShotRgb{p[0], p[1], p[2]};
  };
  std::set<int> colours;
  for (int y = 0; y < h; y += 4)
    for (int x = 0; x < w; x += 4) {
      const ShotRgb p = at(static_cast<float>(x) / (w - 1), static_cast<float>(y) / (h - 1));
      colours.insert((p.r >> 4) << 8 | (p.g >> 4) << 4 | (p.b >> 4));
    }
  EXPECT_GE(colours.size(), 6u) << "not a blank picture";
  for (const Probe& p : c.probes) {
    const ShotRgb seen = at(p.x, p.y);
    EXPECT_TRUE(p.looks(seen)) << p.what << " at " << p.x << "," << p.y << ": " << seen.r << "," << seen.g << ","
                               << seen.b;
  }
  stbi_image_free(png);
  fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, GlScreenshot,
    testing::Values(SceneCase{"MainMenu",
                              {{"top-left banner", 0.25f, 0.09f, adBanner},
                               {"top-right banner", 0.875f, 0.09f, adBanner},
                               {"driver panel in the middle", 0.22f, 0.3f, darkPanel},
                               {"the garage's wall above the panel", 0.5f, 0.1f, garage},
                               {"its floor below it", 0.5f, 0.95f, garage}}},
                    SceneCase{"OverView",
                              {{"top-left banner", 0.25f, 0.09f, adBanner},
                               {"sky between the banners", 0.5f, 0.04f, sky},
                               {"grass beside the track", 0.1f, 0.9f, ground},
                               {"the track ahead of the camera", 0.5f, 0.95f, dirtTrack},
                               {"skip button", 0.86f, 0.90f, orangeButton}}},
                    SceneCase{"GamePlay",
                              {{"top-left banner", 0.25f, 0.09f, adBanner},
                               {"sky between the banners", 0.4f, 0.04f, sky},
                               {"the player's vehicle ahead of the camera", 0.41f, 0.65f, redBody},
                               {"track", 0.1f, 0.9f, ground},
                               {"pause button", 0.95f, 0.44f, greyButton},
                               {"skip button", 0.86f, 0.90f, orangeButton}}},
                    SceneCase{"Structure_01",
                              {{"sky at the top", 0.5f, 0.04f, sky},
                               {"the sky over the yard's back wall", 0.5f, 0.43f, hazySky},
                               {"the left house's wall", 0.05f, 0.5f, plaster},
                               {"the yard's dirt ahead", 0.5f, 0.95f, dirtTrack},
                               {"main menu button", 0.025f, 0.2f, greyButton}}}),
    [](const testing::TestParamInfo<SceneCase>& tested) { return std::string(tested.param.scene); });

}  // namespace
