// The follow-camera moves and the photo-frame capture.
#include <gtest/gtest.h>

#include <cmath>

#include "level_test_support.h"
#include "level_world.h"
#include "platform/render/camera.h"
#include "platform/ui/ui_elements.h"
#include "platform/ui/ui_rect.h"
#include "platform/vehicle/vehicle_camera.h"
#include "vehicle_parts.h"

namespace leveltest {
namespace {

// Drives a jeep's camera sequences and its photo capture inside a LevelWorld and reads back what
// they leave behind. A table row pairs a sequence with the follow distance and height it runs
// between, so one test body covers both directions. The move tests start the sequence, step the
// engine and compare the vehicle camera with a progress value computed alongside. The capture
// tests look at the sprite on the frame image, some of them through a renderer that records its
// calls. The world is stepped before any sequence is started.
struct CameraMove {
  const char* name;
  eng::Task (JeepCollisions::*sequence)();
  float fromDistance, fromHeight, toDistance, toHeight;
};

// The rows mirror each other: the end values of the first are the start values of the second, so a
// reset undoes the move back.
const CameraMove kMoves[] = {
    {"CameraBack", &JeepCollisions::CameraBack, 7.5f, 2.38f, 14.0f, 3.1f},
    {"CameraBackReset", &JeepCollisions::CameraBackReset, 14.0f, 3.1f, 7.5f, 2.38f},
};

TEST(CameraMoves, FollowTheProgressEachFrameAndEndExactlyOnTheEndValues) {
  for (const CameraMove& m : kMoves) {
    SCOPED_TRACE(m.name);
    LevelWorld w;
    w.step();
    JeepCollisions* jc = w.collisions(0);
    // The world may have sequences of its own, so the end of the move is seen as the count falling
    // back to this figure, not to zero.
    const size_t before = w.e.runningSequences();
    jc->start((jc->*m.sequence)());
    platform::VehicleCamera& cam = *w.gp->drvCam.get();
    // The first pass runs at once with this frame's scaled time.
    float t = 0.5f * static_cast<float>(kDt);
    EXPECT_NEAR(followDistance(cam), std::lerp(m.fromDistance, m.toDistance, t), 1e-5f);
    int frames = 0;
    // The limit of 200 frames keeps a move that does not end from hanging the test.
    while (w.e.runningSequences() > before && frames < 200) {
      w.step();
      ++frames;
      // The step in which the move ends is left out here, because its values are checked for exact
      // equality after the loop.
      if (w.e.runningSequences() > before) {
        // Progress grows by half the frame time, so 0 to 1 takes 2 s. At t = 0.5 the move back
        // stands at 7.5 + 0.5 * 6.5 = 10.75.
        t = std::min(1.0f, t + 0.5f * static_cast<float>(kDt));
        EXPECT_NEAR(followDistance(cam), std::lerp(m.fromDistance, m.toDistance, t), 1e-4f) << frames;
        EXPECT_NEAR(followHeight(cam), std::lerp(m.fromHeight, m.toHeight, t), 1e-4f) << frames;
      }
    }
    EXPECT_EQ(followDistance(cam), m.toDistance) << "exactly";
    EXPECT_EQ(followHeight(cam), m.toHeight) << "exactly";
    // The slack of 2.5 frames covers the first pass, made inside start(), and the last one, which
    // only finds the move finished.
    EXPECT_NEAR(frames * kDt, 2.0, 2.5 * kDt) << "about 2 s of game time";
  }
}

TEST(CameraMoves, ALongFrameSetsTheEndValuesAtOnceAndEndsInTheNextFrame) {
  for (const CameraMove& m : kMoves) {
    SCOPED_TRACE(m.name);
    LevelWorld w;
    w.step();
    w.e.step(3.0);  // one long frame: the next pass adds 1.5 to t
    JeepCollisions* jc = w.collisions(0);
    const size_t before = w.e.runningSequences();
    jc->start((jc->*m.sequence)());
    platform::VehicleCamera& cam = *w.gp->drvCam.get();
    // Exact equality shows that progress is held at 1. With t = 1.5 the move back would overshoot
    // to 7.5 + 1.5 * 6.5 = 17.25.
    EXPECT_EQ(followDistance(cam), m.toDistance);
    EXPECT_EQ(followHeight(cam), m.toHeight);
    EXPECT_EQ(w.e.runningSequences(), before + 1) << "still running until its next pass";
    w.step();
    EXPECT_EQ(w.e.runningSequences(), before);
  }
}

TEST(CameraMoves, PausingFreezesThem) {
  LevelWorld w;
  w.step();
  JeepCollisions* jc = w.collisions(0);
  jc->start(jc->CameraBack());
  w.stepFor(0.5);
  // Half a second in, t is about 0.25 and the distance about 9.1, well short of 14, so a move that
  // ran on during the pause would show.
  const float held = followDistance(*w.gp->drvCam.get());
  w.e.setTimeScale(0.0f);
  w.stepFor(5.0);
  EXPECT_EQ(followDistance(*w.gp->drvCam.get()), held);
  w.e.setTimeScale(1.0f);
  // About 1.5 s of the move is left, so 2 s is enough to finish it.
  w.stepFor(2.0);
  EXPECT_EQ(followDistance(*w.gp->drvCam.get()), 14.0f);
}

// A null renderer that remembers the targets it made, to see that the capture lets go of them.
class WatchingRenderer : public platform::NullRenderer {
 public:
  using NullRenderer::NullRenderer;
  // Only a weak pointer is kept. A shared one would hold the target alive, and expired() could not
  // show that the capture released it.
  std::shared_ptr<platform::RenderTarget> createRenderTarget(int width, int height, int depthBits) override {
    auto rt = NullRenderer::createRenderTarget(width, height, depthBits);
    made.push_back(rt);
    depths.push_back(depthBits);
    return rt;
  }
  void upload(platform::Texture& tex) override { uploaded.push_back(&tex); }
  std::vector<std::weak_ptr<platform::RenderTarget>> made;
  std::vector<int> depths;
  std::vector<platform::Texture*> uploaded;
};

TEST(Capture, RendersTheTargetCameraIntoAScreenSizedRgbPictureShownForThreeSeconds) {
  LevelWorld w;
  WatchingRenderer screen(1920, 1080);
  // Starts from the services in force and changes only the renderer. The renderer is declared
  // before the scope that uses it, so it is destroyed after that scope ends.
  platform::Services s = platform::services();
  s.renderer = &screen;
  platform::ScopedServices use(s);
  w.step();
  JeepCollisions* jc = w.collisions(0);
  // The picture is taken during start() itself, so the checks below need no further step.
  jc->start(jc->CaptureScreenshot());

  EXPECT_TRUE(w.active("Canvas/Frame"));
  platform::Image* frame = w.gp->frameImage.get();
  ASSERT_TRUE(frame->sprite);
  const platform::Texture& tex = *frame->sprite->texture;
  EXPECT_EQ(tex.width, 1920);
  EXPECT_EQ(tex.height, 1080);
  EXPECT_EQ(tex.format, platform::TextureFormat::RGB24);
  EXPECT_FALSE(tex.mipmaps);
  // RGB24 takes three bytes a pixel with no row padding: 1920 * 1080 * 3 = 6220800.
  EXPECT_EQ(tex.pixels.size(), 1920u * 1080u * 3u);
  EXPECT_EQ(tex.pixels[0], 255);
  EXPECT_EQ(tex.pixels[1], 0) << "the target camera's own rendering (its red background)";
  // The third byte from the end is the red one of the last pixel, so a read that stopped early
  // would show here.
  EXPECT_EQ(tex.pixels[tex.pixels.size() - 3], 255) << "the whole rectangle was read";
  EXPECT_EQ(frame->sprite->rect.width, 1920.0f);
  EXPECT_EQ(frame->sprite->rect.height, 1080.0f);
  EXPECT_EQ(frame->sprite->pivotX, 0.5f);
  EXPECT_EQ(frame->sprite->pivotY, 0.5f);
  ASSERT_EQ(screen.made.size(), 1u);
  EXPECT_EQ(screen.depths[0], 24);
  EXPECT_TRUE(screen.made[0].expired()) << "the render target is destroyed before the capture finishes";
  EXPECT_EQ(screen.uploaded, (std::vector<platform::Texture*>{frame->sprite->texture.get()}));
  EXPECT_EQ(w.gp->targetCamera->targetTexture(), nullptr) << "the camera draws to the screen again";

  w.stepFor(2.95);
  EXPECT_TRUE(w.active("Canvas/Frame"));
  w.step();
  EXPECT_FALSE(w.active("Canvas/Frame")) << "3 s of game time";
}

// The frame is 16:9 on the canvas; a screen of another shape gives a picture cut to that shape
// about its centre, never one squeezed into it.
TEST(Capture, ThePictureIsCutToTheFramesShapeAboutItsCentre) {
  struct Case {
    int w, h;
    float frameW, frameH;  // the frame's UiRect; 0: none
    platform::Rect cut;
  };
  // For 844x390 the height is kept and the width becomes 390 * 16 / 9 = 693.3, which leaves 75.3
  // on each side. For 1024x768 the width is kept and the height becomes 576, which leaves 96 above
  // and below.
  const Case cases[] = {
      {844, 390, 320, 180, {(844.0f - 390.0f * 16 / 9) / 2, 0, 390.0f * 16 / 9, 390}},  // wider: sides cut
      {1024, 768, 320, 180, {0, (768.0f - 576.0f) / 2, 1024, 576}},                     // squarer: top, foot
      {1920, 1080, 320, 180, {0, 0, 1920, 1080}},                                        // the same shape
      {844, 390, 0, 0, {0, 0, 844, 390}},                                                // no shape: whole
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " frame " + std::to_string(c.frameW));
    LevelWorld w;
    WatchingRenderer screen(c.w, c.h);
    platform::Services s = platform::services();
    s.renderer = &screen;
    platform::ScopedServices use(s);
    eng::GameObject* frameObject = &w.gp->frameImage->object();
    // A zero width means the object gets no UiRect, which is the case where the capture has no
    // shape to cut to.
    if (c.frameW > 0) {
      auto* shape = frameObject->addComponent<platform::UiRect>();
      shape->width = c.frameW;
      shape->height = c.frameH;
    }
    w.step();
    JeepCollisions* jc = w.collisions(0);
    jc->start(jc->CaptureScreenshot());
    ASSERT_TRUE(w.gp->frameImage->sprite);
    // The cut lies in the sprite's rectangle alone; the texture behind it keeps the full screen
    // size.
    const platform::Rect& r = w.gp->frameImage->sprite->rect;
    EXPECT_NEAR(r.x, c.cut.x, 1e-3f);
    EXPECT_NEAR(r.y, c.cut.y, 1e-3f);
    EXPECT_NEAR(r.width, c.cut.width, 1e-3f);
    EXPECT_NEAR(r.height, c.cut.height, 1e-3f);
    EXPECT_EQ(w.gp->frameImage->sprite->texture->width, c.w) << "the whole screen is still rendered";
  }
}

TEST(Capture, ASecondCaptureReplacesThePictureAndIsCutShortByTheFirst) {
  LevelWorld w;
  w.step();
  JeepCollisions* jc = w.collisions(0);
  jc->start(jc->CaptureScreenshot());
  auto first = w.gp->frameImage->sprite;
  w.stepFor(2.0);
  jc->start(jc->CaptureScreenshot());
  EXPECT_NE(w.gp->frameImage->sprite, first) << "replaced at once";
  // This is 3 s after the first capture but only 1 s after the second, whose own hide would not
  // come before 5 s.
  w.stepFor(1.0);
  EXPECT_FALSE(w.active("Canvas/Frame")) << "the first capture's hide, 3 s after it";
}

TEST(Capture, WithoutACameraThePictureStaysBlankButTheFrameStillShows) {
  LevelWorld w;
  w.step();
  // Empties the camera reference after the level has started, so the capture itself has to cope
  // with it.
  w.gp->targetCamera = {};
  JeepCollisions* jc = w.collisions(0);
  jc->start(jc->CaptureScreenshot());
  EXPECT_TRUE(w.active("Canvas/Frame"));
  ASSERT_TRUE(w.gp->frameImage->sprite);
  // The texture is still made at the screen's width, so the frame has a valid sprite to show.
  EXPECT_EQ(w.gp->frameImage->sprite->texture->width, 1280);
  EXPECT_TRUE(anyWarningContains(w.trace, "targetCamera"));
}

}  // namespace
}  // namespace leveltest
