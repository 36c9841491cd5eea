// One frame of the front end with the garage open: the controller refreshes the buy/select
// buttons from the store, applies the coin-display rule and runs the orbit camera every frame,
// so this is the menu's steady per-frame cost. Built from the menu fixture scene.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "content/scene_library.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "platform/ads/test_ad_network.h"
#include "platform/analytics/analytics_service.h"
#include "platform/device/headless_device.h"
#include "platform/input/input.h"
#include "platform/services.h"
#include "platform/store/memory_store.h"
#include "platform/ui/ui_elements.h"

namespace {

class NoAnalytics : public platform::AnalyticsService {
 public:
  void logEvent(const std::string&) override {}
};

void BM_MenuFrameWithGarageOpen(benchmark::State& state) {
  eng::setWarningsQuiet(true);
  eng::setLogEnabled(false);
  eng::Engine engine;
  platform::MemoryStore store;
  store.SetInt("One", 1);
  store.SetInt("UnlockedTruck1", 1);
  platform::TestAdNetwork ads;
  NoAnalytics analytics;
  platform::HeadlessDevice device;
  device.setNetworkOverride(false);
  platform::Input input;
  platform::ScopedServices scope({&store, &ads, &analytics, &device, nullptr, nullptr, &input});
  input.install(engine);
  auto library = std::make_shared<content::SceneLibrary>(std::string(OFFROAD_SOURCE_DIR) + "/tests/fixtures/menu");
  engine.setSceneBuilder(content::makeSceneBuilder(library));
  std::string error;
  if (!engine.loadSceneNow("MainMenu", &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  engine.step(1.0 / 60);
  engine.find("Canvas/menuPanel/PlayBtn")->getComponent<platform::Button>()->press();
  engine.find("Canvas/VehicleSelectionPanel/NextBtn")->getComponent<platform::Button>()->press();
  for (auto _ : state) engine.step(1.0 / 60);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MenuFrameWithGarageOpen);

}  // namespace

BENCHMARK_MAIN();
