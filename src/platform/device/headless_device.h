// headless_device.h - the device service for headless runs and tests.
//
// Network reachability is read from the system's interfaces (any interface that is up and
// running, loopback aside) unless an override is set (the runner's --offline, the script's
// `network on|off`). Links are checked with the http/https rule of url_policy.h; "opening" one
// means tracing the address. Quit asks the current engine to stop. The display settings are
// only remembered and traced. Every call writes a "device" trace event with its operation.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/device/device_service.h"

namespace platform {

class HeadlessDevice : public DeviceService {
 public:
  HeadlessDevice() = default;

  // --- Settings for the runner and tests ---
  // nullopt reads the system's interfaces again; true/false pretends.
  void setNetworkOverride(std::optional<bool> reachable) { networkOverride_ = reachable; }
  std::optional<bool> networkOverride() const { return networkOverride_; }
  void setMobilePlatform(bool mobile) { mobile_ = mobile; }

  // --- DeviceService ---
  bool networkReachable() override;
  void vibrate() override;
  bool openUrl(const std::string& url) override;
  void quit() override;
  bool isMobilePlatform() const override { return mobile_; }
  void setVSyncCount(int count) override;
  void setScreenNeverSleeps(bool neverSleep) override;
  void setTargetFrameRate(int fps) override;

  // --- What has been asked so far (tests and the runner's dump) ---
  const std::vector<std::string>& openedUrls() const { return opened_; }
  int vibrations() const { return vibrations_; }
  std::optional<int> vsyncCount() const { return vsyncCount_; }
  std::optional<bool> screenNeverSleeps() const { return neverSleeps_; }
  std::optional<int> targetFrameRate() const { return targetFrameRate_; }

 private:
  std::optional<bool> networkOverride_;
  bool mobile_ = false;
  std::vector<std::string> opened_;
  int vibrations_ = 0;
  std::optional<int> vsyncCount_;
  std::optional<bool> neverSleeps_;
  std::optional<int> targetFrameRate_;
};

// True when any network interface other than loopback is up and running.
bool systemNetworkReachable();

}  // namespace platform
