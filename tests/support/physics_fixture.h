// physics_fixture.h - small scenes for the physics and vehicle tests: an engine with physics
// installed, builders for ground, bodies, zones and a four-wheeled vehicle, and a trace capture.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/trace.h"
#include "platform/physics/colliders.h"
#include "platform/vehicle/bullet/install_physics.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/terrain_collider.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_input.h"
#include "platform/vehicle/wheel_collider.h"

namespace physics_test {

constexpr double kFrame = 1.0 / 60.0;

// Fields are set before objects wake, as the scene loader does: everything made inside one
// scope wakes when it closes.
class Build {
 public:
  explicit Build(eng::Engine& e) : engine_(e) { engine_.beginBuild(); }
  ~Build() { engine_.endBuild(); }

 private:
  eng::Engine& engine_;
};

// Captures the trace as parsed lines.
class TraceCapture {
 public:
  TraceCapture() {
    eng::trace().setSink([this](const std::string& line) { lines.push_back(nlohmann::json::parse(line)); });
  }
  ~TraceCapture() { eng::trace().setSink(nullptr); }
  std::vector<nlohmann::json> events(const std::string& ev) const {
    std::vector<nlohmann::json> out;
    for (auto& l : lines)
      if (l.value("ev", "") == ev) out.push_back(l);
    return out;
  }
  std::vector<nlohmann::json> lines;
};

// Records trigger entries and what the body looked like at the time.
struct EntryRecorder : eng::Component {
  struct Entry {
    std::string zone;
    uint64_t frame;
    glm::vec3 bodyPosition;
  };
  std::vector<Entry> entries;
  std::function<void(eng::GameObject& zone)> onEntry;
  void onTriggerEnter(eng::GameObject& zone) override {
    entries.push_back({zone.name(), object().engine().frame(), object().position()});
    if (onEntry) onEntry(zone);
  }
};

struct VehicleParts {
  eng::GameObject* root = nullptr;
  platform::RigidBody* body = nullptr;
  platform::VehicleController* controller = nullptr;
  std::vector<platform::WheelCollider*> wheels;  // FL, FR, RL, RR
};

class PhysicsTest : public ::testing::Test {
 protected:
  PhysicsTest() { eng::setWarningsQuiet(true); }
  ~PhysicsTest() override {
    physics.reset();
    platform::VehicleInput::shared().clear();
    eng::setWarningsQuiet(false);
  }

  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.step(kFrame);
  }
  void seconds(double s) { frames(static_cast<int>(s * 60.0 + 0.5)); }

  eng::GameObject* object(const std::string& name, glm::vec3 position = glm::vec3(0), eng::GameObject* parent = nullptr,
                          bool active = true) {
    eng::GameObject* o = engine.createObject(name, parent, active);
    o->setLocalPosition(position);
    return o;
  }

  // A flat static floor whose top is at y = 0.
  eng::GameObject* ground(float size = 400.0f) {
    eng::GameObject* g = object("Ground");
    auto* box = g->addComponent<platform::BoxCollider>();
    box->size = glm::vec3(size, 1.0f, size);
    box->center = glm::vec3(0, -0.5f, 0);
    return g;
  }

  platform::RigidBody* body(eng::GameObject* o, float mass = 1.0f, bool gravity = true) {
    auto* rb = o->addComponent<platform::RigidBody>();
    rb->mass = mass;
    rb->useGravity = gravity;
    return rb;
  }

  platform::SphereCollider* sphere(eng::GameObject* o, float radius = 0.5f, bool trigger = false) {
    auto* s = o->addComponent<platform::SphereCollider>();
    s->radius = radius;
    s->isTrigger = trigger;
    return s;
  }

  platform::BoxCollider* box(eng::GameObject* o, glm::vec3 size, bool trigger = false, glm::vec3 center = glm::vec3(0)) {
    auto* b = o->addComponent<platform::BoxCollider>();
    b->size = size;
    b->isTrigger = trigger;
    b->center = center;
    return b;
  }

  // A 1200 kg four-wheeled vehicle facing +Z with its wheels just above the floor.
  VehicleParts vehicle(const std::string& name, glm::vec3 position = glm::vec3(0, 0.75f, 0), bool active = true) {
    VehicleParts v;
    v.root = object(name, position, nullptr, active);
    v.body = body(v.root, 1200.0f);
    v.body->centerOfMass = glm::vec3(0, -0.3f, 0);
    box(v.root, glm::vec3(1.8f, 0.8f, 4.0f), false, glm::vec3(0, 0.3f, 0));
    v.controller = v.root->addComponent<platform::VehicleController>();
    const char* names[] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
    const glm::vec3 places[] = {{-0.85f, 0, 1.3f}, {0.85f, 0, 1.3f}, {-0.85f, 0, -1.3f}, {0.85f, 0, -1.3f}};
    eng::CompRef<platform::WheelCollider>* slots[] = {&v.controller->wheelFL, &v.controller->wheelFR,
                                                      &v.controller->wheelRL, &v.controller->wheelRR};
    for (int i = 0; i < 4; ++i) {
      auto* w = object(names[i], places[i], v.root)->addComponent<platform::WheelCollider>();
      *slots[i] = eng::CompRef<platform::WheelCollider>(w);
      v.wheels.push_back(w);
    }
    return v;
  }

  eng::Engine engine;
  std::unique_ptr<platform::PhysicsInstallation> physics = platform::installPhysics(engine);
};

inline float heading(const eng::GameObject& o) {
  glm::vec3 f = o.forward();
  return std::atan2(f.x, f.z);  // radians, positive to the right of +Z
}

}  // namespace physics_test
