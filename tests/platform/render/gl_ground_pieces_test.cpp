// The GL backend uploads a ground piece (one chunk at one level) the first time a pass draws
// it: a view over one corner of a wide map holds a few of its pieces, a second view adds what
// it newly sees, and no piece is ever held twice. Low detail draws the same ground in fewer
// triangles, and back at normal detail the very picture it drew before. The pieces share their
// vertices and keep the flat faces: a sawtooth's two slopes light apart, each evenly.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "platform/physics/terrain_collider.h"
#include "platform/render/atmosphere.h"
#include "platform/render/gl/gl_renderer.h"
#include "platform/render/terrain_chunks.h"
#include "support/window_test_support.h"
#include "support/terrain_file_writer.h"

namespace {

namespace fs = std::filesystem;
constexpr int kPiecesW = 96, kPiecesH = 64;

// A rolling 161 x 161 terrain file, 4 m cells (640 m a side): 5 x 5 chunks.
fs::path writeRollingTerrainFile() {
  const fs::path file = fs::temp_directory_path() / ("ground-pieces-" + std::to_string(getpid()) + ".terrain");
  test_support::writeTerrainFile(
      file, {.side = 161, .cell = 4.0f},
      [](uint32_t r, uint32_t c) { return static_cast<uint16_t>(500.0 + 400.0 * std::sin(0.11 * c) * std::cos(0.07 * r)); },
      [](uint32_t, uint32_t) { return uint8_t{1}; });
  return file;
}

// A hidden window, the sunny day's light and the rolling terrain file, made for each test and
// gone after it; `ground` puts that terrain in an engine.
class GlGroundPieces : public ::testing::Test {
 protected:
  void SetUp() override {
    window = window_test::openHiddenWindow(kPiecesW, kPiecesH, why);
    SKIP_WITHOUT_WINDOW(window, why);
    platform::setWorldAtmosphere(platform::sunnyDayAtmosphere());
    file = writeRollingTerrainFile();
  }
  void TearDown() override {
    platform::clearWorldAtmosphere();
    if (!file.empty()) fs::remove(file);
  }
  platform::TerrainCollider* ground(eng::Engine& engine) const {
    auto* t = engine.createObject("Ground")->addComponent<platform::TerrainCollider>();
    t->heightmap = file.string();
    return t;
  }

  std::string why;
  std::unique_ptr<platform::WindowBackend> window;
  fs::path file;
};

TEST_F(GlGroundPieces, EachPieceIsUploadedWhenFirstDrawnAndOnlyOnce) {
  {
    eng::Engine engine;
    auto* t = ground(engine);
    ASSERT_EQ(t->form(), platform::TerrainCollider::Form::Grid);
    const auto chunks = platform::buildTerrainChunks(*t);
    const int total = platform::terrainPieceCount(*chunks);
    ASSERT_EQ(total, 25 * platform::kTerrainLods);
    auto r = platform::GlRenderer::create([](int& w, int& h) { w = kPiecesW, h = kPiecesH; }, why, {});
    ASSERT_NE(r, nullptr) << why;
    auto target = r->createRenderTarget(kPiecesW, kPiecesH, 24);
    EXPECT_EQ(r->uploadedGroundPieces(), 0);

    // Over one corner, looking down at it.
    auto* cam = window_test::addCamera(engine, {40, 30, 40}, glm::angleAxis(glm::radians(80.0f), glm::vec3(1, 0, 0)));
    r->renderCamera(*cam, target.get());
    const int corner = r->uploadedGroundPieces();
    EXPECT_GT(corner, 0);
    EXPECT_LT(corner, total / 2) << "the rest of the map is not uploaded";
    const auto first = target->color;
    bool ground = false;
    for (size_t i = 0; i + 2 < first.size(); i += 3) ground |= first[i] != 51 || first[i + 1] != 77 || first[i + 2] != 102;
    EXPECT_TRUE(ground) << "the corner's ground is drawn";
    // The same view again needs nothing new and draws the same.
    r->renderCamera(*cam, target.get());
    EXPECT_EQ(r->uploadedGroundPieces(), corner);
    EXPECT_EQ(target->color, first);

    // Over the far corner: its pieces join, none is uploaded twice.
    cam->object().setPosition({600, 30, 600});
    r->renderCamera(*cam, target.get());
    const int both = r->uploadedGroundPieces();
    EXPECT_GT(both, corner);
    EXPECT_LE(both, total);
    // Back over the first: all already there.
    cam->object().setPosition({40, 30, 40});
    r->renderCamera(*cam, target.get());
    EXPECT_EQ(r->uploadedGroundPieces(), both);
    EXPECT_EQ(target->color, first);
  }
}

TEST_F(GlGroundPieces, LowDetailDrawsTheSameGroundInFewerTrianglesAndSwitchesBackExactly) {
  {
    eng::Engine engine;
    auto* t = ground(engine);
    ASSERT_EQ(t->form(), platform::TerrainCollider::Form::Grid);
    auto r = platform::GlRenderer::create([](int& w, int& h) { w = kPiecesW, h = kPiecesH; }, why, {});
    ASSERT_NE(r, nullptr) << why;
    auto target = r->createRenderTarget(kPiecesW, kPiecesH, 24);
    // Low over the map's middle, looking across it: near, middle and far chunks in view.
    auto* cam = window_test::addCamera(engine, {320, 60, 40}, glm::angleAxis(glm::radians(12.0f), glm::vec3(1, 0, 0)));
    const auto shoot = [&](int64_t& triangles) {
      const int64_t before = r->frameStats().triangles;
      r->renderCamera(*cam, target.get());
      triangles = r->frameStats().triangles - before;
      return target->color;
    };
    int64_t normalTriangles = 0, lowTriangles = 0, againTriangles = 0;
    const auto normal = shoot(normalTriangles);
    r->setLowDetail(true);
    const auto low = shoot(lowTriangles);
    r->setLowDetail(false);
    const auto again = shoot(againTriangles);
    EXPECT_LT(lowTriangles, normalTriangles * 3 / 4) << "low detail: " << lowTriangles << " of " << normalTriangles;
    EXPECT_EQ(againTriangles, normalTriangles);
    EXPECT_EQ(again, normal) << "back at normal detail: the same picture";
    // The same ground: most of the low picture's pixels lie close to the normal one's.
    size_t close = 0, pixels = normal.size() / 3;
    for (size_t i = 0; i + 2 < normal.size(); i += 3) {
      int d = 0;
      for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(int(normal[i + c]) - int(low[i + c])));
      close += d < 40;
    }
    EXPECT_GT(close, pixels * 8 / 10) << close << " of " << pixels << " pixels alike";
  }
}

