// The far ground on GL: coarse pieces beyond the sun's map are drawn through the far ground's
// cheaper program (each surface's average colour, no normal maps, shadow or contact patches),
// and look like what the ground's own program draws there, so no seam shows where the two
// meet; in every weather, and the picture is the ground's own with the far program off.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "platform/physics/terrain_collider.h"
#include "platform/render/atmosphere.h"
#include "platform/render/gl/gl_renderer.h"
#include "support/terrain_file_writer.h"
#include "support/window_test_support.h"

namespace {

namespace fs = std::filesystem;
constexpr int kFarW = 160, kFarH = 96;

// Rolling hills, 4 m cells, 640 m a side (5 x 5 chunks), in bands of two surfaces 160 m wide,
// so the far program blends surfaces where bands meet as the near one does.
fs::path writeBandedTerrainFile() {
  const fs::path file = fs::temp_directory_path() / ("far-ground-" + std::to_string(getpid()) + ".terrain");
  test_support::writeTerrainFile(
      file, {.side = 161, .cell = 4.0f},
      [](uint32_t r, uint32_t c) { return static_cast<uint16_t>(500.0 + 300.0 * std::sin(0.09 * c) * std::cos(0.05 * r)); },
      [](uint32_t, uint32_t c) { return static_cast<uint8_t>((c / 40) % 2 == 0 ? 1 : 3); });
  return file;
}

class GlFarGround : public ::testing::Test {
 protected:
  void SetUp() override {
    window = window_test::openHiddenWindow(kFarW, kFarH, why);
    SKIP_WITHOUT_WINDOW(window, why);
    file = writeBandedTerrainFile();
  }
  void TearDown() override {
    platform::clearWorldAtmosphere();
    if (!file.empty()) fs::remove(file);
  }

  std::string why;
  std::unique_ptr<platform::WindowBackend> window;
  fs::path file;
};

TEST_F(GlFarGround, FarPiecesTakeTheirProgramAndMatchTheNearOnesLook) {
  const std::pair<const char*, platform::Atmosphere> weathers[] = {{"day", platform::sunnyDayAtmosphere()},
                                                                   {"night", platform::starryNightAtmosphere()},
                                                                   {"rain", platform::overcastRainAtmosphere()}};
  for (const auto& [name, air] : weathers) {
    SCOPED_TRACE(name);
    platform::setWorldAtmosphere(air);
    eng::Engine engine;
    auto* t = engine.createObject("Ground")->addComponent<platform::TerrainCollider>();
    t->heightmap = file.string();
    ASSERT_EQ(t->form(), platform::TerrainCollider::Form::Grid);
    auto r = platform::GlRenderer::create([](int& w, int& h) { w = kFarW, h = kFarH; }, why, {});
    ASSERT_NE(r, nullptr) << why;
    auto target = r->createRenderTarget(kFarW, kFarH, 24);
    // Low over one edge, looking across the map: near, middle and far chunks in view.
    auto* cam = window_test::addCamera(engine, {320, 45, 20}, glm::angleAxis(glm::radians(4.0f), glm::vec3(1, 0, 0)));
    const auto shoot = [&](int& far) {
      const int before = r->frameStats().farGround;
      r->renderCamera(*cam, target.get());
      far = r->frameStats().farGround - before;
      return target->color;
    };
    int farPieces = 0, nearOnly = 0;
    const std::vector<uint8_t> withFar = shoot(farPieces);
    r->setFarGround(false);
    const std::vector<uint8_t> ground = shoot(nearOnly);
    EXPECT_GT(farPieces, 0) << "the far chunks are drawn through the far ground's program";
    EXPECT_EQ(nearOnly, 0);
    ASSERT_EQ(withFar.size(), ground.size());
    // The far pixels are lit ground, close to what the ground's own program draws there: on
    // the mean, and hardly a pixel far off.
    size_t changed = 0, wild = 0;
    double sum = 0;
    for (size_t i = 0; i + 2 < ground.size(); i += 3) {
      int d = 0;
      for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(int(withFar[i + c]) - int(ground[i + c])));
      if (d == 0) continue;
      ++changed;
      sum += d;
      wild += d > 40;
    }
    // Far off the two programs mostly agree to the last step, but not everywhere.
    EXPECT_GT(changed, 0u) << "the far program's pixels reach the picture";
    EXPECT_LT(sum / std::max<size_t>(changed, 1), 12.0) << "mean difference where they differ";
    EXPECT_LT(wild, changed / 50 + 1) << wild << " of " << changed << " differing pixels far off";
    r->setFarGround(true);
    int again = 0;
    EXPECT_EQ(shoot(again), withFar) << "switched back: the same picture";
    EXPECT_EQ(again, farPieces);
  }
}

}  // namespace
