// The GL renderer draws the scene's shapes into render targets and the window, and reads them back.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <glm/gtc/quaternion.hpp>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_image.h>
#pragma GCC diagnostic pop

#include "platform/physics/colliders.h"
#include "platform/physics/terrain_collider.h"
#include "platform/render/renderer.h"
#include "platform/services.h"
#include "platform/ui/ui_elements.h"
#include "platform/ui/ui_rect.h"
#include "support/window_test_support.h"

namespace {

using window_test::addCamera;
using window_test::addShape;

struct RendererRgb {
  int r, g, b;
};

RendererRgb pixelAt(const platform::Texture& t, int x, int y) {
  const uint8_t* p = &t.pixels[(static_cast<size_t>(y) * t.width + x) * 3];
  return {p[0], p[1], p[2]};
}

bool isBackground(RendererRgb p) { return std::abs(p.r - 51) <= 1 && std::abs(p.g - 77) <= 1 && std::abs(p.b - 102) <= 1; }
bool isRedShape(RendererRgb p) { return p.r > 60 && p.g < 10 && p.b < 10; }

class GlRendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window = window_test::openHiddenWindow(64, 48, why);
    SKIP_WITHOUT_WINDOW(window, why);
    services.emplace(platform::Services{nullptr, nullptr, nullptr, nullptr, nullptr, &window->renderer(), nullptr});
  }
  platform::Renderer& renderer() { return window->renderer(); }

  // Renders `camera` into a fresh 64 x 48 target and reads it back whole.
  platform::Texture renderToTexture(platform::Camera& camera) {
    auto target = renderer().createRenderTarget(64, 48, 24);
    camera.setTargetTexture(target);
    camera.Render();
    platform::Texture tex(64, 48);
    renderer().setActiveTarget(target.get());
    renderer().readPixels(0, 0, 64, 48, tex, 0, 0);
    renderer().setActiveTarget(nullptr);
    camera.setTargetTexture(nullptr);
    return tex;
  }

  std::string why;
  std::unique_ptr<platform::WindowBackend> window;
  std::optional<platform::ScopedServices> services;
  eng::Engine engine;
};

struct ShapeCase {
  const char* name;
  const char* shape;
  glm::vec3 position;
  float cameraYaw;  // degrees about +Y; 0 looks along +Z
  int coveredX, coveredY;  // a pixel the shape must cover (rows bottom-up)
  int clearX, clearY;      // a pixel that must show the background
};

// The camera sits at (0, 0, -5). The cases pin down the view's handedness: +X shows on the
// right, +Y at the top (rows run bottom-up), and yaw turns the view towards +X.
const ShapeCase kShapeCases[] = {
    {"box ahead", "box", {0, 0, 0}, 0, 32, 24, 2, 2},
    {"sphere ahead", "sphere", {0, 0, 0}, 0, 32, 24, 2, 2},
    {"cylinder ahead", "cylinder", {0, 0, 0}, 0, 32, 24, 2, 2},
    {"box to the right shows right", "box", {2, 0, 0}, 0, 48, 24, 15, 24},
    {"box above shows high", "box", {0, 2, 0}, 0, 32, 40, 32, 8},
    {"yawed camera finds box on +X", "box", {5, 0, -5}, 90, 32, 24, 5, 5},
};

TEST_F(GlRendererTest, ShapesLandWhereTheCameraSeesThem) {
  for (const ShapeCase& c : kShapeCases) {
    SCOPED_TRACE(c.name);
    eng::Engine e;
    auto* cam = addCamera(e, {0, 0, -5}, glm::angleAxis(glm::radians(c.cameraYaw), glm::vec3(0, 1, 0)));
    addShape(e, "Shape", c.shape, c.position);
    const platform::Texture tex = renderToTexture(*cam);
    EXPECT_TRUE(isRedShape(pixelAt(tex, c.coveredX, c.coveredY)))
        << "pixel " << c.coveredX << "," << c.coveredY << " = " << pixelAt(tex, c.coveredX, c.coveredY).r;
    EXPECT_TRUE(isBackground(pixelAt(tex, c.clearX, c.clearY)));
  }
}

