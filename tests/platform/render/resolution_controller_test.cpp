// The resolution controller: frame times in, the 3D view's scale out.
#include "platform/render/resolution_controller.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <vector>

namespace {

using platform::ResolutionController;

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

}  // namespace
