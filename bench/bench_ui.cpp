// bench_ui.cpp - the UI's cost on one core: laying out and drawing each panel of each scene
// (the draw list ImGui hands to GL, without the GL upload), and a whole frame's UI in the menu
// and in a level with its HUD. The goal: any panel in at most 1 ms; the menu's frame no dearer
// than a level's.
#include <benchmark/benchmark.h>
#include <imgui.h>

#include <memory>
#include <string>
#include <vector>

#include "content/scene_library.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/object.h"
#include "platform/ads/test_ad_network.h"
#include "platform/analytics/analytics_service.h"
#include "platform/device/headless_device.h"
#include "platform/input/input.h"
#include "platform/render/renderer.h"
#include "platform/services.h"
#include "platform/store/memory_store.h"
#include "platform/ui/ad_overlay_art.h"
#include "platform/ui/imgui/imgui_painter.h"
#include "platform/ui/ui_draw.h"
#include "platform/ui/ui_layout.h"

namespace {

class NoAnalytics : public platform::AnalyticsService {
 public:
  void logEvent(const std::string&) override {}
};

struct SceneWorld {
  eng::Engine engine;
  platform::MemoryStore store;
  platform::TestAdNetwork ads;
  NoAnalytics analytics;
  platform::HeadlessDevice device;
  platform::Input input;
  platform::NullRenderer renderer{1280, 720};
  std::unique_ptr<platform::ScopedServices> scope;

  bool load(const std::string& scene) {
    scope = std::make_unique<platform::ScopedServices>(
        platform::Services{&store, &ads, &analytics, &device, nullptr, &renderer, &input});
    store.SetInt("SelectedLevel", 0);
    auto library = std::make_shared<content::SceneLibrary>(std::string(OFFROAD_SOURCE_DIR) + "/scenes");
    engine.setSceneBuilder(content::makeSceneBuilder(library));
    std::string error;
    if (!engine.loadSceneNow(scene, &error)) return false;
    engine.step(1.0 / 60);
    return true;
  }
  void showOnly(const std::vector<std::string>& paths) {
    if (eng::GameObject* canvas = engine.find("Canvas"))
      for (eng::GameObject* c : canvas->children()) c->setActive(false);
    for (const std::string& p : paths)
      if (eng::GameObject* o = engine.find(p)) o->setActive(true);
    engine.step(1.0 / 60);  // the HUD reads its level
  }
};

// An ImGui context with the game's fonts and no renderer: frames end in a draw list.
struct UiContext {
  platform::UiFonts fonts;
  UiContext() {
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.DisplaySize = ImVec2(1280, 720);
    fonts = platform::loadUiFonts(platform::defaultFontFolders());
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(1)));
  }
  ~UiContext() { ImGui::DestroyContext(); }
};

void layOutAndDraw(benchmark::State& state, SceneWorld& world, bool withAds) {
  UiContext ui;
  platform::UiDrawState draw;
  draw.ads.bannerTopLeft = draw.ads.bannerTopRight = withAds;
  int vertices = 0;
  for (auto _ : state) {
    ImGui::GetIO().DeltaTime = 1.0f / 60.0f;
    ImGui::NewFrame();
    const platform::UiLayout layout = platform::UiLayout::compute(world.engine, 1280, 720);
    platform::ImGuiPainter painter(ImGui::GetBackgroundDrawList(), ui.fonts, nullptr);
    platform::drawUiBoxes(painter, layout, draw);
    platform::ImGuiPainter overlay(ImGui::GetForegroundDrawList(), ui.fonts, nullptr);
    platform::drawAdOverlay(overlay, draw.ads, 1280, 720, 0.0);
    ImGui::Render();
    vertices = ImGui::GetDrawData()->TotalVtxCount;
    benchmark::DoNotOptimize(vertices);
  }
  state.counters["vertices"] = vertices;
}

void registerAll() {
  struct Screen {
    std::string name, scene;
    std::vector<std::string> shown;
  };
  std::vector<Screen> screens = {
      {"frame/MainMenu", "MainMenu", {"Canvas/MenuPanel", "Canvas/Coinsimg"}},
      {"frame/GamePlay", "GamePlay", {"Canvas/LevelText", "Canvas/Controls", "Canvas/PauseBtn"}},
  };
  // Each panel of each scene on its own.
  for (const char* scene : {"MainMenu", "GamePlay", "OverView"}) {
    SceneWorld probe;
    if (!probe.load(scene)) continue;
    if (eng::GameObject* canvas = probe.engine.find("Canvas"))
      for (eng::GameObject* c : canvas->children())
        screens.push_back({std::string("panel/") + scene + "/" + c->name(), scene, {"Canvas/" + c->name()}});
  }
  for (const Screen& s : screens) {
    benchmark::RegisterBenchmark(s.name.c_str(), [s](benchmark::State& state) {
      SceneWorld world;
      if (!world.load(s.scene)) return state.SkipWithError("the scene does not load");
      world.showOnly(s.shown);
      layOutAndDraw(state, world, true);
    })->Unit(benchmark::kMicrosecond);
  }
}

}  // namespace

int main(int argc, char** argv) {
  eng::setWarningsQuiet(true);
  eng::setLogEnabled(false);
  registerAll();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