// The ground and the objects are drawn by programs of their own (the plain one has none of the
// ground's blend): in one frame, objects before the ground and see-through ones after it, each
// program gets the frame's view and light. A box in front of the ground lights exactly as it
// does with no ground drawn, the ground around it is lit, and a see-through box drawn after the
// ground (the plain program again) tints it.
TEST_F(GlGroundPieces, ObjectsAndTheGroundEachTakeTheirOwnProgramInOneFrame) {
  const auto pixel = [](const std::vector<uint8_t>& px, int x, int y) {
    const uint8_t* p = &px[(static_cast<size_t>(kPiecesH - 1 - y) * kPiecesW + x) * 3];  // rows bottom-up
    return glm::ivec3(p[0], p[1], p[2]);
  };
  auto r = platform::GlRenderer::create([](int& w, int& h) { w = kPiecesW, h = kPiecesH; }, why, {});
  ASSERT_NE(r, nullptr) << why;
  auto target = r->createRenderTarget(kPiecesW, kPiecesH, 24);
  const glm::quat down = glm::angleAxis(glm::radians(12.0f), glm::vec3(1, 0, 0));
  // The same box, 20 m ahead of the eye in the picture's middle, with no ground and then over it.
  std::vector<uint8_t> alone;
  {
    eng::Engine engine;
    auto* cam = window_test::addCamera(engine, {320, 60, 40}, down);
    window_test::addShape(engine, "Box", "box", {320, 55.75f, 60}, {0.7f, 0.3f, 0.2f, 1})->size = glm::vec3(3.0f);
    r->renderCamera(*cam, target.get());
    alone = target->color;
  }
  eng::Engine engine;
  ASSERT_EQ(ground(engine)->form(), platform::TerrainCollider::Form::Grid) << "the terrain file, read";
  auto* cam = window_test::addCamera(engine, {320, 60, 40}, down);
  window_test::addShape(engine, "Box", "box", {320, 55.75f, 60}, {0.7f, 0.3f, 0.2f, 1})->size = glm::vec3(3.0f);
  r->renderCamera(*cam, target.get());
  const std::vector<uint8_t> withGround = target->color;
  const glm::ivec3 box = pixel(withGround, kPiecesW / 2, kPiecesH / 2);
  EXPECT_EQ(box, pixel(alone, kPiecesW / 2, kPiecesH / 2)) << "the box lights as it does alone";
  EXPECT_GT(box.r, box.g + 20) << "and is the box's colour";
  // Low in the picture: the ground, lit (not the background the picture without it shows there).
  const glm::ivec3 land = pixel(withGround, kPiecesW / 4, kPiecesH - 4), sky = pixel(alone, kPiecesW / 4, kPiecesH - 4);
  EXPECT_NE(land, sky) << "the ground drawn";
  EXPECT_GT(land.r + land.g + land.b, 90) << "and lit: " << land.r << "," << land.g << "," << land.b;

  auto* glass = window_test::addShape(engine, "Glass", "box", {312, 50, 60}, {0.1f, 0.2f, 1.0f, 0.5f});
  glass->size = glm::vec3(6.0f, 12.0f, 1.0f);
  r->renderCamera(*cam, target.get());
  const glm::ivec3 before = pixel(withGround, kPiecesW / 4, kPiecesH * 3 / 4),
                   tinted = pixel(target->color, kPiecesW / 4, kPiecesH * 3 / 4);
  EXPECT_GT(tinted.b - tinted.r, before.b - before.r + 20) << "the see-through box tints the ground behind it";
}

