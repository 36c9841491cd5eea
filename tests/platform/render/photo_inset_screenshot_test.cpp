// The photo a level's episode holds up (Canvas/FrameImage, taken through the follow camera's
// photo camera) fills its frame with the world: its foot shows the ground before the camera, not
// a strip of the clear colour from a camera standing under the road. Run by a script in a real
// window (off screen) and pictured by `shot`. Suite GlPhotoInset needs a GL context and skips,
// saying why, without one.
#include <gtest/gtest.h>

#include <string>

#include "support/gl_required.h"
#include "support/windowed_shot.h"

namespace {

TEST(GlPhotoInset, ThePhotosFootShowsTheGroundNotTheClearColour) {
  if (!windowed_shot::runner()) GTEST_SKIP() << "OFFROAD_RUNNER is not set (run through ctest)";
  windowed_shot::WindowedShot shots("photo-inset");
  // Level 2 by day, just after the start: the capture zone entered where the vehicle stands.
  const windowed_shot::ShotRun r =
      shots.run({.script = "pref SelectedLevel 1\nload GamePlay\nawait active GamePlay.enginestartBtn 60\n"
                           "press GamePlay.enginestartBtn\nwait 1\nforce-enter Levels/Level2/Zones/06_Capture\n"
                           "await active Canvas/FrameImage 2\nwait 0.3\nshot " +
                           shots.shotFile() + "\n",
                 .args = {"--prefs", ":memory:", "--dt", "0.08", "--screen", "640x360"}});
  if (r.noGl) GL_UNAVAILABLE() << r.errors;
  ASSERT_EQ(r.status, 0) << r.errors;
  const windowed_shot::Picture& png = r.picture;
  ASSERT_TRUE(png.loaded()) << "the shot is a PNG";
  ASSERT_EQ(png.width, 640);
  ASSERT_EQ(png.height, 360);

  // The frame is 320 x 180 at (200, 250) of the 1280 x 720 canvas: half that here. Its bottom
  // rows, a few pixels in from its white edges, are the ground: brown or green, never the
  // horizon's pale blue (nor its dark blue at night).
  const int left = 104, right = 256, top = 203, bottom = 213;
  int sky = 0, samples = 0;
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; x += 4) {
      const windowed_shot::Rgb p = png.pixel(x, y);
      ++samples;
      if (p.b >= p.g || p.b >= p.r) ++sky;
    }
  const windowed_shot::Rgb corner = png.pixel(left, bottom);
  EXPECT_EQ(sky, 0) << sky << " of " << samples << " pixels along the photo's foot are not ground, e.g. "
                    << corner.r << "," << corner.g << "," << corner.b;
}

}  // namespace