TEST_F(GlRendererTest, NothingIsDrawnBehindTheCameraOrForInactiveObjects) {
  auto* cam = addCamera(engine, {0, 0, -5});
  addShape(engine, "Behind", "box", {0, 0, -10});
  addShape(engine, "Hidden", "box", {0, 0, 0})->object().setActive(false);
  const platform::Texture tex = renderToTexture(*cam);
  for (int y = 0; y < tex.height; ++y)
    for (int x = 0; x < tex.width; ++x) ASSERT_TRUE(isBackground(pixelAt(tex, x, y))) << x << "," << y;
}

TEST_F(GlRendererTest, FacesAreShadedFlatAndLitFromAbove) {
  // Looking down at a box from above and to the side: its top face is lit more than its side.
  eng::Engine e;
  auto* cam = addCamera(e, {0, 3, -3}, glm::angleAxis(glm::radians(45.0f), glm::vec3(1, 0, 0)));
  auto* box = addShape(e, "Box", "box", {0, 0, 0});
  box->size = glm::vec3(2.0f);
  const platform::Texture tex = renderToTexture(*cam);
  const RendererRgb top = pixelAt(tex, 32, 30), side = pixelAt(tex, 32, 14);
  ASSERT_TRUE(isRedShape(top) && isRedShape(side));
  EXPECT_GT(top.r, side.r + 20) << "top " << top.r << " side " << side.r;
  // Flat: two pixels of the same face match exactly.
  EXPECT_EQ(pixelAt(tex, 30, 30).r, pixelAt(tex, 34, 30).r);
}

