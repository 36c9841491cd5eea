// level_world.h - a small "GamePlay" scene built in C++ for the level's tests.
//
// It holds the controller with every panel it names, two vehicles (each with JeepCollisions,
// smoke, passenger, towed jeep and chain), five level roots (the fifth with its intro child),
// four intro and four completion cut scenes (each completion scene has a camera on child 0),
// five checkpoints and the level's audio sources, over a memory store, the test advert network,
// a headless device and a null renderer. Objects are created the way the scene loader does it:
// built first, then woken together, so awake() sees every field set. Nothing has started until
// the first step().
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "engine/engine.h"
#include "level/game_play.h"
#include "level/zone_events.h"
#include "platform/ads/test_ad_network.h"
#include "platform/audio/audio_output.h"
#include "platform/device/headless_device.h"
#include "platform/vehicle/bullet/install_physics.h"
#include "platform/render/renderer.h"
#include "platform/services.h"
#include "platform/store/memory_store.h"
#include "support/trace_log.h"

namespace leveltest {

// 20 frames a second: every wait of the level scripts is a whole number of frames.
constexpr double kDt = 0.05;

// An audio output that keeps what the level asked of the live sounds. Install it over the
// world's table (platform::services().audio) and let it outlive the world.
class RecordingAudio : public platform::NullAudioOutput {
 public:
  std::optional<bool> rain;
  float effectsVolume = -1.0f;
  void setRain(bool on) override { rain = on; }
  void setEffectsVolume(float volume) override { effectsVolume = volume; }
};

struct WorldOptions {
  int selectedLevel = 0;
  int selectedIndex = 0;
  int coins = 0;
  std::optional<float> musicVol;
  int jeeps = 2;
  int levels = 5;
  int parkingLevels = 0;  // empty roots "Parking/Challenge1".. in GamePlay.ParkingLevels
  bool physics = false;  // a real physics world (bodies move, teleports keep velocity)
};

class LevelWorld {
 public:
  explicit LevelWorld(const WorldOptions& options = {});
  ~LevelWorld();
  LevelWorld(const LevelWorld&) = delete;
  LevelWorld& operator=(const LevelWorld&) = delete;

  platform::MemoryStore store;
  platform::TestAdNetwork ads;
  platform::HeadlessDevice device;
  platform::NullRenderer renderer{1280, 720};

 private:
  platform::ScopedServices services_;

 public:
  TraceLog trace;
  eng::Engine e;
  std::unique_ptr<platform::PhysicsInstallation> physics;  // gone before the engine
  GamePlay* gp = nullptr;

  // --- Stepping -----------------------------------------------------------------------------
  void step(int frames = 1);
  // Steps whole frames until `seconds` of wall-clock time have passed.
  void stepFor(double seconds);

  // --- Looking things up --------------------------------------------------------------------
  eng::GameObject* obj(const std::string& path) const;  // fails the test when missing
  bool active(const std::string& path) const { return obj(path)->activeInHierarchy(); }
  bool activeSelf(const std::string& path) const { return obj(path)->activeSelf(); }
  eng::GameObject* jeep(int i) const;
  JeepCollisions* collisions(int i) const;
  // A trigger zone under "Zones" with children "<name>/0", "<name>/1", ...; `children` gives
  // each child's active flag at load ('1' active, '0' inactive).
  eng::GameObject* zone(const std::string& name, const std::string& tag, const std::string& children = "000");
  // The selected vehicle enters the zone (as the physics reports it, between frames).
  void enter(eng::GameObject* zone);
  // Scene loads build an empty scene, so a test can see which scene was asked for and when.
  void acceptSceneLoads();
  // Game or wall-clock time of the first load request for `scene`; -1 when none was made.
  double loadRequestedAt(const std::string& scene, bool wallClock = false) const;
};

}  // namespace leveltest
