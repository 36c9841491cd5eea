// service_setup.cpp - creating and installing the services of a run.
#include "run/service_setup.h"

#include <filesystem>
#include <ostream>
#include <vector>

#include "art/material_library.h"
#include "engine/engine.h"
#include "game/game_settings.h"
#include "platform/store/sqlite/open_store.h"
#include "platform/ui/ui_focus.h"
#include "run/traced_store.h"

namespace runner {

// Builds what a run needs around an engine: its scenes and physics, and the platform services.
// setUpHeadless runs setUpCommon first, adds its own device, input, renderer and audio, then
// installs the pointers gathered by table(); a windowed run calls setUpCommon alone and passes
// table() on. RunServices keeps ownership throughout, so a table must not be used after it is
// gone. The path helpers all start from the store path, which keeps a run's files in one folder.
RunWorld installScenesAndPhysics(eng::Engine& engine, const std::string& scenesDir) {
  RunWorld world;
  world.scenes = std::make_shared<content::SceneLibrary>(scenesDir);
  // The builder is given the same library that the caller receives in RunWorld.
  engine.setSceneBuilder(content::makeSceneBuilder(world.scenes));
  world.physics = platform::installPhysics(engine);
  return world;
}

std::string analyticsPathFor(const std::string& storePath) {
  if (storePath == ":memory:") return "/dev/null";
  // The parent of "save/progress.db" is "save"; a bare "progress.db" has an empty parent, which is
  // turned into "." for the current folder.
  std::filesystem::path folder = std::filesystem::path(storePath).parent_path();
  return platform::analyticsFileIn(folder.empty() ? std::string(".") : folder.string());
}

std::string materialCachePathFor(const std::string& storePath) {
  if (storePath == ":memory:") return "";
  std::filesystem::path folder = std::filesystem::path(storePath).parent_path();
  return art::materialCacheIn(folder.empty() ? std::string(".") : folder.string());
}

std::string levelPictureFolderFor(const std::string& storePath) {
  if (storePath == ":memory:") return "";
  std::filesystem::path folder = std::filesystem::path(storePath).parent_path();
  return folder.empty() ? std::string(".") : folder.string();
}

bool RunServices::setUpCommon(eng::Engine& engine, const Options& options, std::ostream& errors) {
  std::vector<std::string> problems;
  const std::string settingsPath = frame::defaultGameSettingsPath();
  frame::GameSettings settings = frame::GameSettings::load(settingsPath, problems);
  // Loading problems end the set-up before any service is made, so the members are still null and
  // the faulty settings are not installed.
  if (!problems.empty()) {
    for (const std::string& p : problems) errors << p << "\n";
    errors << "offroad: the game settings file " << settingsPath << " has faults; nothing was run\n";
    return false;
  }
  frame::installGameSettings(settings);

  // Warns by itself when it must fall back; every write it takes is traced.
  store_ = std::make_unique<TracedStore>(platform::openStore(options.prefs, nullptr));
  ads_ = std::make_unique<platform::TestAdNetwork>(settings.ads);
  ads_->install(engine);
  analytics_ = std::make_unique<platform::FileAnalytics>(analyticsPathFor(options.prefs));
  // The generated textures are kept beside the progress; a run in memory keeps nothing on disk.
  art::setMaterialCachePath(materialCachePathFor(options.prefs));
  return true;
}

bool RunServices::setUpHeadless(eng::Engine& engine, const Options& options, std::ostream& errors) {
  if (!setUpCommon(engine, options, errors)) return false;
  device_ = std::make_unique<platform::HeadlessDevice>();
  if (options.offline) device_->setNetworkOverride(false);
  input_ = std::make_unique<platform::Input>();
  input_->install(engine);
  platform::UiFocus::shared().clear();
  renderer_ = std::make_unique<platform::NullRenderer>(options.screenWidth, options.screenHeight);
  // The lambda keeps a raw pointer to the renderer, so the renderer is made before this call and
  // must live for as long as the size may be asked for.
  platform::UiFocus::shared().install(engine, *input_, [r = renderer_.get()](int& w, int& h) {
    w = r->screenWidth();
    h = r->screenHeight();
  });
  audio_ = std::make_unique<platform::NullAudioOutput>();
  // Comes last because table() copies the pointers as they are now: a service made later would be
  // null in the installed table. installed_ is also the last member declared, so it is destroyed
  // before the services it refers to.
  installed_ = std::make_unique<platform::ScopedServices>(table());
  return true;
}

platform::Services RunServices::table() const {
  platform::Services t;
  t.store = store_.get();
  t.ads = ads_.get();
  t.analytics = analytics_.get();
  t.device = device_.get();
  t.audio = audio_.get();
  t.renderer = renderer_.get();
  t.input = input_.get();
  return t;
}

}  // namespace runner
