// The stuck detector's timing: three seconds of game time of slow, watched driving, no less.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "autopilot/stuck_detector.h"

namespace {

using autopilot::StuckDetector;

constexpr double kFrame = 1.0 / 60.0;

struct Sample {
  bool watching;
  float speed;
};

// Feeds `frames` samples from `script` (a function of the frame number) with game time
// advancing `dtScale` frames' worth each frame, and returns the frames that reported stuck.
template <class Script>
std::vector<int> run(int frames, Script script, double dtScale = 1.0) {
  StuckDetector d;
  std::vector<int> hits;
  double t = 0.0;
  for (int f = 0; f < frames; ++f) {
    t += kFrame * dtScale;
    const Sample s = script(f);
    if (d.update(s.watching, s.speed, t)) hits.push_back(f);
  }
  return hits;
}

TEST(StuckDetector, TripsAfterThreeSecondsOfSlowWatchedDriving) {
  // Frame f happens at game time (f + 1) / 60; the spell starts at frame 0.
  const struct {
    const char* name;
    std::function<Sample(int)> script;
    std::vector<int> hits;
  } cases[] = {
      {"standing still: at 3 s, then every 3 s", [](int) { return Sample{true, 0.0f}; }, {180, 360}},
      {"crawling backwards counts as slow", [](int) { return Sample{true, -0.6f}; }, {180, 360}},
      {"a moment at 1 km/h restarts the spell",
       [](int f) { return Sample{true, f == 120 ? 1.0f : 0.2f}; },
       {301}},
      {"moving", [](int) { return Sample{true, 12.0f}; }, {}},
      {"not watched (gas up, controls hidden)", [](int) { return Sample{false, 0.0f}; }, {}},
      {"watching only from 1 s on", [](int f) { return Sample{f >= 59, 0.0f}; }, {239}},
      {"a speed that is not a number is not evidence", [](int) { return Sample{true, NAN}; }, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(run(400, c.script), c.hits);
  }
}

TEST(StuckDetector, CountsGameTimeSoAPauseNeverTrips) {
  // Game time frozen (time scale 0): no amount of frames makes three seconds.
  EXPECT_TRUE(run(1000, [](int) { return Sample{true, 0.0f}; }, 0.0).empty());
  // Half-speed game time: six seconds of frames for three of game time.
  EXPECT_EQ(run(400, [](int) { return Sample{true, 0.0f}; }, 0.5), std::vector<int>{360});
}

TEST(StuckDetector, ResetForgetsTheSpell) {
  StuckDetector d;
  EXPECT_FALSE(d.update(true, 0.0f, 0.0));
  EXPECT_FALSE(d.update(true, 0.0f, 2.9));
  ASSERT_TRUE(d.slowSince().has_value());
  d.reset();
  EXPECT_FALSE(d.slowSince().has_value());
  EXPECT_FALSE(d.update(true, 0.0f, 3.1)) << "the spell starts over at 3.1";
  EXPECT_FALSE(d.update(true, 0.0f, 6.0));
  EXPECT_TRUE(d.update(true, 0.0f, 6.1));
}

}  // namespace
