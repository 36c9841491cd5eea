// device_service.h - what the game asks of the device: network, vibration, links, quit and
// the display settings applied on scene loads.
#pragma once
#include <string>

namespace platform {

class DeviceService {
 public:
  virtual ~DeviceService() = default;

  // --- Network and feedback ---
  virtual bool networkReachable() = 0;  // any connection at all
  virtual void vibrate() = 0;           // one short vibration
  // Opens an external address with the system's browser or store. Only http and https
  // addresses are opened; anything else is refused with a log line. Returns whether it opened.
  virtual bool openUrl(const std::string& url) = 0;
  virtual void quit() = 0;

  // --- Display settings ---
  virtual bool isMobilePlatform() const = 0;
  virtual void setVSyncCount(int count) = 0;
  virtual void setScreenNeverSleeps(bool neverSleep) = 0;
  virtual void setTargetFrameRate(int fps) = 0;  // 0 lifts the cap
};

}  // namespace platform
