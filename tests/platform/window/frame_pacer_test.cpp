// Frame pacing: an even grid of frame starts, no burst of short frames after a late one, and
// vsync trusted only while it paces anything.
#include <gtest/gtest.h>

#include <vector>

#include "platform/window/frame_pacer.h"

namespace {

// Runs frames that take `work[i]` seconds each, sleeping as the pacer says; returns the
// intervals between frame starts.
std::vector<double> run(platform::FramePacer& pacer, const std::vector<double>& work) {
  std::vector<double> starts;
  double now = 100.0;
  for (double w : work) {
    const double at = pacer.nextFrameStart(now);
    EXPECT_GE(at, now - 1e-12) << "never asks to start in the past";
    now = std::max(now, at);
    starts.push_back(now);
    now += w;
  }
  std::vector<double> intervals;
  for (size_t i = 1; i < starts.size(); ++i) intervals.push_back(starts[i] - starts[i - 1]);
  return intervals;
}

constexpr double kFrame = 1.0 / 60.0;

TEST(FramePacer, QuickFramesComeAtAnEvenCadence) {
  platform::FramePacer pacer(60);
  for (double i : run(pacer, std::vector<double>(30, 0.004))) EXPECT_NEAR(i, kFrame, 1e-9);
}

TEST(FramePacer, ALateFrameIsOneLongIntervalWithNoShortOnesAfterIt) {
  platform::FramePacer pacer(60);
  std::vector<double> work(20, 0.005);
  work[5] = 0.040;  // a stall
  const std::vector<double> intervals = run(pacer, work);
  EXPECT_NEAR(intervals[5], 0.040, 1e-9) << "the stalled frame's own length";
  for (size_t i = 0; i < intervals.size(); ++i)
    if (i != 5) {
      EXPECT_NEAR(intervals[i], kFrame, 1e-9) << "frame " << i;
    }
}

TEST(FramePacer, FramesSlowerThanTheCapRunBackToBackEvenly) {
  platform::FramePacer pacer(60);
  for (double i : run(pacer, std::vector<double>(20, 0.020))) EXPECT_NEAR(i, 0.020, 1e-9);
}

TEST(FramePacer, NoCapStartsEveryFrameAtOnceAndANewCapTakesHold) {
  platform::FramePacer pacer(0);
  for (double i : run(pacer, std::vector<double>(5, 0.002))) EXPECT_NEAR(i, 0.002, 1e-9);
  pacer.setFrameRate(30);
  const std::vector<double> intervals = run(pacer, std::vector<double>(6, 0.002));
  for (size_t i = 1; i < intervals.size(); ++i) EXPECT_NEAR(intervals[i], 1.0 / 30, 1e-9);
}

TEST(FramePacer, VsyncThatDoesNotWaitIsDroppedForTheClock) {
  platform::FramePacer pacer(60, true);
  EXPECT_TRUE(pacer.usingVsync());
  // Presents that return at once: the display paces nothing.
  const std::vector<double> intervals = run(pacer, std::vector<double>(40, 0.001));
  EXPECT_FALSE(pacer.usingVsync());
  for (size_t i = 15; i < intervals.size(); ++i) EXPECT_NEAR(intervals[i], kFrame, 1e-9) << i;
}

TEST(FramePacer, VsyncThatWaitsIsLeftToPaceTheFrames) {
  platform::FramePacer pacer(60, true);
  // Each present blocks to the display's refresh: the pacer adds no wait of its own.
  const std::vector<double> intervals = run(pacer, std::vector<double>(40, kFrame));
  EXPECT_TRUE(pacer.usingVsync());
  for (double i : intervals) EXPECT_NEAR(i, kFrame, 1e-9);
}

}  // namespace
