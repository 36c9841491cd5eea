// sdl_device.h - the device service in a window: SDL haptics, SDL links, SDL display settings.
//
// Network reachability, quitting, the trace of every call and the remembered settings come
// from HeadlessDevice, so the two backends cannot drift apart. On top of it:
//   vibrate              one short rumble on the first haptic device, when there is one
//   openUrl              the same http/https rule (url_policy.h), then SDL_OpenURL; a link
//                        the system cannot open is reported as not opened
//   setVSyncCount        the GL swap interval (needs the window's GL context to be current)
//   setScreenNeverSleeps SDL's screen saver off (true) or on (false)
//   setTargetFrameRate   remembered; the windowed loop reads frameRateCap() each frame
#pragma once
#include <functional>
#include <string>

#include "platform/device/headless_device.h"

struct _SDL_Haptic;

namespace platform {

class SdlDevice : public HeadlessDevice {
 public:
  // `defaultFrameRate` is the cap until the game asks for one (0 = none).
  explicit SdlDevice(int defaultFrameRate = 60);
  ~SdlDevice() override;
  SdlDevice(const SdlDevice&) = delete;
  SdlDevice& operator=(const SdlDevice&) = delete;

  // --- DeviceService ---
  void vibrate() override;
#ifdef __EMSCRIPTEN__
  // The browser lists no network interfaces; it says whether it is online (navigator.onLine).
  bool networkReachable() override;
#endif
  bool openUrl(const std::string& url) override;
  void setVSyncCount(int count) override;
  void setScreenNeverSleeps(bool neverSleep) override;

  // --- For the windowed loop ---
  // Frames a second the loop may run at; 0 = as fast as it can (or as vertical sync allows).
  int frameRateCap() const;
  // Called on every vibrate as well (the window's game controller rumbles).
  void setAlsoVibrate(std::function<void()> also) { alsoVibrate_ = std::move(also); }

 private:
  int defaultFrameRate_;
  std::function<void()> alsoVibrate_;
  _SDL_Haptic* haptic_ = nullptr;
  bool hapticTried_ = false;
  bool warnedSwap_ = false;
};

}  // namespace platform
