// The main menu's backdrop: the garage drawn behind the panels in a real window (off screen,
// the system's GL), the selected vehicle on its turntable, and another vehicle once the garage
// changes its choice. Suite GlGarageBackdrop needs a GL context and skips, saying why, without.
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

struct Picture {
  int w = 0, h = 0;
  std::vector<unsigned char> rgb;
  // Pixels in the box (fractions of the picture from its top-left) that `looks` accepts.
  template <class F>
  int count(float x0, float y0, float x1, float y1, F looks) const {
    int n = 0;
    for (int y = static_cast<int>(y0 * h); y < static_cast<int>(y1 * h); ++y)
      for (int x = static_cast<int>(x0 * w); x < static_cast<int>(x1 * w); ++x) {
        const unsigned char* p = &rgb[(static_cast<size_t>(y) * w + x) * 3];
        n += looks(p[0], p[1], p[2]) ? 1 : 0;
      }
    return n;
  }
};

Picture load(const fs::path& file) {
  Picture p;
  int n = 0;
  unsigned char* data = stbi_load(file.string().c_str(), &p.w, &p.h, &n, 3);
  if (data) {
    p.rgb.assign(data, data + static_cast<size_t>(p.w) * p.h * 3);
    stbi_image_free(data);
  }
  return p;
}

std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

bool redPaint(int r, int g, int b) { return r > 90 && r > 2 * g && r > 2 * b; }
bool bluePaint(int r, int g, int b) { return b > 90 && b > r + 50 && b > g + 10; }

TEST(GlGarageBackdrop, TheSelectedVehicleStandsOnTheTurntableBehindTheMenu) {
  const char* runner = std::getenv("OFFROAD_RUNNER");
  if (!runner) GTEST_SKIP() << "OFFROAD_RUNNER is not set (run through ctest)";
  const fs::path dir = fs::temp_directory_path() / ("offroad-garage-shot-" + std::to_string(getpid()));
  fs::create_directories(dir);
  const fs::path first = dir / "first.png", second = dir / "second.png", script = dir / "s.script",
                 err = dir / "stderr.txt";
  // A returning player opens the garage: the first vehicle, then the next one.
  std::ofstream(script) << "pref One 1\nload MainMenu\nframes 5\npress Canvas/MenuPanel/PlayBtn\nframes 10\nshot "
                        << first.string()
                        << "\npress Canvas/VehicleSelectionPanel/NextBtn\nawait inactive Environment/Garage/Vehicle0 10\n"
                           "frames 10\nshot "
                        << second.string() << "\n";
  const std::string cmd = "env DISPLAY=:0 SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '" + std::string(runner) +
                          "' --scene MainMenu --prefs :memory: --screen 320x180 --script '" + script.string() +
                          "' 2>'" + err.string() + "'";
  const int raw = std::system(cmd.c_str());
  const int status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  const std::string errors = readFile(err);
  if (status == 1 && errors.find("cannot start the window") != std::string::npos) {
    fs::remove_all(dir);
    GL_UNAVAILABLE() << errors;
  }
  ASSERT_EQ(status, 0) << errors;
  const Picture a = load(first), b = load(second);
  ASSERT_EQ(a.w, 320);
  ASSERT_EQ(b.w, 320);
  // The turntable sits in the middle of the view, above the garage panel.
  const float x0 = 0.3f, y0 = 0.2f, x1 = 0.7f, y1 = 0.7f;
  const int area = static_cast<int>((x1 - x0) * 320) * static_cast<int>((y1 - y0) * 180);
  // Barrels and lamps of either colour stand about; the paint outweighs them many times.
  const int redFirst = a.count(x0, y0, x1, y1, redPaint), blueFirst = a.count(x0, y0, x1, y1, bluePaint);
  const int redThen = b.count(x0, y0, x1, y1, redPaint), blueThen = b.count(x0, y0, x1, y1, bluePaint);
  EXPECT_GT(redFirst, area / 20) << "the red jeep shows first";
  EXPECT_GT(blueThen, area / 20) << "then the blue truck";
  EXPECT_LT(blueFirst * 4, blueThen);
  EXPECT_LT(redThen * 4, redFirst);
  // Outside the turntable the garage itself shows: neither a blank screen nor a flat panel.
  EXPECT_GT(a.count(0.0f, 0.3f, 0.2f, 0.9f, [](int r, int g, int bl) { return r + g + bl > 150; }), 0);
  fs::remove_all(dir);
}

}  // namespace
