// drive_world.cpp - building the autopilot's test level.
#include "drive_world.h"

#include <cmath>

#include "engine/log.h"
#include "engine/registry.h"
#include "level/waypoint_path.h"
#include "platform/physics/colliders.h"
#include "platform/physics/rigid_body.h"
#include "platform/vehicle/vehicle_input.h"
#include "platform/vehicle/wheel_collider.h"

namespace autopilot_test {
namespace {

// Creates an object and places it relative to its parent; with a null parent the position is in
// the world. An inactive object is created that way, not switched off afterwards.
eng::GameObject* make(eng::Engine& e, const std::string& name, eng::GameObject* parent, glm::vec3 at = glm::vec3(0),
                      bool active = true) {
  eng::GameObject* o = e.createObject(name, parent, active);
  o->setLocalPosition(at);
  return o;
}

void boxOn(eng::GameObject* o, glm::vec3 size, glm::vec3 center) {
  auto* b = o->addComponent<platform::BoxCollider>();
  b->size = size;
  b->center = center;
}

// Builds the binding a button runs when pressed. The operation is found by name, so the type name
// and `op` must match what is registered for DriveLevel at the end of this file.
eng::Action call(DriveLevel* level, const char* op) {
  eng::Action a;
  a.kind = eng::Action::Kind::Call;
  a.target = level->handle();
  a.typeName = "DriveLevel";
  a.operation = op;
  return a;
}

}  // namespace

// Counts the press even when the vehicle is gone, so tests can tell a press that moved nothing
// from no press.
void DriveLevel::OnRespwan() {
  ++respawns;
  if (eng::GameObject* v = vehicle.get()) {
    v->setPosition(respawnPosition);
    v->setRotation(respawnRotation);
  }
}

// One full sine wave over the length, so the road starts and ends at x = 0. With length 240 and
// sway 12 it has 21 points and swings to x = 12 at z = 60 and to x = -12 at z = 180.
std::vector<glm::vec3> sRoute(float length, float sway) {
  std::vector<glm::vec3> r;
  // The small margin keeps the last point if the length comes out a hair short. A length that is
  // no multiple of 12 ends early: 200 gives 17 points, the last at z = 192.
  for (float z = 0.0f; z <= length + 1e-3f; z += 12.0f)
    r.push_back({sway * std::sin(2.0f * 3.14159265f * z / length), 0.5f, z});
  return r;
}

std::vector<glm::vec3> straightRoute(float length) { return sRoute(length, 0.0f); }

World buildWorld(eng::Engine& e, const WorldSpec& spec) {
  World w;
  eng::GameObject* ground = make(e, "Ground", nullptr);
  // The box is 1 m thick and centred half a metre down, which puts the driving surface at y = 0.
  boxOn(ground, {600, 1, 800}, {0, -0.5f, 0});
  // Raising the centre by half the 3 m height stands each wall on its given position. One placed
  // at z = 25 has its near face at z = 24.5.
  for (size_t i = 0; i < spec.walls.size(); ++i) boxOn(make(e, "Wall" + std::to_string(i), nullptr, spec.walls[i]),
                                                      {14, 3, 1}, {0, 1.5f, 0});

  w.vehicle = make(e, "Jeep", nullptr, spec.vehicleAt, spec.vehicleActive);
  w.vehicle->setLocalRotation(glm::angleAxis(glm::radians(spec.vehicleYawDeg), glm::vec3(0, 1, 0)));
  auto* body = w.vehicle->addComponent<platform::RigidBody>();
  body->mass = 1200.0f;
  // Below the origin and the body's box, which makes the vehicle harder to tip over in bends.
  body->centerOfMass = {0, -0.3f, 0};
  boxOn(w.vehicle, {1.8f, 0.8f, 4.0f}, {0, 0.3f, 0});
  w.car = w.vehicle->addComponent<platform::VehicleController>();
  w.car->maxSpeed = 40.0f;
  w.car->maxEngineTorque = 900.0f;
  const char* wheels[] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
  // In the order of the names above: the front wheels are at +Z and the left ones at -X.
  const glm::vec3 places[] = {{-0.85f, 0, 1.3f}, {0.85f, 0, 1.3f}, {-0.85f, 0, -1.3f}, {0.85f, 0, -1.3f}};
  for (int i = 0; i < 4; ++i) make(e, wheels[i], w.vehicle, places[i])->addComponent<platform::WheelCollider>();

  eng::GameObject* levels = make(e, "Levels", nullptr);
  eng::GameObject* levelRoot = make(e, "Level1", levels, glm::vec3(0), spec.levelActive);
  eng::GameObject* route = make(e, "Route", levelRoot);
  auto* path = route->addComponent<EditorPath>();
  // The waypoints are appended in driving order, so an index in spec.route is also the index in
  // the path.
  for (size_t i = 0; i < spec.route.size(); ++i)
    path->path_objs.emplace_back(make(e, "W" + std::to_string(i), route, spec.route[i]));

  eng::GameObject* canvas = make(e, "Canvas", nullptr);
  w.controls = make(e, "Controls", canvas);
  eng::GameObject* controller = make(e, "Controller", nullptr);
  if (spec.controller) w.level = controller->addComponent<DriveLevel>();

  // All the buttons hang under Controls, so switching that one object off hides the pedals, the
  // steering and the respawn together.
  w.gas = make(e, "GasBtn", w.controls)->addComponent<platform::PedalButton>();
  w.gas->axis = "gas";
  w.brake = make(e, "BrakeBtn", w.controls)->addComponent<platform::PedalButton>();
  w.brake->axis = "brake";
  w.left = make(e, "LeftBtn", w.controls)->addComponent<platform::PedalButton>();
  w.left->axis = "left";
  w.right = make(e, "RightBtn", w.controls)->addComponent<platform::PedalButton>();
  w.right->axis = "right";
  auto* respawn = make(e, "RespawnBtn", w.controls)->addComponent<platform::Button>();
  respawn->interactable = spec.respawnInteractable;
  // Without a controller there is nothing to bind to, and w.level is still null; the buttons then
  // exist without these calls.
  if (w.level) {
    w.gas->onDown.push_back(call(w.level, "OnGasDown"));
    respawn->onClick.push_back(call(w.level, "OnRespwan"));
    w.level->controls = w.controls;
    w.level->Levels = {levelRoot};
    w.level->respwanBtn = &respawn->object();
    w.level->vehicle = w.vehicle;
  }
  return w;
}

// --- Fixture -------------------------------------------------------------------------------------

AutopilotTest::AutopilotTest() {
  eng::setWarningsQuiet(true);
  // The builder reads pending_ when a scene loads, not now, and replaces `world` each time, so
  // pointers a test copied out before a reload are stale.
  engine.setSceneBuilder([this](eng::Engine& e, const std::string&, std::string&) {
    world = buildWorld(e, pending_);
    return true;
  });
}

AutopilotTest::~AutopilotTest() {
  // The pilot lets go first, then the shared input is cleared. That input outlives the test, and a
  // pedal or steer left in it would drive the next one.
  pilot.disengage();
  platform::VehicleInput::shared().clear();
  eng::setWarningsQuiet(false);
}

runner::RouteAutopilot::Tuning AutopilotTest::tuning() {
  runner::RouteAutopilot::Tuning t;
  t.controllerType = "DriveLevel";
  return t;
}

World AutopilotTest::load(const WorldSpec& spec) {
  pending_ = spec;
  std::string error;
  // A fatal assertion cannot be used in a function that returns a value, so a failed load is
  // reported and the test goes on.
  EXPECT_TRUE(engine.loadSceneNow("Drive", &error)) << error;
  if (world.car) world.car->startEngine();
  return world;
}

void AutopilotTest::frames(int n) {
  for (int i = 0; i < n; ++i) engine.step(kFrame);
}

bool AutopilotTest::secondsUntil(double s, const std::function<bool()>& holds) {
  // Adding a half rounds to the nearest frame: 3 s is 180 steps. The condition is tested before
  // each step and once after the last, so callers can also use it to take measurements.
  for (int i = 0; i < static_cast<int>(s * 60.0 + 0.5); ++i) {
    if (holds()) return true;
    engine.step(kFrame);
  }
  return holds();
}

}  // namespace autopilot_test

using autopilot_test::DriveLevel;

// These strings are what the autopilot and the button bindings look up, so they keep the spelling
// of the members. The vehicle and the respawn pose are set directly by code and need no entry.
OFFROAD_COMPONENT(DriveLevel) {
  t.field("controls", &DriveLevel::controls);
  t.field("Levels", &DriveLevel::Levels);
  t.field("respwanBtn", &DriveLevel::respwanBtn);
  t.op("OnGasDown", &DriveLevel::OnGasDown);
  t.op("OnRespwan", &DriveLevel::OnRespwan);
}
