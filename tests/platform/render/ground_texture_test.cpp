// The terrain's material in a real GL context: each surface shows grain (the picture varies
// within one surface) where plain colours are flat, the blend follows the splat (a grass field
// with a track through it shows both, in low detail too), and a context without textures falls
// back to plain colours. Suite GlGround: needs a GL context and skips, saying why, where none opens.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "art/material_library.h"
#include "engine/trace.h"
#include "platform/physics/terrain_collider.h"
#include "platform/render/ground_material.h"
#include "platform/render/atmosphere.h"
#include "platform/render/gl/gl_renderer.h"
#include "platform/render/mesh_shape.h"
#include "platform/render/png_file.h"
#include "support/window_test_support.h"
#include "support/terrain_file_writer.h"

namespace {

namespace fs = std::filesystem;
constexpr int kW = 160, kH = 120;

// A flat 33 x 33 terrain file, 2 m cells, every point `surface` but for a band of `band`
// three columns wide down the middle.
fs::path writeTerrain(const std::string& name, uint8_t surface, uint8_t band) {
  const fs::path file = fs::temp_directory_path() / ("ground-" + std::to_string(getpid()) + "-" + name + ".terrain");
  test_support::writeTerrainFile(
      file, {.side = 33, .cell = 2.0f}, [](uint32_t, uint32_t) { return uint16_t{0}; },
      [&](uint32_t, uint32_t c) { return c >= 15 && c <= 17 ? band : surface; });
  return file;
}

struct Figures {
  double mean = 0, spread = 0;  // luminance over a region
};

Figures region(const std::vector<uint8_t>& rgb, int x0, int y0, int x1, int y1) {
  double sum = 0, sq = 0;
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x, ++n) {
      const uint8_t* p = &rgb[(static_cast<size_t>(y) * kW + x) * 3];
      const double l = 0.2126 * p[0] + 0.7152 * p[1] + 0.0722 * p[2];
      sum += l, sq += l * l;
    }
  Figures f;
  f.mean = sum / n;
  f.spread = std::sqrt(std::max(0.0, sq / n - f.mean * f.mean));
  return f;
}

class GlGround : public ::testing::Test {
 protected:
  void SetUp() override {
    window = window_test::openHiddenWindow(kW, kH, why);
    SKIP_WITHOUT_WINDOW(window, why);
    platform::setWorldAtmosphere(platform::sunnyDayAtmosphere());
  }
  void TearDown() override {
    platform::clearWorldAtmosphere();
    for (const fs::path& f : files) fs::remove(f);
  }
  // The terrain seen from 6 m up, 55 degrees down, over its middle; `low` in low detail.
  std::vector<uint8_t> shoot(const fs::path& terrain, platform::GlFeatureSwitches features = {}, bool low = false) {
    eng::Engine engine;
    auto* cam = window_test::addCamera(engine, {32, 6, 26}, glm::angleAxis(glm::radians(55.0f), glm::vec3(1, 0, 0)));
    auto* t = engine.createObject("Ground")->addComponent<platform::TerrainCollider>();
    t->heightmap = terrain.string();
    EXPECT_EQ(t->form(), platform::TerrainCollider::Form::Grid);
    auto r = platform::GlRenderer::create([](int& w, int& h) { w = kW, h = kH; }, why, features);
    EXPECT_NE(r, nullptr) << why;
    if (!r) return {};
    r->setLowDetail(low);
    auto target = r->createRenderTarget(kW, kH, 24);
    r->renderCamera(*cam, target.get());
    if (const char* dump = std::getenv("OFFROAD_DUMP_SHOTS")) {
      platform::Texture shot(kW, kH);
      shot.pixels = target->color;
      std::string error;
      platform::writePng(std::string(dump) + "/" + terrain.stem().string() + (features.textures ? "" : "-plain") +
                             (low ? "-low" : "") + ".png",
                         shot, error);
    }
    return target->color;
  }
  // A 40 m plane shape under the same camera, drawn in `surface`'s ground ("" for its colour).
  std::vector<uint8_t> shootPlane(const std::string& surface) {
    eng::Engine engine;
    auto* cam = window_test::addCamera(engine, {32, 6, 26}, glm::angleAxis(glm::radians(55.0f), glm::vec3(1, 0, 0)));
    eng::GameObject* field = engine.createObject("Field");
    field->setLocalPosition({32, 0, 32});
    auto* shape = field->addComponent<platform::MeshShape>();
    shape->shape = "plane", shape->size = {40, 1, 40}, shape->color = {0.82f, 0.85f, 0.89f, 1};
    shape->surface = surface;
    auto r = platform::GlRenderer::create([](int& w, int& h) { w = kW, h = kH; }, why, {});
    EXPECT_NE(r, nullptr) << why;
    if (!r) return {};
    auto target = r->createRenderTarget(kW, kH, 24);
    r->renderCamera(*cam, target.get());
    return target->color;
  }
  fs::path terrain(const std::string& name, uint8_t surface, uint8_t band) {
    files.push_back(writeTerrain(name, surface, band));
    return files.back();
  }

