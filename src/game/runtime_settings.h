// runtime_settings.h - Tweaker, the runtime settings: one instance for the whole run, applying
// logging, vertical sync, screen sleep and the frame-rate cap after every scene load.
//
// The first Tweaker to wake becomes `instance`, survives scene loads and subscribes to the
// engine's scene-loaded notification; any later copy (a scene that holds one is loaded again)
// destroys its own object as it wakes and never subscribes. The engine tells subscribers after
// the new scene's objects have woken, so the Tweaker placed in the start scene hears that
// scene's load as well.
#pragma once
#include <string>

#include "engine/component.h"
#include "engine/engine.h"
#include "engine/refs.h"

namespace frame {

class Tweaker : public eng::Component {
 public:
  static constexpr int kMinFrameRate = 0;    // 0 lifts the cap
  static constexpr int kMaxFrameRate = 120;

  // --- Scene fields ---
  bool disableLogging = true;
  bool disableVSync = true;
  int targetFrameRate = 60;
  bool disableScreenTimeout = true;

  static eng::Slot<Tweaker> instance;

  // --- Lifecycle: the creation rule and the teardown of its own subscription ---
  void awake() override;
  void onDestroy() override;

  // --- Operations: each applies one setting at once ---
  void DisableLogging();
  void DisableVSync();  // on mobile platforms only; elsewhere nothing
  void DisableScreenTimeout();

  // The scene-loaded handler: the settings above in a fixed order, then two log lines.
  void OnSceneLoaded(const std::string& scene, eng::LoadMode mode);

  // Whether this object holds the scene-loaded subscription (the live instance does).
  bool subscribed() const { return subscription_ != 0; }

 private:
  int subscription_ = 0;
};

}  // namespace frame
