// services.cpp - the service table and the accessors of the services that must be installed.
#include "platform/services.h"

#include <cassert>

namespace platform {

Services& services() {
  static Services s;
  return s;
}

// Audio, rendering and input have harmless inert forms, defined with their interfaces
// (audio_source.cpp, renderer.cpp, input.cpp); the others must be installed.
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
