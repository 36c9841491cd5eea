// HeadlessDevice: which links open, the network override, quit, and the trace of every call.
#include "platform/device/headless_device.h"

#include <gtest/gtest.h>

#include "support/trace_capture.h"
#include "platform/device/url_policy.h"

namespace {

using frametest::TraceCapture;

// Drives the headless device directly and reads the results back in two ways: from the device's
// own record of calls and from the events a TraceCapture collects while it is alive. The capture
// is created before the calls it should see. Links are checked for both outcomes, and the
// remaining tests cover the network override, quitting and the order of traced calls.
TEST(HeadlessDevice, OnlyWebAddressesAreOpened) {
  struct Case {
    std::string url;
    bool opens;
  };
  const Case cases[] = {
      {"https://example.com/offroad/privacy", true},
      {"http://example.com", true},
      {"HTTPS://Example.com/Path?q=1#top", true},
      {"https://example.com:8443/x", true},
      {"javascript:alert(1)", false},
      {"JavaScript://example.com/%0aalert(1)", false},
      {"file:///etc/passwd", false},
      {"ftp://example.com/file", false},
      {"market://details?id=x", false},
      {"", false},
      {"http:/x", false},
      {"http:x", false},
      {"https://", false},
      {"http:///path", false},
      {"https://?q", false},
      {"example.com", false},
      {" https://example.com", false},
      {"https://exa mple.com", false},
      {"https://example.com/\n", false},
      {std::string("https://example.com/\0x", 21), false},
      {"https://example.com/\x7f", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(platform::printableUrl(c.url));
    // A fresh capture and device for each case keep the counts below at one or zero.
    TraceCapture trace;
    platform::HeadlessDevice device;
    EXPECT_EQ(device.openUrl(c.url), c.opens);
    EXPECT_EQ(device.openedUrls().size(), c.opens ? 1u : 0u);
    EXPECT_EQ(trace.events("warning").size(), c.opens ? 0u : 1u) << "a refusal is one log line";
    // The device event is written for a refused link too; only its opened field tells the outcome.
    const auto events = trace.events("device");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["opened"], c.opens);
  }
}

TEST(HeadlessDevice, RefusalMessageIsPrintable) {
  TraceCapture trace;
  platform::HeadlessDevice device;
  device.openUrl("javascript:\x1b[2Jboom");
  const auto warnings = trace.events("warning");
  ASSERT_EQ(warnings.size(), 1u);
  const std::string msg = warnings[0]["message"].get<std::string>();
  EXPECT_EQ(msg.find('\x1b'), std::string::npos);
  // The escape byte must appear as the four visible characters \x1b, so a terminal showing the log
  // does not act on it.
  EXPECT_NE(msg.find("\\x1b"), std::string::npos);
}

TEST(HeadlessDevice, NetworkOverrideWinsOverTheSystem) {
  platform::HeadlessDevice device;
  device.setNetworkOverride(false);
  EXPECT_FALSE(device.networkReachable());
  device.setNetworkOverride(true);
  EXPECT_TRUE(device.networkReachable());
  // An empty optional removes the override. The answer then depends on the machine, so it is
  // compared with the system's own and not with a fixed value.
  device.setNetworkOverride(std::nullopt);
  EXPECT_EQ(device.networkReachable(), platform::systemNetworkReachable());
}

TEST(HeadlessDevice, QuitAsksTheEngineToStop) {
  eng::Engine engine;
  platform::HeadlessDevice device;
  EXPECT_FALSE(engine.quitRequested());
  // The device is never handed the engine, yet its quit must reach the one that is alive.
  device.quit();
  EXPECT_TRUE(engine.quitRequested());
}

TEST(HeadlessDevice, EveryCallIsRememberedAndTraced) {
  TraceCapture trace;
  eng::Engine engine;
  platform::HeadlessDevice device;
  device.setNetworkOverride(true);
  device.networkReachable();
  device.vibrate();
  device.openUrl("https://example.com");
  device.setVSyncCount(0);
  device.setScreenNeverSleeps(true);
  device.setTargetFrameRate(30);
  device.quit();
  std::vector<std::string> ops;
  // Setting the network override adds no entry to this list; only asking for reachability does.
  for (const auto& l : trace.events("device")) ops.push_back(l["op"].get<std::string>());
  EXPECT_EQ(ops, (std::vector<std::string>{"networkReachable", "vibrate", "openUrl", "setVSyncCount",
                                           "setScreenNeverSleeps", "setTargetFrameRate", "quit"}));
  EXPECT_EQ(device.vibrations(), 1);
  EXPECT_EQ(device.vsyncCount(), 0);
  EXPECT_EQ(device.screenNeverSleeps(), true);
  EXPECT_EQ(device.targetFrameRate(), 30);
  EXPECT_FALSE(device.isMobilePlatform());
  device.setMobilePlatform(true);
  EXPECT_TRUE(device.isMobilePlatform());
}

}  // namespace
