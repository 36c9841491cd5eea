// service_setup.h - the platform services of one run, created and installed together.
//
// Every run: the game settings file, the progress store named by --prefs, the test advert
// network (settings from the game settings file) and analytics appended beside the store file.
// The store is wrapped so that every write is traced (traced_store.h).
// Headless adds the headless device (--offline pretends there is no network), script-fed input,
// the null renderer at --screen size and silent audio, and installs the table; the windowed
// run hands the common part to the window, which adds its own device, input, renderer and audio.
#pragma once
#include <iosfwd>
#include <memory>
#include <string>

#include "run/command_line.h"
#include "content/scene_library.h"
#include "platform/ads/test_ad_network.h"
#include "platform/analytics/file_analytics.h"
#include "platform/audio/audio_output.h"
#include "platform/device/headless_device.h"
#include "platform/input/input.h"
#include "platform/vehicle/bullet/install_physics.h"
#include "platform/render/renderer.h"
#include "platform/services.h"
#include "platform/store/pref_store.h"
#include "run/traced_store.h"

namespace eng {
class Engine;
}

namespace runner {

// The folder the level pictures are kept in: the progress store's; "" for a store in memory.
std::string levelPictureFolderFor(const std::string& storePath);

class RunServices {
 public:
  RunServices() = default;
  RunServices(const RunServices&) = delete;
  RunServices& operator=(const RunServices&) = delete;

  // --- Setting up (each returns false after reporting to `errors` when the game settings file
  // is bad: the run must stop with status 2; the store itself never fails, see openStore) ---
  // The common services; the advert network is hooked into `engine`'s input phase.
  bool setUpCommon(eng::Engine& engine, const Options& options, std::ostream& errors);
  // The common services plus the headless ones, installed into platform::services() for as
  // long as this object lives.
  bool setUpHeadless(eng::Engine& engine, const Options& options, std::ostream& errors);

  // The table of what has been set up (null where nothing was).
  platform::Services table() const;
  TracedStore* store() const { return store_.get(); }
  platform::TestAdNetwork* ads() const { return ads_.get(); }

 private:
  std::unique_ptr<TracedStore> store_;
  std::unique_ptr<platform::TestAdNetwork> ads_;
  std::unique_ptr<platform::FileAnalytics> analytics_;
  std::unique_ptr<platform::HeadlessDevice> device_;
  std::unique_ptr<platform::Input> input_;
  std::unique_ptr<platform::NullRenderer> renderer_;
  std::unique_ptr<platform::NullAudioOutput> audio_;
  std::unique_ptr<platform::ScopedServices> installed_;
};

// A run's scene files and physics. Destroy it before the engine (the physics requires it).
struct RunWorld {
  std::shared_ptr<content::SceneLibrary> scenes;
  std::unique_ptr<platform::PhysicsInstallation> physics;
};
// Gives `engine` its scenes, read from `scenesDir`, and its physics.
RunWorld installScenesAndPhysics(eng::Engine& engine, const std::string& scenesDir);

// Where analytics go for a store path: beside the store file; a ":memory:" run keeps nothing
// on disk, so its events are only traced ("/dev/null").
std::string analyticsPathFor(const std::string& storePath);
// Where the generated-art cache goes for a store path: beside the store file; "" (none) for a
// ":memory:" run.
std::string materialCachePathFor(const std::string& storePath);

}  // namespace runner