// Ridges along z, 4 m up and down every 4 m cell: slopes of 45 degrees facing -x and +x, the
// sun at 45 degrees from -x. Flat faces: one slope in full sun, the other edge-on to it, each
// even across its width. Smooth (shared) normals would be straight up at every point and
// light both slopes alike. The same picture an eighth the size, in 0.5 m cells, has a piece
// of more vertices than two-byte indices reach.
struct SawtoothCase {
  const char* name;
  uint32_t side;
  float cell;
  bool wideIndices;  // the nearest piece has more than 65535 vertices
};
class GlSawtooth : public ::testing::TestWithParam<SawtoothCase> {};

TEST_P(GlSawtooth, SharedVerticesKeepTheFlatFacesOfTheGround) {
  const SawtoothCase& k = GetParam();
  const float s = k.cell / 4.0f;  // the scene's size against the 4 m one
  std::string why;
  auto window = window_test::openHiddenWindow(kPiecesW, kPiecesH, why);
  SKIP_WITHOUT_WINDOW(window, why);
  platform::Atmosphere sun = platform::sunnyDayAtmosphere();
  sun.sunDirection = glm::normalize(glm::vec3(1.0f, -1.0f, 0.0f));
  platform::setWorldAtmosphere(sun);
  // A file of each case's own: a process reads a terrain file once, so the cases of one run
  // must not share a name.
  const fs::path file =
      fs::temp_directory_path() / ("ground-sawtooth-" + std::string(k.name) + "-" + std::to_string(getpid()) + ".terrain");
  test_support::writeTerrainFile(
      file, {.side = k.side, .cell = k.cell},
      [&](uint32_t, uint32_t c) { return static_cast<uint16_t>(c % 2 ? std::lround(k.cell * 100.0f) : 0); },
      [](uint32_t, uint32_t) { return uint8_t{1}; });
  {
    eng::Engine engine;
    auto* t = engine.createObject("Ground")->addComponent<platform::TerrainCollider>();
    t->heightmap = file.string();
    ASSERT_EQ(t->form(), platform::TerrainCollider::Form::Grid);
    const auto chunks = platform::buildTerrainChunks(*t);
    EXPECT_EQ(platform::terrainPieceIndexed(*chunks, 0).vertices.size() > 0xffff, k.wideIndices);
    auto r = platform::GlRenderer::create([](int& w, int& h) { w = kPiecesW, h = kPiecesH; }, why, {});
    ASSERT_NE(r, nullptr) << why;
    auto target = r->createRenderTarget(kPiecesW, kPiecesH, 24);
    // Straight down from 30 m over the ridges: a few of them across the picture.
    auto* cam = window_test::addCamera(engine, glm::vec3(64, 34, 64) * s,
                                       glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0)));
    r->renderCamera(*cam, target.get());
    const auto& px = target->color;
    // Along the middle row: the brightest and darkest pixels, and how far each next pixel steps.
    const size_t row = static_cast<size_t>(kPiecesH / 2) * kPiecesW * 3;
    std::vector<double> light;
    for (int x = 0; x < kPiecesW; ++x) {
      const uint8_t* p = &px[row + static_cast<size_t>(x) * 3];
      light.push_back(0.2126 * p[0] + 0.7152 * p[1] + 0.0722 * p[2]);
    }
    const auto [dark, bright] = std::minmax_element(light.begin(), light.end());
    EXPECT_GT(*bright - *dark, 60) << "the two slopes light apart: " << *dark << " to " << *bright;
    // Flat faces change at their edges alone: most steps between neighbours are small, a few large.
    int large = 0, small = 0;
    for (size_t i = 1; i < light.size(); ++i) {
      const double step = std::abs(light[i] - light[i - 1]);
      large += step > 0.4 * (*bright - *dark);
      small += step < 0.1 * (*bright - *dark);
    }
    EXPECT_GE(large, 4) << "sharp edges between the slopes";
    EXPECT_GT(small, kPiecesW * 6 / 10) << "each slope even across its width";
  }
  platform::clearWorldAtmosphere();
  fs::remove(file);
}

INSTANTIATE_TEST_SUITE_P(Cells, GlSawtooth,
                         ::testing::Values(SawtoothCase{"FourMetres", 65, 4.0f, false},
                                           SawtoothCase{"HalfMetre", 300, 0.5f, true}),
                         [](const ::testing::TestParamInfo<SawtoothCase>& p) { return std::string(p.param.name); });

}  // namespace
