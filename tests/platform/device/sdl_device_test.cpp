// The SDL device opens only plain web links, reports what it did, and keeps the frame-rate cap.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/trace.h"
#include "platform/device/sdl/sdl_device.h"

namespace {

// Runs the SDL device with the trace redirected into a list of lines, so that tests can check both
// what a call returns and what it reports. The sink is installed before each test and removed
// after it, and the tests search the raw text of the lines.
class SdlDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::trace().setSink([this](const std::string& line) { lines.push_back(line); });
    // Quiet warnings still reach the trace: the refusal test counts one among its two lines.
    eng::setWarningsQuiet(true);
  }
  void TearDown() override {
    // The sink holds a pointer to this fixture, so it must go before the fixture does.
    eng::trace().setSink(nullptr);
    eng::setWarningsQuiet(false);
  }
  std::vector<std::string> lines;
};

TEST_F(SdlDeviceTest, RefusesEverythingButPlainWebLinks) {
  const char* refused[] = {
      "",
      "ftp://example.com/file",
      "file:///etc/passwd",
      "javascript:alert(1)",
      "mailto:someone@example.com",
      "market://details?id=game",
      "http://",
      "https:///path-without-host",
      "https://exa mple.com",
      "https://example.com/\nrm -rf",
      "  https://example.com",
      "xdg-open https://example.com",
      "/usr/bin/calculator",
  };
  platform::SdlDevice device;
  for (const char* url : refused) {
    SCOPED_TRACE(url);
    // Drops the previous link's lines, so index 1 is this link's device event.
    lines.clear();
    EXPECT_FALSE(device.openUrl(url));
    // An ASSERT, because the next check reads lines[1].
    ASSERT_EQ(lines.size(), 2u) << "a warning and the device event";
    EXPECT_NE(lines[1].find("\"opened\":false"), std::string::npos) << lines[1];
  }
}

TEST_F(SdlDeviceTest, FrameRateCapFollowsTheGame) {
  platform::SdlDevice device(60);
  EXPECT_EQ(device.frameRateCap(), 60) << "the default until the game asks";
  device.setTargetFrameRate(30);
  EXPECT_EQ(device.frameRateCap(), 30);
  device.setTargetFrameRate(0);
  EXPECT_EQ(device.frameRateCap(), 0) << "0 lifts the cap";
  device.setTargetFrameRate(-20);
  EXPECT_EQ(device.frameRateCap(), 0) << "a negative request is no cap, not a broken one";
}

TEST_F(SdlDeviceTest, DesktopIsNotMobileAndCallsAreTraced) {
  platform::SdlDevice device;
  EXPECT_FALSE(device.isMobilePlatform());
  device.vibrate();  // no haptic device here: nothing happens, nothing breaks
  device.setScreenNeverSleeps(true);
  device.setVSyncCount(0);  // no GL context: remembered only
  EXPECT_EQ(device.vibrations(), 1);
  EXPECT_EQ(device.screenNeverSleeps(), std::optional<bool>(true));
  EXPECT_EQ(device.vsyncCount(), std::optional<int>(0));
  device.setNetworkOverride(false);
  EXPECT_FALSE(device.networkReachable());
  device.setNetworkOverride(true);
  EXPECT_TRUE(device.networkReachable());
  int deviceEvents = 0;
  for (const auto& l : lines) deviceEvents += l.find("\"ev\":\"device\"") != std::string::npos;
  // One each for vibrate, the sleep setting and vsync, plus two reachability queries. Setting the
  // override and asking about the platform add none.
  EXPECT_EQ(deviceEvents, 5);
}

}  // namespace