TEST_F(GlRendererTest, SolidCollidersWithoutALookAreDrawnGrey) {
  struct Case {
    const char* name;
    bool trigger;
    bool withShape;
    const char* expect;  // "grey", "red" or "sky"
  };
  const Case cases[] = {
      {"solid box collider alone", false, false, "grey"},
      {"trigger zone stays invisible", true, false, "sky"},
      {"collider under a shape: the shape's look wins", false, true, "red"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    eng::Engine e;
    auto* cam = addCamera(e, {0, 0, -5});
    eng::GameObject* o = e.createObject("Crate");
    auto* box = o->addComponent<platform::BoxCollider>();
    box->isTrigger = c.trigger;
    box->center = {0.5f, 0, 0};  // the collider's centre is honoured: it covers x 0..1
    if (c.withShape) o->addComponent<platform::MeshShape>()->color = eng::Color{1, 0, 0, 1};
    const platform::Texture tex = renderToTexture(*cam);
    const RendererRgb p = pixelAt(tex, c.withShape ? 32 : 36, 24);
    if (std::string(c.expect) == "grey") {
      EXPECT_TRUE(std::abs(p.r - p.g) < 12 && p.r > 60 && !isBackground(p)) << p.r << "," << p.g << "," << p.b;
      EXPECT_TRUE(isBackground(pixelAt(tex, 28, 24))) << "nothing left of the centre";
    } else if (std::string(c.expect) == "red") {
      EXPECT_TRUE(isRedShape(p));
    } else {
      EXPECT_TRUE(isBackground(p));
    }
  }
}

TEST_F(GlRendererTest, GroundIsDrawnFromTerrainColliders) {
  // Looking 20 degrees down from 2 units up: the centre row sees the road 5.5 units ahead,
  // where the view is about 9 units wide and the 4-unit road covers the middle.
  auto* cam = addCamera(engine, {0, 2, -4}, glm::angleAxis(glm::radians(20.0f), glm::vec3(1, 0, 0)));
  eng::GameObject* road = engine.createObject("Road");
  auto* t = road->addComponent<platform::TerrainCollider>();
  t->points = {{0, 0, -10}, {0, 0, 0}, {0, 0, 10}};
  t->width = 4;
  platform::Texture tex = renderToTexture(*cam);
  EXPECT_FALSE(isBackground(pixelAt(tex, 32, 24))) << "the road below the horizon";
  EXPECT_TRUE(isBackground(pixelAt(tex, 2, 24))) << "off the road's side";
  EXPECT_TRUE(isBackground(pixelAt(tex, 32, 46))) << "the sky above";
  // Changing the road's fields changes what is drawn.
  t->width = 40;
  tex = renderToTexture(*cam);
  EXPECT_FALSE(isBackground(pixelAt(tex, 2, 24)));
  road->setActive(false);
  tex = renderToTexture(*cam);
  EXPECT_TRUE(isBackground(pixelAt(tex, 32, 24)));
}

TEST_F(GlRendererTest, PackedGroundNormalsLightTheGround) {
  // The ground uploads packed normals: a road rolled about its own centre line is lit unlike
  // a flat one, and each is lit evenly (one normal a face, read the same at every corner).
  auto brightness = [this](float rollDegrees) {
    eng::Engine e;
    auto* cam = addCamera(e, {0, 2, -4}, glm::angleAxis(glm::radians(20.0f), glm::vec3(1, 0, 0)));
    eng::GameObject* road = e.createObject("Road");
    road->setLocalRotation(glm::angleAxis(glm::radians(rollDegrees), glm::vec3(0, 0, 1)));
    auto* t = road->addComponent<platform::TerrainCollider>();
    t->points = {{0, 0, -10}, {0, 0, 0}, {0, 0, 10}};
    t->width = 40;
    const platform::Texture tex = renderToTexture(*cam);
    const RendererRgb a = pixelAt(tex, 32, 24), b = pixelAt(tex, 28, 22);
    EXPECT_FALSE(isBackground(a)) << rollDegrees;
    EXPECT_NEAR(a.r + a.g + a.b, b.r + b.g + b.b, 6) << rollDegrees;
    return a.r + a.g + a.b;
  };
  const int flat = brightness(0.0f), rolled = brightness(60.0f), rolledBack = brightness(-60.0f);
  // The sun stands to one side: one roll turns the road towards it, the other away.
  EXPECT_GT(std::abs(flat - rolled), 15) << "flat " << flat << " rolled " << rolled;
  EXPECT_GT(std::abs(rolled - rolledBack), 15) << "rolled " << rolled << " and back " << rolledBack;
}

TEST_F(GlRendererTest, TargetColourMatchesWhatReadPixelsReturns) {
  auto* cam = addCamera(engine, {0, 0, -5});
  addShape(engine, "Box", "box", {0, 0, 0});
  auto target = renderer().createRenderTarget(64, 48, 24);
  EXPECT_NE(target->gpuId, 0u);
  cam->setTargetTexture(target);
  cam->Render();
  platform::Texture tex(64, 48);
  renderer().setActiveTarget(target.get());
  renderer().readPixels(0, 0, 64, 48, tex, 0, 0);
  EXPECT_EQ(tex.pixels, target->color);
}

TEST_F(GlRendererTest, ReadPixelsClipsToSourceAndTexture) {
  auto* cam = addCamera(engine, {0, 0, -5});
  addShape(engine, "Box", "box", {0, 0, 0});
  const platform::Texture whole = renderToTexture(*cam);
  auto target = renderer().createRenderTarget(64, 48, 24);
  cam->setTargetTexture(target);
  cam->Render();
  renderer().setActiveTarget(target.get());

  // A 20 x 20 window starting left of and below the source, into a 16 x 16 texture at (4, 4).
  platform::Texture part(16, 16);
  std::fill(part.pixels.begin(), part.pixels.end(), uint8_t{7});
  renderer().readPixels(-5, -5, 20, 20, part, 4, 4);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      const int sx = x - 4 - 5, sy = y - 4 - 5;  // source pixel that lands here
      const RendererRgb got = pixelAt(part, x, y);
      if (sx < 0 || sy < 0) {
        EXPECT_EQ(got.r, 7) << "untouched outside the source at " << x << "," << y;
      } else {
        const RendererRgb want = pixelAt(whole, sx, sy);
        EXPECT_EQ(got.r, want.r) << x << "," << y;
      }
    }
  }
}

