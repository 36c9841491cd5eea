// The same vehicle on flat ground of one surface at a time: how far full gas takes it and how
// far it slides under full brake say whether each wheel drives on the ground beneath it (mud
// and sand slow it and slide, rock grips, water drags).
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>

#include <unistd.h>

#include "support/physics_fixture.h"
#include "platform/physics/terrain_collider.h"
#include "world/terrain_map.h"
#include "support/terrain_file_writer.h"

namespace physics_test {
namespace {

using world::Surface;

// A flat terrain file of one surface: 11 x 11 points 20 m apart, 200 m square.
std::string writeFlatTerrain(const std::filesystem::path& dir, Surface surface) {
  const auto file = dir / ("flat_" + std::string(world::surfaceName(surface)) + ".terrain");
  test_support::writeTerrainFile(
      file, {.side = 11, .cell = 20.0f}, [](uint32_t, uint32_t) { return uint16_t{0}; },
      [&](uint32_t, uint32_t) { return static_cast<uint8_t>(surface); });
  return file.string();
}

struct SurfaceRun {
  float turnedDegrees = 0;    // heading change in 1 s of full lock at 40 km/h
  float kmhLostCoasting = 0;  // in 2 s with the gas let go
};

class SurfaceDriveTest : public PhysicsTest {
 protected:
  SurfaceRun drive(Surface surface) {
    VehicleParts v;
    {
      Build b(engine);
      eng::GameObject* ground = object("Ground", glm::vec3(-100, 0, -20));
      ground->addComponent<platform::TerrainCollider>()->heightmap = writeFlatTerrain(dir_.path(), surface);
      v = vehicle("Jeep");
    }
    seconds(1);
    SurfaceRun r;
    v.controller->setMaxSpeed(40);
    v.controller->startEngine();
    v.controller->setInput(0.0f, 1.0f, 0.0f);
    seconds(6);
    // Full lock at speed: the tyres turn the vehicle as far as the ground lets them.
    const float before = heading(*v.root);
    v.controller->setInput(1.0f, 1.0f, 0.0f);
    seconds(1);
    r.turnedDegrees = (heading(*v.root) - before) * 180.0f / 3.14159265f;
    v.controller->setInput(0.0f, 0.0f, 0.0f);
    seconds(1);  // straighten up
    const float coastFrom = v.controller->speedKmh();
    seconds(2);
    r.kmhLostCoasting = coastFrom - v.controller->speedKmh();
    engine.destroy(engine.find("Ground"));
    engine.destroy(v.root);
    frames(1);
    return r;
  }

  struct Dir {
    Dir() : p(std::filesystem::temp_directory_path() / ("offroad-surfaces-" + std::to_string(::getpid()))) {
      std::filesystem::create_directories(p);
    }
    ~Dir() {
      std::error_code ec;
      std::filesystem::remove_all(p, ec);
    }
    const std::filesystem::path& path() const { return p; }
    std::filesystem::path p;
  } dir_;
};

TEST_F(SurfaceDriveTest, EachSurfaceDrivesAsItsGroundWould) {
  std::map<Surface, SurfaceRun> runs;
  for (Surface s : {Surface::Track, Surface::Rock, Surface::Grass, Surface::Snow, Surface::Sand, Surface::Mud,
                    Surface::Water}) {
    runs[s] = drive(s);
    RecordProperty(world::surfaceName(s), std::to_string(runs[s].turnedDegrees) + " degrees turned, " +
                                              std::to_string(runs[s].kmhLostCoasting) + " km/h lost coasting");
  }
  const SurfaceRun& track = runs[Surface::Track];
  ASSERT_GT(track.turnedDegrees, 20.0f) << "the vehicle drives and turns on a terrain file at all";

  // Grip: at full lock the tyres turn the vehicle as far as the ground lets them.
  EXPECT_GE(runs[Surface::Rock].turnedDegrees, track.turnedDegrees * 0.99f) << "rock grips";
  for (Surface s : {Surface::Mud, Surface::Snow, Surface::Water})
    EXPECT_LT(runs[s].turnedDegrees, track.turnedDegrees * 0.9f) << world::surfaceName(s) << " slides";
  EXPECT_LT(runs[Surface::Mud].turnedDegrees, runs[Surface::Grass].turnedDegrees) << "mud is worse than grass";

  // Rolling: soft ground and water hold a coasting vehicle back.
  for (Surface s : {Surface::Sand, Surface::Mud, Surface::Water})
    EXPECT_GT(runs[s].kmhLostCoasting, track.kmhLostCoasting * 1.5f) << world::surfaceName(s) << " drags";
  EXPECT_GT(runs[Surface::Water].kmhLostCoasting, runs[Surface::Grass].kmhLostCoasting) << "water drags most";
}

}  // namespace
}  // namespace physics_test