  std::string why;
  std::unique_ptr<platform::WindowBackend> window;
  std::vector<fs::path> files;
};

TEST_F(GlGround, EachSurfaceShowsGrainWherePlainColoursAreFlat) {
  struct Case {
    const char* name;
    uint8_t surface;
  };
  for (const Case c : {Case{"grass", 1}, Case{"rock", 4}, Case{"sand", 3}, Case{"mud", 2}, Case{"snow", 6}}) {
    SCOPED_TRACE(c.name);
    const fs::path file = terrain(c.name, c.surface, c.surface);
    const auto textured = shoot(file);
    const auto plain = shoot(file, {true, true, false});
    ASSERT_EQ(textured.size(), static_cast<size_t>(kW) * kH * 3);
    ASSERT_EQ(plain.size(), textured.size());
    // The lower half of the picture is all ground close by.
    const Figures t = region(textured, 10, 5, kW - 10, kH / 2 - 5);
    const Figures p = region(plain, 10, 5, kW - 10, kH / 2 - 5);
    EXPECT_GT(t.spread, 2.0) << "texture detail within one surface (mean " << t.mean << ")";
    EXPECT_GT(t.spread, 3.0 * p.spread + 0.5) << "plain colours are flat: " << p.spread;
    EXPECT_NEAR(t.mean, p.mean, 0.2 * p.mean + 8.0) << "the textured ground keeps the surface's colour";
  }
}

// A snowfield laid as a shape takes the ground's snow: grain and drifts in the midday sun, where
// the same plane in its colour alone is one flat white; a ground name the game lacks keeps it flat.
TEST_F(GlGround, AShapeLaidInAGroundsMaterialShowsItsGrain) {
  const auto snow = shootPlane("snow");
  const auto plain = shootPlane("");
  const auto unknown = shootPlane("slush");
  ASSERT_EQ(snow.size(), static_cast<size_t>(kW) * kH * 3);
  ASSERT_EQ(plain.size(), snow.size());
  ASSERT_EQ(unknown.size(), snow.size());
  const Figures s = region(snow, 10, 5, kW - 10, kH / 2 - 5);
  const Figures p = region(plain, 10, 5, kW - 10, kH / 2 - 5);
  const Figures u = region(unknown, 10, 5, kW - 10, kH / 2 - 5);
  EXPECT_GT(s.spread, 3.0 * p.spread + 2.0) << "the snow shows its drifts (mean " << s.mean << ")";
  EXPECT_LT(s.mean, 250.0) << "not clipped to white";
  EXPECT_NEAR(u.spread, p.spread, 0.5) << "an unknown ground draws in the shape's colour";
}

