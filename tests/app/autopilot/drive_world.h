// drive_world.h - a small level for the autopilot: flat ground, a vehicle, a route, the
// on-screen pedals and a respawn button, held together by a stand-in level controller that has
// the three fields the autopilot reads ("controls", "Levels", "respwanBtn").
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/values.h"
#include "platform/vehicle/bullet/install_physics.h"
#include "platform/ui/ui_elements.h"
#include "platform/vehicle/pedal_button.h"
#include "platform/vehicle/vehicle_controller.h"
#include "autopilot/route_autopilot.h"

namespace autopilot_test {

constexpr double kFrame = 1.0 / 60.0;

// The stand-in controller: counts the gas pedal's presses, and its respawn puts the vehicle on
// respawnPose.
class DriveLevel : public eng::Component {
 public:
  eng::ObjRef controls;
  std::vector<eng::ObjRef> Levels;
  eng::ObjRef respwanBtn;

  int gasDowns = 0;
  int respawns = 0;
  eng::ObjRef vehicle;
  glm::vec3 respawnPosition{0.0f};
  glm::quat respawnRotation{1.0f, 0.0f, 0.0f, 0.0f};

  void OnGasDown() { ++gasDowns; }
  void OnRespwan();
};

struct WorldSpec {
  bool controller = true;
  bool levelActive = true;
  bool vehicleActive = true;
  std::vector<glm::vec3> route;        // waypoints
  bool respawnInteractable = true;
  std::vector<glm::vec3> walls;        // static blocks across the road, 14 m wide
  glm::vec3 vehicleAt{0.0f, 0.75f, 0.0f};
  float vehicleYawDeg = 0.0f;
};

// An S-shaped road of `length` metres up +Z, with a waypoint every 12 m.
std::vector<glm::vec3> sRoute(float length, float sway);
// A straight road up +Z.
std::vector<glm::vec3> straightRoute(float length);

struct World {
  eng::GameObject* vehicle = nullptr;
  platform::VehicleController* car = nullptr;
  eng::GameObject* controls = nullptr;
  platform::PedalButton* gas = nullptr;
  platform::PedalButton* brake = nullptr;
  platform::PedalButton* left = nullptr;  // the steering buttons
  platform::PedalButton* right = nullptr;
  DriveLevel* level = nullptr;
};

// Builds the world into `engine` (inside a build, so the fields are set before anything wakes).
World buildWorld(eng::Engine& engine, const WorldSpec& spec);

class AutopilotTest : public ::testing::Test {
 protected:
  AutopilotTest();
  ~AutopilotTest() override;

  // Loads `spec` as the scene "Drive" (a later call replaces the scene, as a level reload does).
  World load(const WorldSpec& spec);
  void frames(int n);
  void seconds(double s) { frames(static_cast<int>(s * 60.0 + 0.5)); }
  // Runs frames until `holds` or `s` seconds pass; returns whether it held.
  bool secondsUntil(double s, const std::function<bool()>& holds);
  static runner::RouteAutopilot::Tuning tuning();

  eng::Engine engine;
  std::unique_ptr<platform::PhysicsInstallation> physics = platform::installPhysics(engine);
  runner::RouteAutopilot pilot{tuning()};
  World world;

 private:
  WorldSpec pending_;
};

}  // namespace autopilot_test
