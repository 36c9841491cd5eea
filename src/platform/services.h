// services.h - the platform services the game calls, reached through one table.
//
// The runner fills the table with real or headless backends before the first scene loads;
// tests fill in what they need (ScopedServices). Audio, rendering and input fall back to inert
// backends when none is installed; the store, adverts, analytics and the device must be
// installed by whoever sets up the run.
#pragma once

class PrefStore;

namespace platform {

class AdService;
class AnalyticsService;
class DeviceService;
class AudioOutput;
class Renderer;
class Input;

struct Services {
  PrefStore* store = nullptr;
  AdService* ads = nullptr;
  AnalyticsService* analytics = nullptr;
  DeviceService* device = nullptr;
  AudioOutput* audio = nullptr;
  Renderer* renderer = nullptr;
  Input* input = nullptr;
};

Services& services();

// Flat accessors for game code.
PrefStore& prefs();
AdService& ads();
AnalyticsService& analytics();
DeviceService& device();
AudioOutput& audio();
Renderer& renderer();
Input& input();

// Installs a table for the lifetime of the guard and restores the previous one after (tests).
class ScopedServices {
 public:
  explicit ScopedServices(const Services& s);
  ~ScopedServices();
  ScopedServices(const ScopedServices&) = delete;
  ScopedServices& operator=(const ScopedServices&) = delete;

 private:
  Services previous_;
};

}  // namespace platform
