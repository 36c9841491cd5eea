// game_scene_world.h - one of the game's own scenes (scenes/) loaded over test services, for
// tests that look at what a player sees (layout, touch targets) without running the game.
#pragma once
#include <memory>
#include <string>

#include "content/scene_library.h"
#include "engine/engine.h"
#include "platform/ads/test_ad_network.h"
#include "platform/analytics/analytics_service.h"
#include "platform/device/headless_device.h"
#include "platform/input/input.h"
#include "platform/render/renderer.h"
#include "platform/services.h"
#include "platform/store/memory_store.h"

namespace scenetest {

class QuietAnalytics : public platform::AnalyticsService {
 public:
  void logEvent(const std::string&) override {}
};

struct GameSceneWorld {
  eng::Engine engine;
  platform::MemoryStore store;
  platform::TestAdNetwork ads;
  QuietAnalytics analytics;
  platform::HeadlessDevice device;
  platform::Input input;
  platform::NullRenderer renderer{1280, 720};
  std::unique_ptr<platform::ScopedServices> scope;
  std::string error;

  // Loads `scene` and steps one frame, so every start() has run.
  bool load(const std::string& scene) {
    scope = std::make_unique<platform::ScopedServices>(
        platform::Services{&store, &ads, &analytics, &device, nullptr, &renderer, &input});
    store.SetInt("SelectedLevel", 0);
    store.SetInt("SelectedIndex", 0);
    auto library = std::make_shared<content::SceneLibrary>(std::string(OFFROAD_SOURCE_DIR) + "/scenes");
    engine.setSceneBuilder(content::makeSceneBuilder(library));
    if (!engine.loadSceneNow(scene, &error)) return false;
    engine.step(1.0 / 60);
    return true;
  }
};

}  // namespace scenetest
