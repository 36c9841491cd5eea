// The windowed run's level autopilot (--autopilot-level), on the game's own level 1 headless:
// it presses the engine start once the level lets it, then drives the vehicle off.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "engine/engine.h"
#include "game/progress_keys.h"
#include "platform/vehicle/vehicle_controller.h"
#include "run/level_autopilot.h"
#include "run/service_setup.h"

namespace {

TEST(LevelAutopilot, StartsTheEngineThenDrivesTheLevel) {
  runner::Options options;
  options.headless = true;
  options.prefs = ":memory:";
  options.scenesDir = std::string(OFFROAD_SOURCE_DIR) + "/scenes";
  runner::RunServices services;
  eng::Engine engine;
  std::ostringstream errors;
  ASSERT_TRUE(services.setUpHeadless(engine, options, errors)) << errors.str();
  const runner::RunWorld world = runner::installScenesAndPhysics(engine, options.scenesDir);
  services.store()->SetInt(frame::kSelectedLevel, 0);
  {
    runner::LevelAutopilot pilot(engine, 1);
    std::string error;
    ASSERT_TRUE(engine.loadSceneNow("GamePlay", &error)) << error;
    const double dt = 1.0 / 60.0;
    while (pilot.stage() == runner::LevelAutopilot::Stage::WaitingForStart && engine.time() < 120.0) engine.step(dt);
    ASSERT_EQ(pilot.stage(), runner::LevelAutopilot::Stage::Driving) << "the engine start never took a press";

    platform::VehicleController* car = platform::VehicleController::active();
    ASSERT_NE(car, nullptr);
    const glm::vec3 from = car->object().position();
    for (int i = 0; i < 600; ++i) engine.step(dt);
    const glm::vec3 to = car->object().position();
    EXPECT_GT(glm::length(to - from), 10.0f) << "ten seconds of driving moved the vehicle less than 10 m";
    EXPECT_EQ(pilot.stage(), runner::LevelAutopilot::Stage::Driving);
  }
  // Destroyed, it drives no more: nothing of it is left hooked into the engine.
  for (int i = 0; i < 10; ++i) engine.step(1.0 / 60.0);
}

}  // namespace
