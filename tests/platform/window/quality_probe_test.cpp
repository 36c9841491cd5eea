// The quality probe times only frames after the first ones were presented, stops at its frame
// count or once its budget is spent, ignores frames that drew nothing, and answers the median.
#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <vector>

#include "platform/window/quality_probe.h"

namespace {

struct ProbeCase {
  const char* name;
  int framesFirst;
  int frames;
  double budgetMs;
  std::vector<double> costs;  // each frame's 3D view; negative: it drew nothing
  int framesTimed;            // how many of them the probe times before it is done
  double result;
};

void PrintTo(const ProbeCase& c, std::ostream* os) { *os << c.name; }

// Drives the probe as the window does, one frame at a time; returns how many were timed.
int driveQualityProbe(platform::QualityProbe& probe, const ProbeCase& c) {
  int timed = 0;
  for (const double ms : c.costs) {
    const bool timesIt = probe.timesNextFrame();
    timed += timesIt ? 1 : 0;
    const bool done = probe.frameDrawn(timesIt, timesIt ? ms : 0, ms >= 0);
    EXPECT_EQ(done, probe.done());
    if (done) break;
  }
  return timed;
}

class QualityProbeCases : public ::testing::TestWithParam<ProbeCase> {};

TEST_P(QualityProbeCases, TimesTheFramesItShould) {
  const ProbeCase& c = GetParam();
  platform::QualityProbe probe(c.framesFirst, c.frames, c.budgetMs);
  EXPECT_EQ(probe.timesNextFrame(), c.framesFirst == 0) << "the first frame is timed only when nothing is waited for";
  EXPECT_EQ(driveQualityProbe(probe, c), c.framesTimed);
  EXPECT_TRUE(probe.done());
  EXPECT_FALSE(probe.timesNextFrame()) << "a probe that is done times nothing more";
  EXPECT_DOUBLE_EQ(probe.result(), c.result);
}

INSTANTIATE_TEST_SUITE_P(
    Probe, QualityProbeCases,
    ::testing::Values(
        // The first presented frame uploads and compiles: never timed, however dear it is.
        ProbeCase{"after_the_first_frame", 1, 3, 200, {900, 12, 10, 14, 99}, 3, 12},
        ProbeCase{"nothing_to_wait_for", 0, 1, 200, {8, 9}, 1, 8},
        ProbeCase{"browser_waits_two", 2, 3, 200, {900, 800, 5, 7, 6, 99}, 3, 6},
        // A weak GPU is told by its first timed frame.
        ProbeCase{"one_dear_frame_is_enough", 1, 3, 200, {50, 250, 10, 10}, 1, 250},
        ProbeCase{"budget_spent_after_two", 1, 3, 200, {50, 120, 110, 5}, 2, 120},
        // Frames without a camera count as timed but tell nothing.
        ProbeCase{"nothing_drawn_is_no_cost", 1, 3, 200, {50, -1, 20, 30}, 3, 30},
        ProbeCase{"never_anything_drawn", 1, 2, 200, {-1, -1, -1}, 2, 0}),
    [](const ::testing::TestParamInfo<ProbeCase>& p) { return std::string(p.param.name); });

// A run that ends before the probe's frames leaves it undone, so nothing is chosen from it.
TEST(QualityProbe, IsNotDoneUntilItsFramesAreTimed) {
  platform::QualityProbe probe(1, 3, 200);
  EXPECT_FALSE(probe.frameDrawn(false, 0, true));
  EXPECT_TRUE(probe.timesNextFrame());
  EXPECT_FALSE(probe.frameDrawn(true, 5, true));
  EXPECT_FALSE(probe.done());
  EXPECT_FALSE(probe.frameDrawn(true, std::numeric_limits<double>::quiet_NaN(), true)) << "a broken time is no cost";
  EXPECT_TRUE(probe.frameDrawn(true, 7, true));
  EXPECT_DOUBLE_EQ(probe.result(), 7) << "the median of 5 and 7 as the upper middle";
}

// A scene loaded in the middle uploads what it draws in its first frame too: that frame is
// waited for again and what was timed before is forgotten.
TEST(QualityProbe, ASceneLoadedMeanwhileStartsItOver) {
  platform::QualityProbe probe(1, 2, 200);
  probe.frameDrawn(false, 0, true);
  EXPECT_FALSE(probe.frameDrawn(true, 150, true));
  probe.sceneLoaded();
  EXPECT_FALSE(probe.timesNextFrame()) << "the new scene's first frame is not timed";
  EXPECT_FALSE(probe.frameDrawn(false, 0, true));
  EXPECT_FALSE(probe.frameDrawn(true, 9, true)) << "the frame before the load counts no more";
  EXPECT_TRUE(probe.frameDrawn(true, 11, true));
  EXPECT_DOUBLE_EQ(probe.result(), 11);
  probe.sceneLoaded();
  probe.waitAgain(2);
  EXPECT_TRUE(probe.done()) << "a probe that is done stays done";
  EXPECT_DOUBLE_EQ(probe.result(), 11);
}

// Settings switched just before timing: the next frame compiles what they draw, so the probe
// waits for it; the frames timed before are forgotten.
TEST(QualityProbe, WaitsAgainForTheFramesItIsTold) {
  platform::QualityProbe probe(1, 2, 200);
  probe.frameDrawn(false, 0, true);
  ASSERT_TRUE(probe.timesNextFrame());
  EXPECT_FALSE(probe.frameDrawn(true, 190, true));
  probe.waitAgain(1);
  EXPECT_FALSE(probe.timesNextFrame());
  EXPECT_FALSE(probe.frameDrawn(false, 0, true));
  EXPECT_TRUE(probe.timesNextFrame());
  EXPECT_FALSE(probe.frameDrawn(true, 20, true)) << "the budget spent before is forgotten too";
  EXPECT_TRUE(probe.frameDrawn(true, 30, true));
  EXPECT_DOUBLE_EQ(probe.result(), 30);
  platform::QualityProbe now(1, 1, 200);
  now.waitAgain(0);
  EXPECT_TRUE(now.timesNextFrame()) << "waiting for no frames times the next";
}

}  // namespace
