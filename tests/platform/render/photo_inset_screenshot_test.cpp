// The photo a level's episode holds up (Canvas/FrameImage, taken through the follow camera's
// photo camera) fills its frame with the world: its foot shows the ground before the camera, not
// a strip of the clear colour from a camera standing under the road. Run by a script in a real
// window (off screen) and pictured by `shot`. Suite GlPhotoInset needs a GL context and skips,
// saying why, without one.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_image.h>
#pragma GCC diagnostic pop

#include "support/gl_required.h"

namespace fs = std::filesystem;

namespace {

std::string photoRunErrors(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(GlPhotoInset, ThePhotosFootShowsTheGroundNotTheClearColour) {
  const char* runner = std::getenv("OFFROAD_RUNNER");
  if (!runner) GTEST_SKIP() << "OFFROAD_RUNNER is not set (run through ctest)";
  const fs::path dir = fs::temp_directory_path() / ("offroad-photo-inset-" + std::to_string(getpid()));
  fs::create_directories(dir);
  const fs::path shot = dir / "photo.png", script = dir / "s.script", err = dir / "stderr.txt";
  // Level 2 by day, just after the start: the capture zone entered where the vehicle stands.
  std::ofstream(script) << "pref SelectedLevel 1\nload GamePlay\nawait active GamePlay.enginestartBtn 60\n"
                           "press GamePlay.enginestartBtn\nwait 1\nforce-enter Levels/Level2/Zones/06_Capture\n"
                           "await active Canvas/FrameImage 2\nwait 0.3\nshot "
                        << shot.string() << "\n";
  const std::string cmd = "env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '" + std::string(runner) +
                          "' --prefs :memory: --dt 0.08 --screen 640x360 --script '" + script.string() + "' 2>'" +
                          err.string() + "'";
  const int raw = std::system(cmd.c_str());
  const int status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  const std::string errors = photoRunErrors(err);
  if (status == 1 && errors.find("cannot start the window") != std::string::npos) {
    fs::remove_all(dir);
    GL_UNAVAILABLE() << errors;
  }
  ASSERT_EQ(status, 0) << errors;
  int w = 0, h = 0, n = 0;
  unsigned char* png = stbi_load(shot.string().c_str(), &w, &h, &n, 3);
  ASSERT_NE(png, nullptr) << "the shot is a PNG";
  ASSERT_EQ(w, 640);
  ASSERT_EQ(h, 360);

  // The frame is 320 x 180 at (200, 250) of the 1280 x 720 canvas: half that here. Its bottom
  // rows, a few pixels in from its white edges, are the ground: brown or green, never the
  // horizon's pale blue (nor its dark blue at night).
  const int left = 104, right = 256, top = 203, bottom = 213;
  int sky = 0, samples = 0;
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; x += 4) {
      const unsigned char* p = png + (static_cast<size_t>(y) * w + x) * 3;
      ++samples;
      if (p[2] >= p[1] || p[2] >= p[0]) ++sky;
    }
  const unsigned char* corner = png + (static_cast<size_t>(bottom) * w + left) * 3;
  EXPECT_EQ(sky, 0) << sky << " of " << samples << " pixels along the photo's foot are not ground, e.g. "
                    << int(corner[0]) << "," << int(corner[1]) << "," << int(corner[2]);
  stbi_image_free(png);
  fs::remove_all(dir);
}

}  // namespace
