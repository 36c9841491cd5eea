// test_world.h - an engine with the runner test scenes and headless services, and a trace
// captured in memory.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "content/scene_library.h"
#include "engine/engine.h"
#include "engine/trace.h"
#include "platform/ads/test_ad_network.h"
#include "platform/analytics/file_analytics.h"
#include "platform/device/headless_device.h"
#include "platform/input/input.h"
#include "platform/vehicle/bullet/install_physics.h"
#include "platform/services.h"
#include "platform/store/memory_store.h"

namespace runner_test {

// Members are destroyed from the bottom up, so the engine goes before the services installed into
// it. The service table and the trace sink point into this object, so it has to stay where it was
// built.
struct TestWorld {
  platform::MemoryStore store;
  platform::TestAdNetwork ads;
  platform::FileAnalytics analytics{"/dev/null"};
  platform::HeadlessDevice device;
  platform::Input input;
  std::unique_ptr<platform::ScopedServices> services;
  eng::Engine engine;
  std::unique_ptr<platform::PhysicsInstallation> physics;  // after the engine: goes first
  std::vector<std::string> trace;

  explicit TestWorld(const std::string& scene = "Probe") {
    platform::Services table;
    table.store = &store;
    table.ads = &ads;
    table.analytics = &analytics;
    table.device = &device;
    table.input = &input;
    services = std::make_unique<platform::ScopedServices>(table);
    // Sets the network on, whatever the machine running the tests has.
    device.setNetworkOverride(true);
    input.install(engine);
    ads.install(engine);
    engine.setSceneBuilder(
        content::makeSceneBuilder(std::make_shared<content::SceneLibrary>(std::string(OFFROAD_TEST_DATA) + "/script")));
    physics = platform::installPhysics(engine);
    // Set before the scene is loaded, so lines traced during loading are kept too.
    eng::trace().setSink([this](const std::string& line) { trace.push_back(line); });
    std::string error;
    if (!engine.loadSceneNow(scene, &error)) throw std::runtime_error(error);
  }
  // The body runs before the members are destroyed. trace dies before physics and the engine, so
  // without this a line traced during their teardown would be pushed into a dead vector.
  ~TestWorld() { eng::trace().setSink(nullptr); }

  // Trace lines that contain every one of the fragments.
  std::vector<std::string> traced(std::initializer_list<std::string> fragments) const {
    std::vector<std::string> out;
    for (const std::string& line : trace) {
      bool all = true;
      // Fragments may occur in any order, and an empty list matches every line. The closing quote
      // in "ev":"press" keeps pressIgnored lines out.
      for (const std::string& f : fragments) all = all && line.find(f) != std::string::npos;
      if (all) out.push_back(line);
    }
    return out;
  }
};

}  // namespace runner_test