TEST_F(GlGround, TheBlendFollowsTheSurfaceMap) {
  // Grass with a band of track down the middle (x = 30..34 m): the middle of the picture is
  // track, its sides grass, and the two differ as their colours do.
  const auto rgb = shoot(terrain("band", 1, 0));
  ASSERT_FALSE(rgb.empty());
  auto green = [&](int x0, int x1) {
    double g = 0, r = 0;
    for (int y = 10; y < kH / 2; ++y)
      for (int x = x0; x < x1; ++x) {
        r += rgb[(static_cast<size_t>(y) * kW + x) * 3];
        g += rgb[(static_cast<size_t>(y) * kW + x) * 3 + 1];
      }
    return g / std::max(r, 1.0);
  };
  const double middle = green(kW / 2 - 6, kW / 2 + 6), side = green(2, 20);
  EXPECT_GT(side, middle * 1.1) << "grass at the side is greener than the track in the middle";
}

// Low detail reads the splat a cell at a time (SurfaceSplat::pairs) and no normal maps: by
// day, by night and in the rain it keeps each surface's colour and grain, and the track's band
// where the map puts it, column by column as the normal detail blends it.
TEST_F(GlGround, LowDetailKeepsEachSurfacesColourGrainAndBlendInEveryWeather) {
  struct Weather {
    const char* name;
    platform::Atmosphere (*make)();
  };
  const fs::path band = terrain("low-band", 1, 0), rock = terrain("low-rock", 4, 4);
  // Green over red of the near ground in eight columns across the picture.
  const auto greenness = [](const std::vector<uint8_t>& rgb) {
    std::vector<double> out;
    for (int x0 = 0; x0 < kW; x0 += kW / 8) {
      double r = 0, g = 0;
      for (int y = 10; y < kH / 2; ++y)
        for (int x = x0; x < x0 + kW / 8; ++x) {
          r += rgb[(static_cast<size_t>(y) * kW + x) * 3];
          g += rgb[(static_cast<size_t>(y) * kW + x) * 3 + 1];
        }
      out.push_back(g / std::max(r, 1.0));
    }
    return out;
  };
  for (const Weather w : {Weather{"day", platform::sunnyDayAtmosphere}, Weather{"night", platform::starryNightAtmosphere},
                          Weather{"rain", platform::overcastRainAtmosphere}}) {
    SCOPED_TRACE(w.name);
    platform::setWorldAtmosphere(w.make());
    for (const fs::path& file : {band, rock}) {
      SCOPED_TRACE(file.stem().string());
      const auto normal = shoot(file), low = shoot(file, {}, true), plain = shoot(file, {true, true, false}, true);
      ASSERT_EQ(low.size(), static_cast<size_t>(kW) * kH * 3);
      ASSERT_EQ(normal.size(), low.size());
      ASSERT_EQ(plain.size(), low.size());
      const Figures n = region(normal, 10, 5, kW - 10, kH / 2 - 5), l = region(low, 10, 5, kW - 10, kH / 2 - 5),
                    p = region(plain, 10, 5, kW - 10, kH / 2 - 5);
      EXPECT_NEAR(l.mean, n.mean, 0.15 * n.mean + 3.0) << "lit and coloured as the normal detail";
      EXPECT_GT(l.spread, 0.4 * n.spread) << "grain within each surface (normal " << n.spread << ")";
      EXPECT_GT(l.spread, p.spread + 0.3) << "not flat as plain colours are (" << p.spread << ")";
      const std::vector<double> gn = greenness(normal), gl = greenness(low);
      for (size_t i = 0; i < gn.size(); ++i) EXPECT_NEAR(gl[i], gn[i], 0.08 * gn[i]) << "column " << i;
    }
    // Its program reads no normal maps: a low detail renderer neither uploads them nor keeps them.
    const auto process = platform::groundTextures();
    const uint32_t owner = process->normal->gpuOwner;
    const std::vector<double> g = greenness(shoot(band, {}, true));
    EXPECT_EQ(process->normal->gpuOwner, owner) << "the normal maps were uploaded for low detail";
    EXPECT_TRUE(process->normal->levels.empty() && process->colour->levels.empty()) << "nor kept on the CPU";
    EXPECT_GT(std::min(g.front(), g.back()), 1.1 * std::max(g[3], g[4])) << "grass at the sides, track in the middle";
  }
}

