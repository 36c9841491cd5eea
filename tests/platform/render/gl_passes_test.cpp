// The GL backend's passes: instanced batches and their counts, the same picture from the
// fallbacks of a context that lacks a feature, see-through things blended back to front, and
// textured materials.
#include <gtest/gtest.h>

#include "platform/render/gl/gl_renderer.h"
#include "platform/render/render_list.h"
#include "platform/services.h"
#include "support/window_test_support.h"

namespace {

using window_test::addCamera;
using window_test::addShape;

struct Rgb {
  int r, g, b;
};

class GlPasses : public ::testing::Test {
 protected:
  void SetUp() override {
    window = window_test::openHiddenWindow(64, 48, why);
    SKIP_WITHOUT_WINDOW(window, why);
  }
  // A renderer of its own in the window's context, with some features switched off.
  std::unique_ptr<platform::GlRenderer> renderer(platform::GlFeatureSwitches features) {
    auto r = platform::GlRenderer::create([](int& w, int& h) { w = 64, h = 48; }, why, features);
    EXPECT_NE(r, nullptr) << why;
    return r;
  }
  static std::vector<uint8_t> draw(platform::GlRenderer& r, platform::Camera& cam) {
    auto target = r.createRenderTarget(64, 48, 24);
    r.renderCamera(cam, target.get());
    return target->color;
  }
  static Rgb at(const std::vector<uint8_t>& px, int x, int y) {
    const uint8_t* p = &px[(static_cast<size_t>(y) * 64 + x) * 3];
    return {p[0], p[1], p[2]};
  }

  std::string why;
  std::unique_ptr<platform::WindowBackend> window;
  eng::Engine engine;
};

TEST_F(GlPasses, RepeatedShapesAreOneDrawCallAndTheFallbacksDrawTheSamePicture) {
  auto* cam = addCamera(engine, {0, 2, -12});
  for (int i = 0; i < 40; ++i) {
    auto* s = addShape(engine, "Crate", "box", {static_cast<float>(i % 8) - 4.0f, 0, static_cast<float>(i / 8) * 2});
    s->size = glm::vec3(0.8f);
    s->color = {0.2f + 0.02f * i, 0.5f, 0.3f, 1};
  }
  addShape(engine, "Ball", "sphere", {0, 2, 0});

  auto instanced = renderer({});
  ASSERT_TRUE(instanced);
  instanced->renderScreen(engine);  // starts the frame's figures afresh
  const platform::FrameStats screen = instanced->frameStats();
  EXPECT_EQ(screen.drawCalls, 3) << "boxes, sphere, sky";
  EXPECT_EQ(screen.instances, 41);
  EXPECT_GT(screen.triangles, 40 * 12 + 1) << "the boxes, the sphere and the sky's one triangle";
  const std::vector<uint8_t> reference = draw(*instanced, *cam);

  struct Case {
    const char* name;
    platform::GlFeatureSwitches features;
    int drawCalls;
    bool samePicture;
  };
  const Case cases[] = {
      {"no instanced arrays", {false, true, true}, 41 + 1, true},
      {"no textures", {true, true, false}, 2 + 1, true},
      {"no lit shader: plain colours", {true, false, true}, 2 + 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto r = renderer(c.features);
    ASSERT_TRUE(r);
    r->renderScreen(engine);
    EXPECT_EQ(r->frameStats().drawCalls, c.drawCalls);
    EXPECT_EQ(r->frameStats().triangles, screen.triangles);
    const std::vector<uint8_t> picture = draw(*r, *cam);
    if (c.samePicture) {
      EXPECT_EQ(picture, reference);
    } else {
      EXPECT_NE(picture, reference) << "unlit";
      EXPECT_EQ(picture.size(), reference.size());
    }
  }
}

// Screen cameras fill the view and clear it, so only the one on top is drawn: a cut-scene's
// camera over the driving one costs one camera's frame, not two.
TEST_F(GlPasses, OnlyTheScreenCameraOnTopIsDrawn) {
  auto* below = addCamera(engine, {0, 0, -6});  // depth 0: sees the crates
  for (int i = 0; i < 8; ++i) addShape(engine, "Crate", "box", {static_cast<float>(i) - 4.0f, 0, 0});
  auto* top = addCamera(engine, {0, 0, -6}, glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0)));
  top->depth = 1;  // looks away from them, at its own sky
  top->background = eng::Color{0.9f, 0.1f, 0.6f, 1.0f};
  auto r = renderer({});
  ASSERT_TRUE(r);
  platform::Texture screen(64, 48);
  auto centre = [&] {
    r->readScreen(screen);
    const uint8_t* p = &screen.pixels[(24 * 64 + 32) * 3];
    return Rgb{p[0], p[1], p[2]};
  };

