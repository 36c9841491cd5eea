// sdl_device.cpp - haptics, links, swap interval and screen saver through SDL.
#include "platform/device/sdl/sdl_device.h"

#include <SDL.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <cstring>

#include "engine/log.h"
#include "engine/trace.h"
#include "platform/device/url_policy.h"

namespace platform {
namespace {
// Carries out device requests through SDL while HeadlessDevice keeps the remembered settings. The
// vibration, swap interval and screen saver overrides call the base version first, then act on
// SDL. Haptics start on the first vibrate, and the result is kept for later calls until the
// destructor closes it.
constexpr float kRumbleStrength = 0.75f;
constexpr Uint32 kRumbleMilliseconds = 250;
}  // namespace

SdlDevice::SdlDevice(int defaultFrameRate) : defaultFrameRate_(std::max(0, defaultFrameRate)) {
  const char* platform = SDL_GetPlatform();
  setMobilePlatform(std::strcmp(platform, "Android") == 0 || std::strcmp(platform, "iOS") == 0);
}

SdlDevice::~SdlDevice() {
  // The device is closed before the subsystem it belongs to shuts down.
  if (haptic_) SDL_HapticClose(haptic_);
  if (hapticTried_) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
}

void SdlDevice::vibrate() {
  HeadlessDevice::vibrate();
  if (alsoVibrate_) alsoVibrate_();
  if (!hapticTried_) {
    // Set before the attempt, so a machine without a usable device is probed once, not on each
    // vibrate.
    hapticTried_ = true;
    // No haptic device is the common desktop case; vibration then simply does nothing.
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) == 0 && SDL_NumHaptics() > 0) {
      haptic_ = SDL_HapticOpen(0);
      // A device that opens but cannot rumble is dropped, so the null test below skips it.
      if (haptic_ && SDL_HapticRumbleInit(haptic_) != 0) {
        SDL_HapticClose(haptic_);
        haptic_ = nullptr;
      }
    }
  }
  if (haptic_) SDL_HapticRumblePlay(haptic_, kRumbleStrength, kRumbleMilliseconds);
}

#ifdef __EMSCRIPTEN__
bool SdlDevice::networkReachable() {
  if (networkOverride()) return HeadlessDevice::networkReachable();
  const bool reachable = EM_ASM_INT({ return (typeof navigator === 'undefined' || navigator.onLine) ? 1 : 0; }) != 0;
  eng::trace().event("device", {{"op", "networkReachable"}, {"reachable", reachable}});
  return reachable;
}
#endif

bool SdlDevice::openUrl(const std::string& url) {
  std::string reason;
  // The address rule runs first, so a refused address never reaches SDL. Both kinds of failure
  // still arrive at the trace event below with opened false.
  bool opened = isOpenableUrl(url, &reason);
  if (!opened) {
    eng::warn("link not opened: \"" + printableUrl(url) + "\": " + reason);
  } else if (SDL_OpenURL(url.c_str()) != 0) {
    eng::warn("link not opened: \"" + printableUrl(url) + "\": the system could not open it: " + SDL_GetError());
    opened = false;
  }
  eng::trace().event("device", {{"op", "openUrl"}, {"url", url}, {"opened", opened}});
  return opened;
}

void SdlDevice::setVSyncCount(int count) {
  HeadlessDevice::setVSyncCount(count);
  // SDL gets a limited value: 6 becomes 4 and -1 becomes 0. Without a current GL context the call
  // is skipped and the one warning is not used up.
  const int interval = std::clamp(count, 0, 4);
  if (SDL_GL_GetCurrentContext() && SDL_GL_SetSwapInterval(interval) != 0 && !warnedSwap_) {
    warnedSwap_ = true;  // offscreen and some drivers cannot change it; say so once
    eng::warn(std::string("vertical sync cannot be changed here: ") + SDL_GetError());
  }
}

void SdlDevice::setScreenNeverSleeps(bool neverSleep) {
  HeadlessDevice::setScreenNeverSleeps(neverSleep);
  if (neverSleep)
    SDL_DisableScreenSaver();
  else
    SDL_EnableScreenSaver();
}

int SdlDevice::frameRateCap() const {
  const std::optional<int> asked = targetFrameRate();
  // A request of 0 or less lifts the cap; the default applies only while nothing has been asked
  // for.
  return asked ? std::max(0, *asked) : defaultFrameRate_;
}

}  // namespace platform