TEST_F(GlGround, TheProcessArraysGiveUpTheirPixelsOnceUploadedAndRefillForAnotherContext) {
  const fs::path file = terrain("refill", 4, 4);
  const auto first = shoot(file);
  ASSERT_FALSE(first.empty());
  const auto process = platform::groundTextures();
  for (const auto* a : {process->colour.get(), process->normal.get()}) {
    EXPECT_TRUE(a->levels.empty()) << "the GPU holds them";
    EXPECT_FALSE(a->unusable);
  }
  EXPECT_FALSE(art::processMaterialsKept()) << "nor does the process keep the library they came from";
  // Each shot makes its own renderer, which uploads the arrays anew from their refill.
  const auto second = shoot(file);
  EXPECT_FALSE(art::processMaterialsKept()) << "the refill lets the library go again";
  for (const auto* a : {process->colour.get(), process->normal.get()}) EXPECT_TRUE(a->levels.empty());
  ASSERT_EQ(second.size(), first.size());
  EXPECT_EQ(second, first) << "the second context draws the same textured ground";
  const Figures t = region(second, 10, 5, kW - 10, kH / 2 - 5);
  EXPECT_GT(t.spread, 2.0) << "still textured";
  // Refilled, the arrays are the pictures they were made from.
  platform::TextureArray copy;
  copy.refill = process->colour->refill;
  ASSERT_TRUE(copy.refill);
  copy.refill(copy);
  ASSERT_EQ(copy.levels.size(), art::processMaterials()->materials[0].colour.size());
  EXPECT_EQ(copy.levels[0].size(), static_cast<size_t>(process->colour->width) * process->colour->height *
                                       process->colour->layers * 4);
}

TEST_F(GlGround, ATextureArrayTheGpuCannotTakeFallsBackToPlainColoursWithOneWarning) {
  const fs::path file = terrain("broken", 1, 0);
  const auto plain = shoot(file, {true, true, false});
  ASSERT_FALSE(plain.empty());

  eng::Engine engine;
  auto* cam = window_test::addCamera(engine, {32, 6, 26}, glm::angleAxis(glm::radians(55.0f), glm::vec3(1, 0, 0)));
  auto* t = engine.createObject("Ground")->addComponent<platform::TerrainCollider>();
  t->heightmap = file.string();
  ASSERT_EQ(t->form(), platform::TerrainCollider::Form::Grid);
  platform::RenderList list = platform::gatherRenderList(engine, *cam, kW, kH);
  // Arrays with no pictures in them: what a context that refuses the upload is left with.
  auto broken = std::make_shared<platform::GroundTextures>();
  broken->colour = std::make_shared<platform::TextureArray>();
  broken->normal = std::make_shared<platform::TextureArray>();
  int grounds = 0;
  for (platform::Material& m : list.materials)
    if (m.ground) {
      m.ground = broken;
      ++grounds;
    }
  ASSERT_EQ(grounds, 1);

  std::vector<std::string> warnings;
  eng::trace().setSink([&](const std::string& line) {
    const auto event = nlohmann::json::parse(line);
    if (event.value("ev", "") == "warning") warnings.push_back(event.value("message", ""));
  });
  auto r = platform::GlRenderer::create([](int& w, int& h) { w = kW, h = kH; }, why);
  ASSERT_NE(r, nullptr) << why;
  auto target = r->createRenderTarget(kW, kH, 24);
  r->renderList(list, target.get());
  r->renderList(list, target.get());
  eng::trace().setSink(nullptr);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("plain colours"), std::string::npos) << warnings[0];
  EXPECT_EQ(target->color, plain) << "the same picture as a context without textures";
}

}  // namespace