TEST_F(GlRendererTest, TargetsMadeElsewhereAreDrawnThroughScratch) {
  auto* cam = addCamera(engine, {0, 0, -5});
  addShape(engine, "Box", "box", {0, 0, 0});
  auto foreign = std::make_shared<platform::RenderTarget>();
  foreign->width = 32, foreign->height = 24;
  cam->setTargetTexture(foreign);
  cam->Render();
  ASSERT_EQ(foreign->color.size(), 32u * 24 * 3);
  const uint8_t* centre = &foreign->color[(12 * 32 + 16) * 3];
  EXPECT_TRUE(isRedShape({centre[0], centre[1], centre[2]}));
  platform::Texture tex(32, 24);
  renderer().setActiveTarget(foreign.get());
  renderer().readPixels(0, 0, 32, 24, tex, 0, 0);
  EXPECT_EQ(tex.pixels, foreign->color);
}

TEST_F(GlRendererTest, UnusableTargetSizesGiveEmptyTargetsNotCrashes) {
  for (auto [w, h] : {std::pair{0, 10}, std::pair{-4, -4}, std::pair{1 << 20, 8}}) {
    auto t = renderer().createRenderTarget(w, h, 24);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->gpuId, 0u);
    EXPECT_TRUE(t->color.empty());
    auto* cam = addCamera(engine, {0, 0, -5});
    cam->setTargetTexture(t);
    cam->Render();  // draws nothing, says nothing more
  }
}

TEST_F(GlRendererTest, UploadGivesATextureIdAndKeepsIt) {
  platform::Texture tex(8, 8);
  renderer().upload(tex);
  const unsigned id = tex.gpuId;
  EXPECT_NE(id, 0u);
  tex.pixels[0] = 255;
  renderer().upload(tex);
  EXPECT_EQ(tex.gpuId, id) << "a second upload updates the same texture";
  platform::Texture broken(8, 8);
  broken.pixels.resize(5);
  renderer().upload(broken);
  EXPECT_EQ(broken.gpuId, 0u);
}

TEST_F(GlRendererTest, ScreenshotShowsSceneAndUi) {
  addCamera(engine, {0, 0, -5});
  addShape(engine, "Box", "box", {0, 0, 0});
  eng::GameObject* canvas = engine.createObject("Canvas");
  eng::GameObject* panel = engine.createObject("Panel", canvas);
  panel->addComponent<platform::Image>()->color = eng::Color{0, 1, 0, 1};
  auto* rect = panel->addComponent<platform::UiRect>();
  rect->anchor = "top-left";
  rect->width = 200, rect->height = 200;  // reference pixels: 10 x 10 at 64 x 48 (scale 0.05)

  window->drawFrame(engine, {}, 1.0f / 60);
  const std::string path = (std::filesystem::temp_directory_path() / "offroad_window_shot.png").string();
  std::string error;
  ASSERT_TRUE(window->saveScreenshot(path, error)) << error;
  int w = 0, h = 0, n = 0;
  unsigned char* png = stbi_load(path.c_str(), &w, &h, &n, 3);
  ASSERT_NE(png, nullptr);
  ASSERT_EQ(w, 64);
  ASSERT_EQ(h, 48);
  auto at = [&](int x, int y) {  // PNG rows run top-down
    const unsigned char* p = png + (static_cast<size_t>(y) * w + x) * 3;
    return RendererRgb{p[0], p[1], p[2]};
  };
  EXPECT_TRUE(isRedShape(at(32, 24))) << "the box in the middle";
  const RendererRgb ui = at(3, 3);
  EXPECT_TRUE(ui.g > 200 && ui.r < 20) << "the green panel in the top-left corner: " << ui.r << "," << ui.g;
  EXPECT_TRUE(isBackground(at(60, 44))) << "the sky elsewhere";
  stbi_image_free(png);
  std::filesystem::remove(path);
}

}  // namespace
