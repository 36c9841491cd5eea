// Loading a large scene: the first load (read, parse, check, build) against a reload served
// from the library's checked plan. A level restart reloads "GamePlay", so the reload is the
// figure that matters; it should stay well under 50 ms for a scene of this size.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include "content/scene_library.h"
#include "engine/log.h"

namespace {

namespace fs = std::filesystem;

constexpr int kLevels = 20;
constexpr int kPanelsPerLevel = 50;  // each panel: an image, a label and a button -> 4 objects

// Writes a scene of kLevels level roots, each in its own included file, with panels of UI
// elements, button bindings between them and a controller holding arrays of references.
std::string writeLargeScene() {
  fs::path dir = fs::temp_directory_path() / ("offroad-bench-scenes-" + std::to_string(::getpid()));
  fs::create_directories(dir / "levels");
  nlohmann::json objects = nlohmann::json::array();
  nlohmann::json levelRefs = nlohmann::json::array();
  for (int l = 0; l < kLevels; ++l) {
    nlohmann::json panels = nlohmann::json::array();
    const std::string level = "Level" + std::to_string(l);
    for (int p = 0; p < kPanelsPerLevel; ++p) {
      const std::string panel = "Panel" + std::to_string(p);
      const std::string path = level + "/" + panel;
      panels.push_back({{"name", panel},
                        {"active", p == 0},
                        {"position", {p, 0, l}},
                        {"euler", {0, p * 7, 0}},
                        {"components", {{{"type", "Image"}, {"color", {0.2, 0.3, 0.4, 1}}}}},
                        {"children",
                         {{{"name", "Label"},
                           {"components", {{{"type", "Text"}, {"text", "Panel " + std::to_string(p)}, {"fontSize", 18}}}}},
                          {{"name", "Next"},
                           {"components",
                            {{{"type", "Button"},
                              {"onClick",
                               {{{"deactivate", path}},
                                {{"activate", level + "/Panel" + std::to_string((p + 1) % kPanelsPerLevel)}}}}}}}},
                          {{"name", "Icon"}, {"components", {{{"type", "Image"}, {"raycastTarget", false}}}}}}}});
    }
    std::ofstream(dir / "levels" / (level + ".json")) << nlohmann::json{{"name", level}, {"children", panels}}.dump(1);
    objects.push_back({{"include", "levels/" + level + ".json"}});
    levelRefs.push_back(level + "/Panel0/Next");
  }
  objects.push_back({{"name", "Canvas"},
                     {"children",
                      {{{"name", "Home"},
                        {"components",
                         {{{"type", "Button"},
                           {"onClick", nlohmann::json::array({{{"activate", "Level0/Panel1"}}})}}}}}}}});
  std::ofstream(dir / "Large.json") << nlohmann::json{{"scene", "Large"}, {"objects", objects}}.dump(1);
  return dir.string();
}

// The generated folder lives as long as the benchmark program.
struct GeneratedScenes {
  std::string dir = writeLargeScene();
  ~GeneratedScenes() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
};

const std::string& sceneDir() {
  static const GeneratedScenes scenes;
  return scenes.dir;
}

void BM_FirstLoad(benchmark::State& state) {
  eng::setWarningsQuiet(true);
  eng::Engine engine;
  for (auto _ : state) {
    auto library = std::make_shared<content::SceneLibrary>(sceneDir());
    engine.setSceneBuilder(content::makeSceneBuilder(library));
    std::string error;
    if (!engine.loadSceneNow("Large", &error)) state.SkipWithError(error.c_str());
  }
  state.counters["objects"] = static_cast<double>(kLevels * kPanelsPerLevel * 4 + kLevels + 2);
}
BENCHMARK(BM_FirstLoad)->Unit(benchmark::kMillisecond);

void BM_CachedReload(benchmark::State& state) {
  eng::setWarningsQuiet(true);
  eng::Engine engine;
  auto library = std::make_shared<content::SceneLibrary>(sceneDir());
  engine.setSceneBuilder(content::makeSceneBuilder(library));
  std::string error;
  if (!engine.loadSceneNow("Large", &error)) state.SkipWithError(error.c_str());
  const size_t reads = library->filesRead();
  for (auto _ : state) {
    if (!engine.loadSceneNow("Large", &error)) state.SkipWithError(error.c_str());
  }
  if (library->filesRead() != reads) state.SkipWithError("a reload read the files again");
  state.counters["objects"] = static_cast<double>(kLevels * kPanelsPerLevel * 4 + kLevels + 2);
}
BENCHMARK(BM_CachedReload)->Unit(benchmark::kMillisecond);

void BM_Check(benchmark::State& state) {
  eng::setWarningsQuiet(true);
  content::SceneLibrary library(sceneDir());
  for (auto _ : state) {
    std::vector<std::string> errors;
    if (!library.check("Large", errors)) state.SkipWithError(errors.front().c_str());
  }
}
BENCHMARK(BM_Check)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
