// services.cpp - the service table and its inert fallbacks.
#include "platform/services.h"

#include <cassert>

#include "platform/audio/audio_output.h"
#include "platform/input/input.h"
#include "platform/render/renderer.h"

namespace platform {

Services& services() {
  static Services s;
  return s;
}

// Audio, rendering and input have harmless inert forms; the others must be installed.
AudioOutput& audio() {
  static NullAudioOutput fallback;
  return services().audio ? *services().audio : fallback;
}
Renderer& renderer() {
  static NullRenderer fallback(1280, 720);
  return services().renderer ? *services().renderer : fallback;
}
Input& input() {
  static Input fallback;
  return services().input ? *services().input : fallback;
}
PrefStore& prefs() {
  assert(services().store && "no store installed");
  return *services().store;
}
AdService& ads() {
  assert(services().ads && "no advert service installed");
  return *services().ads;
}
AnalyticsService& analytics() {
  assert(services().analytics && "no analytics service installed");
  return *services().analytics;
}
DeviceService& device() {
  assert(services().device && "no device service installed");
  return *services().device;
}

ScopedServices::ScopedServices(const Services& s) : previous_(services()) { services() = s; }
ScopedServices::~ScopedServices() { services() = previous_; }

}  // namespace platform
