// headless_device.cpp - device calls without a window: remembered and traced.
#include "platform/device/headless_device.h"

#include <ifaddrs.h>
#include <net/if.h>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/trace.h"
#include "platform/device/url_policy.h"

namespace platform {

// Stops at the first interface that qualifies. This shows a link is present, not that any host
// answers.
bool systemNetworkReachable() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return false;  // cannot tell: behave as offline
  bool reachable = false;
  for (ifaddrs* i = list; i != nullptr && !reachable; i = i->ifa_next) {
    const unsigned flags = i->ifa_flags;
    // All three conditions must hold on the same interface: a machine with only loopback up is
    // offline, and so is one whose network interface is up but not running.
    reachable = (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK);
  }
  freeifaddrs(list);
  return reachable;
}

bool HeadlessDevice::networkReachable() {
  // Tests whether an override is present, not its value, so an override of false reports offline
  // without asking the system.
  const bool reachable = networkOverride_ ? *networkOverride_ : systemNetworkReachable();
  eng::trace().event("device", {{"op", "networkReachable"}, {"reachable", reachable}});
  return reachable;
}

void HeadlessDevice::vibrate() {
  ++vibrations_;
  eng::trace().event("device", {{"op", "vibrate"}});
}

// Only accepted addresses enter opened_; a refused one leaves a warning with the reason and a
// trace event marked as not opened.
bool HeadlessDevice::openUrl(const std::string& url) {
  std::string reason;
  if (!isOpenableUrl(url, &reason)) {
    eng::warn("link not opened: \"" + printableUrl(url) + "\": " + reason);
    eng::trace().event("device", {{"op", "openUrl"}, {"url", url}, {"opened", false}});
    return false;
  }
  opened_.push_back(url);
  eng::trace().event("device", {{"op", "openUrl"}, {"url", url}, {"opened", true}});
  return true;
}

void HeadlessDevice::quit() {
  eng::trace().event("device", {{"op", "quit"}});
  // Without a current engine the request is only traced.
  if (eng::Engine::hasCurrent()) eng::Engine::current().quit();
}

void HeadlessDevice::setVSyncCount(int count) {
  // The optional stays empty until the first call, so a count of 0 can be told from never having
  // been set. The two setters below work the same way.
  vsyncCount_ = count;
  eng::trace().event("device", {{"op", "setVSyncCount"}, {"count", count}});
}

void HeadlessDevice::setScreenNeverSleeps(bool neverSleep) {
  neverSleeps_ = neverSleep;
  eng::trace().event("device", {{"op", "setScreenNeverSleeps"}, {"neverSleep", neverSleep}});
}

void HeadlessDevice::setTargetFrameRate(int fps) {
  targetFrameRate_ = fps;
  eng::trace().event("device", {{"op", "setTargetFrameRate"}, {"fps", fps}});
}

}  // namespace platform
