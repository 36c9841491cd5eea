// Physics cost per frame: one vehicle driving circles on a hilly height grid crossed by a road,
// with trigger zones along the way (the level's steady per-frame physics cost), and the cost
// of re-reading a level-sized scene after a change such as a collected coin; and the same
// vehicle on level 1's own terrain file with all of its zones (goal: 50 us a frame, median).
#include <benchmark/benchmark.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/engine.h"
#include "engine/log.h"
#include "platform/physics/scenery_collider.h"
#include "platform/physics/colliders.h"
#include "platform/vehicle/bullet/install_physics.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/terrain_collider.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/wheel_collider.h"

namespace {

// Simulated seconds per step, the same in warm-up and in the timed loops: 120 steps are 2 s of
// driving, 60 are 1 s.
constexpr double kFrame = 1.0 / 60.0;

// The waves stay within 1.5 either way and the grid is lowered by 1, so hill tops reach at most y
// = 0.5, the height of the road. The road's 60 points wind within 40 of x = 0 while z runs from
// -200 to 213 (-200 + 7 * 59).
void buildTerrain(eng::Engine& engine) {
  auto* hills = engine.createObject("Hills")->addComponent<platform::TerrainCollider>();
  const int n = 128;
  hills->columns = n;
  hills->cellSize = 4.0f;
  // Row by row, so the sample for row r and column c lands at index r * 128 + c. The list must end
  // up a whole number of rows of `columns` samples, 128 * 128 = 16384 here.
  for (int r = 0; r < n; ++r)
    for (int c = 0; c < n; ++c) hills->heights.push_back(1.5f * std::sin(r * 0.15f) * std::cos(c * 0.11f));
  hills->object().setLocalPosition({-256, -1.0f, -256});
  auto* road = engine.createObject("Road")->addComponent<platform::TerrainCollider>();
  for (int i = 0; i < 60; ++i) road->points.push_back({40.0f * std::sin(i * 0.1f), 0.5f, -200.0f + 7.0f * i});
  road->width = 10;
}

// The wheels are children of the jeep, so their places are offsets from its centre: 1.7 between
// left and right, 2.6 between the axles. The jeep starts at y = 3, above the terrain, and needs
// some untimed frames to drop and settle. The engine is left for the caller to start.
platform::VehicleController* buildVehicle(eng::Engine& engine) {
  eng::GameObject* jeep = engine.createObject("Jeep");
  jeep->setLocalPosition({0, 3, 0});
  auto* rb = jeep->addComponent<platform::RigidBody>();
  rb->mass = 1200;
  rb->centerOfMass = {0, -0.3f, 0};
  auto* chassis = jeep->addComponent<platform::BoxCollider>();
  chassis->size = {1.8f, 0.8f, 4.0f};
  chassis->center = {0, 0.3f, 0};
  auto* controller = jeep->addComponent<platform::VehicleController>();
  const glm::vec3 places[] = {{-0.85f, 0, 1.3f}, {0.85f, 0, 1.3f}, {-0.85f, 0, -1.3f}, {0.85f, 0, -1.3f}};
  for (int i = 0; i < 4; ++i) {
    eng::GameObject* w = engine.createObject("Wheel" + std::to_string(i), jeep);
    w->setLocalPosition(places[i]);
    w->addComponent<platform::WheelCollider>();
  }
  return controller;
}

// Puts the zones on a circle of radius 30, 0.7 radians apart. Nine of them nearly close the circle
// (9 * 0.7 = 6.3 against 6.283), so Zone9 sits about half a metre from Zone0 and larger counts
// pile up in overlapping boxes.
void buildZones(eng::Engine& engine, int count) {
  for (int i = 0; i < count; ++i) {
    eng::GameObject* z = engine.createObject("Zone" + std::to_string(i));
    z->setLocalPosition({30.0f * std::cos(i * 0.7f), 1, 30.0f * std::sin(i * 0.7f)});
    auto* box = z->addComponent<platform::BoxCollider>();
    box->size = {4, 3, 4};
    box->isTrigger = true;
  }
}

// The benchmark library may call this several times while it settles on an iteration count, so
// each call builds its own engine and warms it up again.
void BM_PhysicsFrameOneVehicleOnTerrain(benchmark::State& state) {
  eng::setWarningsQuiet(true);
  eng::Engine engine;
  auto physics = platform::installPhysics(engine);
  platform::VehicleController* controller;
  engine.beginBuild();
  buildTerrain(engine);
  buildZones(engine, 20);
  controller = buildVehicle(engine);
  engine.endBuild();
  controller->startEngine();
  // Set once and not repeated in the loops, so the same steering and throttle have to hold for the
  // whole run.
  controller->setInput(0.35f, 0.7f, 0.0f);  // circles of about 15 m
  for (int i = 0; i < 120; ++i) engine.step(kFrame);  // settled and moving
  for (auto _ : state) engine.step(kFrame);
  // Read after the timed loop, so these show the last frame only. They let a reader check that the
  // figure belongs to a vehicle still moving on the ground; `grounded` shows as 1 or 0.
  state.counters["speed_kmh"] = controller->speedKmh();
  state.counters["height"] = controller->object().position().y;
  state.counters["grounded"] = controller->wheelFL->isGrounded();
  eng::setWarningsQuiet(false);
}
BENCHMARK(BM_PhysicsFrameOneVehicleOnTerrain)->Unit(benchmark::kMicrosecond);

// Level 1 as its scene file places it: the terrain file, the scenery colliders and every
// trigger zone.
bool buildLevelOne(eng::Engine& engine, std::string& problem) {
  const std::string dir = std::string(OFFROAD_SOURCE_DIR) + "/scenes/gameplay/";
  std::ifstream in(dir + "level1.json");
  // With exceptions turned off, a missing file and malformed JSON both come back as a discarded
  // value, which the next check turns into a message.
  const nlohmann::json level = nlohmann::json::parse(in, nullptr, false);
  if (level.is_discarded()) {
    problem = dir + "level1.json: cannot be read";
    return false;
  }
  auto vec = [](const nlohmann::json& v) { return glm::vec3(v[0].get<float>(), v[1].get<float>(), v[2].get<float>()); };
  for (const auto& child : level["children"]) {
    if (child["name"] == "Terrain") {
      auto* ground = engine.createObject("Terrain")->addComponent<platform::TerrainCollider>();
      // The terrain and scenery files are named relative to the level's folder, and each is taken
      // from the first component of its object, so that order in the scene file matters.
      ground->heightmap = dir + child["components"][0]["heightmap"].get<std::string>();
      ground->object().setLocalPosition(vec(child["position"]));
    }
    if (child["name"] == "Scenery") {
      auto* scenery = engine.createObject("Scenery")->addComponent<platform::SceneryCollider>();
      scenery->file = dir + child["components"][0]["file"].get<std::string>();
    }
    if (child["name"] != "Zones") continue;
    for (const auto& zone : child["children"]) {
      // Zones are created without a parent, so their positions are used directly as level
      // coordinates; the position of the "Zones" group is not added.
      eng::GameObject* z = engine.createObject(zone["name"].get<std::string>());
      z->setLocalPosition(vec(zone["position"]));
      auto* box = z->addComponent<platform::BoxCollider>();
      box->size = vec(zone["components"][0]["size"]);
      box->center = vec(zone["components"][0]["center"]);
      box->isTrigger = true;
    }
  }
  return true;
}

void BM_PhysicsFrameOnLevelTerrain(benchmark::State& state) {
  eng::setWarningsQuiet(true);
  eng::Engine engine;
  auto physics = platform::installPhysics(engine);
  engine.beginBuild();
  std::string problem;
  // The result is checked only after endBuild(), so the build is closed on the failure path too.
  const bool built = buildLevelOne(engine, problem);
  platform::VehicleController* controller = buildVehicle(engine);
  // Replaces the start height of 3 from buildVehicle() while the build is still open, before the
  // first step.
  controller->object().setLocalPosition({0, 1.5f, 0});
  engine.endBuild();
  if (!built) {
    state.SkipWithError(problem.c_str());
    return;
  }
  controller->startEngine();
  controller->setInput(0.35f, 0.7f, 0.0f);
  for (int i = 0; i < 120; ++i) engine.step(kFrame);
  for (auto _ : state) engine.step(kFrame);
  state.counters["speed_kmh"] = controller->speedKmh();
  state.counters["height"] = controller->object().position().y;
  state.counters["grounded"] = controller->wheelFL->isGrounded();
  eng::setWarningsQuiet(false);
}
// Five repetitions reported only as aggregates, which include the median that the 50 us goal
// refers to.
BENCHMARK(BM_PhysicsFrameOnLevelTerrain)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// A level-sized scene: terrain, the vehicle, `range` zones and as many plain objects. Each
// iteration deactivates and reactivates one zone and steps a frame, so the world re-reads the
// scene twice per iteration.
void BM_PhysicsSceneChange(benchmark::State& state) {
  eng::setWarningsQuiet(true);
  eng::Engine engine;
  auto physics = platform::installPhysics(engine);
  engine.beginBuild();
  buildTerrain(engine);
  buildZones(engine, static_cast<int>(state.range(0)));
  // Bare objects with no components: they add to the scene that is re-read without adding
  // colliders.
  for (int i = 0; i < state.range(0); ++i) engine.createObject("Prop" + std::to_string(i));
  buildVehicle(engine)->startEngine();
  engine.endBuild();
  for (int i = 0; i < 60; ++i) engine.step(kFrame);
  // Looked up once, outside the timing, and the pointer is reused while the zone is switched off
  // and on. Zone0 exists for any count of at least 1.
  eng::GameObject* zone = engine.find("Zone0");
  for (auto _ : state) {
    // The zone ends each iteration active, so every iteration starts from the same scene. The
    // reported time covers two changes and two frames; halve it for the cost of one.
    zone->setActive(false);
    engine.step(kFrame);
    zone->setActive(true);
    engine.step(kFrame);
  }
  eng::setWarningsQuiet(false);
}
BENCHMARK(BM_PhysicsSceneChange)->Arg(50)->Arg(400)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
