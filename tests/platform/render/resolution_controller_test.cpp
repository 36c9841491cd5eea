// The resolution controller: frame times in, the 3D view's scale out.
#include "platform/render/resolution_controller.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <vector>

namespace {

using platform::ResolutionController;
using platform::sceneScaleRange;

constexpr double kBudget = 1.0 / 60.0;
constexpr int kFramesPerWindow = ResolutionController::kWindowFrames;

// `windows` windows of frames, each frame costing `ms` at full scale times the share of the
// pixels drawn (scale squared), as a GPU bound by its fill would.
float settleOnGpu(ResolutionController& c, double fullMs, int windows) {
  for (int i = 0; i < windows * kFramesPerWindow; ++i) c.addFrame(fullMs / 1e3 * c.scale() * c.scale());
  return c.scale();
}

struct Sequence {
  const char* name;
  float minimum;
  std::vector<double> ms;  // frame times fed one by one
  float expected;
};

void PrintTo(const Sequence& s, std::ostream* os) { *os << s.name; }

std::vector<double> repeat(double ms, int n) { return std::vector<double>(static_cast<size_t>(n), ms); }
std::vector<double> join(std::vector<double> a, const std::vector<double>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

const Sequence kSequences[] = {
    {"in budget holds full scale", 0.5f, repeat(15, 4 * kFramesPerWindow), 1.0f},
    {"a window not yet full decides nothing", 0.5f, repeat(100, kFramesPerWindow - 1), 1.0f},
    {"slightly over drops to what the budget needs", 0.5f, repeat(20, kFramesPerWindow), 0.85f},
    {"far over drops at most 30% a window", 0.5f, repeat(500, kFramesPerWindow), 0.7f},
    {"far over for long stops at the minimum", 0.5f, repeat(500, 5 * kFramesPerWindow), 0.5f},
    {"a lower minimum lets it go further", 0.3f, repeat(500, 5 * kFramesPerWindow), 0.3f},
    {"one slow frame in a window moves nothing", 0.5f, join(join(repeat(15, 3), {400}), repeat(15, kFramesPerWindow - 4)), 1.0f},
    {"well under rises one step a window", 0.5f, join(repeat(500, 2 * kFramesPerWindow), repeat(5, 2 * kFramesPerWindow)), 0.6f},
    {"never above full scale", 0.5f, repeat(1, 10 * kFramesPerWindow), 1.0f},
    {"between the thresholds it holds", 0.5f, join(repeat(500, kFramesPerWindow), repeat(14, 6 * kFramesPerWindow)), 0.7f},
    {"bad times are ignored", 0.5f,
     join(repeat(std::numeric_limits<double>::quiet_NaN(), kFramesPerWindow), join(repeat(-1, kFramesPerWindow), repeat(std::numeric_limits<double>::infinity(), kFramesPerWindow))),
     1.0f},
};

class ResolutionSequence : public ::testing::TestWithParam<Sequence> {};

TEST_P(ResolutionSequence, EndsAtTheExpectedScale) {
  const Sequence& s = GetParam();
  ResolutionController c(s.minimum, kBudget);
  for (double ms : s.ms) c.addFrame(ms / 1e3);
  EXPECT_NEAR(c.scale(), s.expected, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Sequences, ResolutionSequence, ::testing::ValuesIn(kSequences),
                         [](const ::testing::TestParamInfo<Sequence>& p) {
                           std::string n = p.param.name;
                           for (char& ch : n)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return n;
                         });

TEST(ResolutionController, SettlesWithoutSwingingOnAFillBoundGpu) {
  // Full-scale frame costs from a little over budget to far over: once settled, the scale
  // never changes again and its frames fit the budget (or it sits at the minimum).
  for (double fullMs : {18.0, 25.0, 33.0, 45.0, 60.0, 200.0}) {
    ResolutionController c(0.5f, kBudget);
    const float settled = settleOnGpu(c, fullMs, 20);
    int changes = 0;
    for (int i = 0; i < 40 * kFramesPerWindow; ++i) changes += c.addFrame(fullMs / 1e3 * c.scale() * c.scale()) ? 1 : 0;
    EXPECT_EQ(changes, 0) << fullMs << " ms: the scale kept changing around " << settled;
    const double frameMs = fullMs * settled * settled;
    if (settled > 0.5f) {
      EXPECT_LE(frameMs, kBudget * 1e3 * ResolutionController::kOverBudget) << fullMs << " ms";
    }
    EXPECT_GE(settled, 0.5f);
    // Not needlessly low: one step up would be over the rising threshold's reach.
    const float up = settled + ResolutionController::kStep;
    if (settled < 1.0f) {
      EXPECT_GT(fullMs * up * up, kBudget * 1e3 * ResolutionController::kUnderBudget) << fullMs;
    }
  }
}

TEST(ResolutionController, ScalesStayOnTheGridAndInsideTheLimits) {
  ResolutionController c(0.5f, kBudget);
  for (int round = 0; round < 6; ++round) {
    const double ms = round % 2 ? 2.0 : 90.0;
    for (int i = 0; i < 3 * kFramesPerWindow; ++i) {
      c.addFrame(ms / 1e3);
      const float steps = c.scale() / ResolutionController::kStep;
      EXPECT_NEAR(steps, std::round(steps), 1e-3f) << c.scale();
      EXPECT_GE(c.scale(), 0.5f);
      EXPECT_LE(c.scale(), 1.0f);
    }
  }
}

TEST(ResolutionController, MinimumIsClampedAndPullsTheScaleUp) {
  ResolutionController c(0.5f, kBudget);
  settleOnGpu(c, 1000, 10);
  EXPECT_FLOAT_EQ(c.scale(), 0.5f);
  c.setMinimumScale(0.8f);
  EXPECT_FLOAT_EQ(c.scale(), 0.8f) << "a raised minimum applies at once";
  c.setMinimumScale(0.01f);
  EXPECT_FLOAT_EQ(c.minimumScale(), ResolutionController::kLowestMinimum);
  c.setMinimumScale(7.0f);
  EXPECT_FLOAT_EQ(c.minimumScale(), 1.0f);
  EXPECT_FLOAT_EQ(c.scale(), 1.0f);
  c.setMinimumScale(std::numeric_limits<float>::quiet_NaN());
  EXPECT_FLOAT_EQ(c.minimumScale(), 1.0f) << "not finite pins full resolution";
  settleOnGpu(c, 1000, 5);
  EXPECT_FLOAT_EQ(c.scale(), 1.0f);
}

TEST(ResolutionController, RestartsLowAndClimbsOnlyWhileFramesAllow) {
  ResolutionController c(0.5f, kBudget);
  for (int i = 0; i < kFramesPerWindow - 1; ++i) c.addFrame(0.5);  // dear frames, a window not yet full
  c.restartAt(0.0f);
  EXPECT_FLOAT_EQ(c.scale(), 0.5f) << "below the minimum starts at the minimum";
  c.addFrame(0.5);
  EXPECT_FLOAT_EQ(c.scale(), 0.5f) << "the frames before the restart are forgotten, so one more fills no window";
  c.restartAt(0.52f);
  EXPECT_FLOAT_EQ(c.scale(), 0.5f) << "on the grid";
  c.restartAt(std::numeric_limits<float>::quiet_NaN());
  EXPECT_FLOAT_EQ(c.scale(), 0.5f);
  c.restartAt(3.0f);
  EXPECT_FLOAT_EQ(c.scale(), 1.0f);
  c.restartAt(0.5f);
  // Cheap frames raise it a step a window; a GPU bound by its fill stops where the budget is.
  EXPECT_NEAR(settleOnGpu(c, 5.0, 3), 0.65f, 1e-4f);
  c.restartAt(0.5f);
  const float settled = settleOnGpu(c, 45.0, 30);
  EXPECT_GT(settled, 0.5f);
  EXPECT_LE(45.0 * settled * settled, kBudget * 1e3 * ResolutionController::kOverBudget);
}

// A view dearer than the one the scale climbed in: the median holds in budget, but two or more
// frames of every window miss it. The scale steps down until they fit, and the step it left is
// tried again only after a hold that doubles while it keeps failing.
TEST(ResolutionController, LateFramesAtAnInBudgetMedianStepDownAndHoldBeforeTryingAgain) {
  // Frames of 60 % of a budget with a spread: at full scale a window's median is ~16 ms (in
  // budget) with two of its eight frames at 20 ms (late); one step down they fit.
  auto window = [](ResolutionController& c, double fullMs) {
    const double scale2 = c.scale() * c.scale();
    for (int i = 0; i < kFramesPerWindow; ++i) c.addFrame((i < 2 ? fullMs * 1.25 : fullMs) / 1e3 * scale2);
  };
  ResolutionController c(0.5f, kBudget);
  c.restartAt(0.6f);
  window(c, 16.0 / 0.36);
  EXPECT_NEAR(c.scale(), 0.55f, 1e-4f) << "two late frames of eight step down although the median is in budget";
  int climbs = 0;
  float last = c.scale();
  for (int w = 0; w < 200; ++w) {
    window(c, 16.0 / 0.36);
    if (c.scale() > last + 1e-4f) ++climbs;
    last = c.scale();
  }
  EXPECT_LE(climbs, 7) << "each failed try waits twice as long as the last";
  EXPECT_GE(c.scale(), 0.5f);

  // A late frame now and then is a hitch, not a dear scale; one in every window is.
  ResolutionController hitch(0.5f, kBudget);
  hitch.restartAt(0.6f);
  for (int i = 0; i < 12 * kFramesPerWindow; ++i)
    hitch.addFrame((i % (ResolutionController::kLateWindows * kFramesPerWindow) == 3 ? 40.0 : 14.0) / 1e3);
  EXPECT_NEAR(hitch.scale(), 0.6f, 1e-4f);
  for (int i = 0; i < 2 * kFramesPerWindow; ++i) hitch.addFrame((i % kFramesPerWindow == 3 ? 40.0 : 14.0) / 1e3);
  EXPECT_NEAR(hitch.scale(), 0.55f, 1e-4f);
  // And while frames are late it does not climb, however cheap the median.
  ResolutionController cheap(0.5f, kBudget);
  cheap.restartAt(0.6f);
  for (int i = 0; i < 4 * kFramesPerWindow; ++i) cheap.addFrame((i % (ResolutionController::kLateWindows * kFramesPerWindow) == 0 ? 17.5 : 5.0) / 1e3);
  EXPECT_NEAR(cheap.scale(), 0.6f, 1e-4f) << "one late frame in every four windows: neither up nor down";
}

// --- Page pixels ------------------------------------------------------------------------------------

struct RangeCase {
  float scaleLimit;
  float density;
  float minimum;
  float maximum;
};

TEST(SceneScaleRange, IsAShareOfThePagesPixels) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const RangeCase cases[] = {
      {0.5f, 1.0f, 0.5f, 1.0f},        // a desktop: the player's limit up to full size
      {0.5f, 2.0f, 0.25f, 0.5f},       // a phone at 2 buffer pixels a page pixel: half its pixels at most
      {0.75f, 2.0f, 0.375f, 0.5f},
      {1.0f, 2.0f, 0.5f, 0.5f},        // "full scale" is the page's size
      {0.6f, 1.5f, 0.4f, 1.0f / 1.5f},
      {0.5f, 0.5f, 0.5f, 1.0f},        // under 1 reads as 1
      {0.5f, nan, 0.5f, 1.0f},
      {nan, 2.0f, 0.5f, 0.5f},         // no limit: pinned at the page's size
      {3.0f, 1.0f, 1.0f, 1.0f},
  };
  for (const RangeCase& c : cases) {
    const platform::SceneScaleRange r = sceneScaleRange(c.scaleLimit, c.density);
    EXPECT_NEAR(r.minimum, c.minimum, 1e-5f) << c.scaleLimit << " at density " << c.density;
    EXPECT_NEAR(r.maximum, c.maximum, 1e-5f) << c.scaleLimit << " at density " << c.density;
  }
}

TEST(SceneScaleRange, KeepsTheControllerOnTheGridBetweenItsLimits) {
  ResolutionController c(0.5f, kBudget);
  c.setLimitsForScreen(0.5f, 2.0f);
  EXPECT_FLOAT_EQ(c.minimumScale(), 0.25f);
  EXPECT_FLOAT_EQ(c.maximumScale(), 0.5f);
  EXPECT_FLOAT_EQ(c.scale(), 0.5f) << "a lowered maximum applies at once";
  EXPECT_FLOAT_EQ(settleOnGpu(c, 1.0, 10), 0.5f) << "cheap frames climb no higher than the page's pixels";
  EXPECT_FLOAT_EQ(settleOnGpu(c, 5000.0, 10), 0.25f);
  c.setLimitsForScreen(0.6f, 1.5f);
  EXPECT_NEAR(c.maximumScale(), 0.65f, 1e-4f) << "rounded down onto the grid";
  EXPECT_NEAR(c.minimumScale(), 0.4f, 1e-4f);
  c.setLimitsForScreen(0.5f, 1.0f);
  EXPECT_FLOAT_EQ(c.maximumScale(), 1.0f) << "density 1 is the desktop's range";
  EXPECT_FLOAT_EQ(settleOnGpu(c, 1.0, 20), 1.0f);
  c.setMaximumScale(0.1f);
  c.setMinimumScale(0.6f);
  EXPECT_FLOAT_EQ(c.scale(), 0.6f) << "a minimum above the maximum wins";
}

// --- Intervals between a display's frames ------------------------------------------------------------

// A display refreshing at 60 Hz: a frame costing `ms` shows after a whole number of refreshes.
double refreshInterval(double ms) { return std::max(1.0, std::ceil(ms / (kBudget * 1e3) - 1e-9)) * kBudget; }

struct Display {
  ResolutionController c{0.25f, kBudget};
  int missed = 0;  // intervals over one refresh
  int frames = 0;
  Display() { c.setTiming(ResolutionController::Timing::Intervals); }
  // `windows` windows of frames on a GPU bound by its fill, `fullMs` a frame at full scale.
  void run(double fullMs, int windows) {
    for (int i = 0; i < windows * kFramesPerWindow; ++i) {
      const double interval = refreshInterval(fullMs * c.scale() * c.scale());
      missed += interval > kBudget * 1.5 ? 1 : 0;
      ++frames;
      c.addFrame(interval);
    }
  }
};

TEST(ResolutionIntervals, ClimbsFromTheMinimumWhereWorkTimesWouldHold) {
  // 30 ms at full scale: 0.7 fits a refresh (14.7 ms), 0.75 does not (16.9 ms). Intervals are
  // never under one refresh, which the work rule reads as "in budget": it would stay low.
  ResolutionController work(0.25f, kBudget);
  work.restartAt(0.25f);
  for (int i = 0; i < 40 * kFramesPerWindow; ++i) work.addFrame(refreshInterval(30.0 * work.scale() * work.scale()));
  EXPECT_FLOAT_EQ(work.scale(), 0.25f);

  Display d;
  d.c.restartAt(0.25f);
  d.run(30.0, 40);
  EXPECT_NEAR(d.c.scale(), 0.7f, 1e-4f);
}

TEST(ResolutionIntervals, SettlesUnderTheDearestScaleThatFitsMissingFewerFramesOverTime) {
  for (double fullMs : {20.0, 30.0, 45.0, 60.0}) {
    Display d;
    d.c.restartAt(0.25f);
    d.run(fullMs, 100);
    const int earlyMissed = d.missed;
    d.missed = 0;
    d.run(fullMs, 4000);  // some nine minutes at 60 Hz
    const float fits = std::floor(std::sqrt(kBudget * 1e3 / fullMs) / ResolutionController::kStep + 1e-3f) *
                       ResolutionController::kStep;
    EXPECT_NEAR(d.c.scale(), std::max(0.25f, fits), 1e-4f) << fullMs << " ms";
    // Each try of the scale that failed costs a window; the waits between tries double.
    EXPECT_LE(d.missed, 40 * kFramesPerWindow) << fullMs << " ms; " << earlyMissed << " missed at first";
    EXPECT_LT(static_cast<double>(d.missed) / (4000 * kFramesPerWindow), 0.01) << fullMs << " ms";
  }
}

TEST(ResolutionIntervals, DropsAndStaysAtTheMinimumWhenNothingFits) {
  Display d;
  d.c.restartAt(1.0f);
  d.run(400.0, 30);  // even the minimum (25 ms) misses
  EXPECT_FLOAT_EQ(d.c.scale(), 0.25f);
  d.c.restartAt(0.7f);
  d.run(30.0, 20);
  EXPECT_NEAR(d.c.scale(), 0.7f, 1e-4f);
  d.run(60.0, 20);  // the level got dearer: 0.7 no longer fits, 0.5 does, 0.55 does not
  EXPECT_GE(d.c.scale(), 0.45f);
  EXPECT_LE(d.c.scale(), 0.55f + 1e-4f) << "at most the one step it tries now and then";
}

TEST(ResolutionIntervals, AWindowWithAMissedFrameNeitherClimbsNorDrops) {
  ResolutionController c(0.25f, kBudget);
  c.setTiming(ResolutionController::Timing::Intervals);
  c.restartAt(0.5f);
  for (int w = 0; w < 10; ++w)
    for (int i = 0; i < kFramesPerWindow; ++i) c.addFrame(i == 3 ? 2 * kBudget : kBudget);
  EXPECT_FLOAT_EQ(c.scale(), 0.5f);
  for (int i = 0; i < kFramesPerWindow; ++i) c.addFrame(kBudget);
  EXPECT_NEAR(c.scale(), 0.55f, 1e-4f) << "a window that fits climbs";
}

}  // namespace