  below->object().setActive(false);
  r->renderScreen(engine);
  const platform::FrameStats alone = r->frameStats();
  below->object().setActive(true);
  r->renderScreen(engine);
  EXPECT_EQ(r->frameStats().drawCalls, alone.drawCalls) << "the camera beneath is not drawn";
  EXPECT_EQ(r->frameStats().triangles, alone.triangles);
  const Rgb sky = centre();
  EXPECT_TRUE(sky.r > 200 && sky.g < 60) << sky.r << "," << sky.g << "," << sky.b;

  top->depth = -1;  // now beneath: the crates' camera shows
  r->renderScreen(engine);
  const Rgb crate = centre();
  EXPECT_TRUE(crate.r > 60 && crate.g < 20) << crate.r << "," << crate.g << "," << crate.b;
}

TEST_F(GlPasses, SeeThroughThingsBlendOverWhatIsBehindThemWhateverTheSceneOrder) {
  auto* cam = addCamera(engine, {0, 0, -5});
  // The near one comes first in the scene: drawn in scene order with depth writes on, it would
  // hide the far one.
  auto* nearGlass = addShape(engine, "Near", "plane", {0, 0, -1}, {0, 0, 1, 0.5f});
  nearGlass->object().setLocalRotation(glm::angleAxis(glm::radians(-90.0f), glm::vec3(1, 0, 0)));
  nearGlass->size = glm::vec3(3.0f);
  auto* farGlass = addShape(engine, "Far", "plane", {0, 0, 1}, {1, 0, 0, 0.5f});
  farGlass->object().setLocalRotation(glm::angleAxis(glm::radians(-90.0f), glm::vec3(1, 0, 0)));
  farGlass->size = glm::vec3(3.0f);
  auto r = renderer({});
  ASSERT_TRUE(r);
  const Rgb mid = at(draw(*r, *cam), 32, 24);
  EXPECT_GT(mid.r, 20) << "the far red one shows through";
  EXPECT_GT(mid.b, mid.r) << "the near blue one is blended over it";
}

TEST_F(GlPasses, AMaterialTextureIsUploadedWithMipmapsAndTintsTheSurface) {
  auto* cam = addCamera(engine, {0, 0, -3});
  addShape(engine, "Box", "box", {0, 0, 0}, {1, 1, 1, 1});
  auto r = renderer({});
  ASSERT_TRUE(r);
  platform::RenderList list = platform::gatherRenderList(engine, *cam, 64, 48);
  ASSERT_EQ(list.materials.size(), 1u);
  auto texture = std::make_shared<platform::Texture>(8, 8, platform::TextureFormat::RGBA32, true);
  for (size_t i = 0; i < texture->pixels.size(); i += 4) {
    texture->pixels[i] = 0, texture->pixels[i + 1] = 255, texture->pixels[i + 2] = 0, texture->pixels[i + 3] = 255;
  }
  texture->repeat = true;
  auto target = r->createRenderTarget(64, 48, 24);
  r->renderList(list, target.get());
  const Rgb plain = at(target->color, 32, 24);
  EXPECT_GT(plain.r, 60) << "untextured: the white box";
  list.materials[0].texture = texture;
  r->renderList(list, target.get());
  EXPECT_NE(texture->gpuId, 0u) << "uploaded on first use";
  const Rgb textured = at(target->color, 32, 24);
  EXPECT_LT(textured.r, 10);
  EXPECT_GT(textured.g, 60) << "tinted by the green texture";
}

}  // namespace
