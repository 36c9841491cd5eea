// The main menu's backdrop: the garage drawn behind the panels in a real window (off screen,
// the system's GL), the selected vehicle on its turntable, and another vehicle once the garage
// changes its choice. Suite GlGarageBackdrop needs a GL context and skips, saying why, without.
#include <gtest/gtest.h>

#include <string>

#include "support/gl_required.h"
#include "support/windowed_shot.h"

namespace {

// Pixels in the box (fractions of the picture from its top-left) that `looks` accepts.
template <class F>
int countInBox(const windowed_shot::Picture& shot, float x0, float y0, float x1, float y1, F looks) {
  int n = 0;
  for (int y = static_cast<int>(y0 * shot.height); y < static_cast<int>(y1 * shot.height); ++y)
    for (int x = static_cast<int>(x0 * shot.width); x < static_cast<int>(x1 * shot.width); ++x) {
      const windowed_shot::Rgb p = shot.pixel(x, y);
      n += looks(p.r, p.g, p.b) ? 1 : 0;
    }
  return n;
}

bool redPaint(int r, int g, int b) { return r > 90 && r > 2 * g && r > 2 * b; }
bool bluePaint(int r, int g, int b) { return b > 90 && b > r + 50 && b > g + 10; }

TEST(GlGarageBackdrop, TheSelectedVehicleStandsOnTheTurntableBehindTheMenu) {
  if (!windowed_shot::runner()) GTEST_SKIP() << "OFFROAD_RUNNER is not set (run through ctest)";
  windowed_shot::WindowedShot shots("garage-shot");
  // A returning player opens the garage: the first vehicle, then the next one.
  const windowed_shot::ShotRun game = shots.run(
      {.script = "pref One 1\nload MainMenu\nframes 5\npress Canvas/MenuPanel/PlayBtn\nframes 10\nshot " +
                 shots.path("first.png") +
                 "\npress Canvas/VehicleSelectionPanel/NextBtn\nawait inactive Environment/Garage/Vehicle0 10\n"
                 "frames 10\nshot " +
                 shots.path("second.png") + "\n",
       .args = {"--scene", "MainMenu", "--prefs", ":memory:", "--screen", "320x180"},
       .env = {"DISPLAY=:0"}});
  if (game.noGl) GL_UNAVAILABLE() << game.errors;
  ASSERT_EQ(game.status, 0) << game.errors;
  const windowed_shot::Picture a = shots.picture("first.png"), b = shots.picture("second.png");
  ASSERT_EQ(a.width, 320);
  ASSERT_EQ(b.width, 320);
  // The turntable sits in the middle of the view, above the garage panel.
  const float x0 = 0.3f, y0 = 0.2f, x1 = 0.7f, y1 = 0.7f;
  const int area = static_cast<int>((x1 - x0) * 320) * static_cast<int>((y1 - y0) * 180);
  // Barrels and lamps of either colour stand about; the paint outweighs them many times.
  const int redFirst = countInBox(a, x0, y0, x1, y1, redPaint), blueFirst = countInBox(a, x0, y0, x1, y1, bluePaint);
  const int redThen = countInBox(b, x0, y0, x1, y1, redPaint), blueThen = countInBox(b, x0, y0, x1, y1, bluePaint);
  EXPECT_GT(redFirst, area / 20) << "the red jeep shows first";
  EXPECT_GT(blueThen, area / 20) << "then the blue truck";
  EXPECT_LT(blueFirst * 4, blueThen);
  EXPECT_LT(redThen * 4, redFirst);
  // Outside the turntable the garage itself shows: neither a blank screen nor a flat panel.
  EXPECT_GT(countInBox(a, 0.0f, 0.3f, 0.2f, 0.9f, [](int r, int g, int bl) { return r + g + bl > 150; }), 0);
}

}  // namespace
