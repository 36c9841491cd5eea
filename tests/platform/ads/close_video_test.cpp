// Closing the test network's rewarded video early: it ends at once as "close", never pays,
// and the network goes on loading the next video; closing with nothing playing changes nothing.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/trace_capture.h"
#include "platform/ads/test_ad_network.h"

namespace {

using platform::TestAdNetwork;
using Outcome = TestAdNetwork::Outcome;
using frametest::kFrame;
using frametest::stepFrames;
using frametest::TraceCapture;

// Members are destroyed in reverse order, so the network goes before the engine it is installed
// in, and the trace capture outlives both. The constructor body installs only once all of them
// exist.
class CloseVideoTest : public ::testing::Test {
 protected:
  CloseVideoTest() { ads.install(engine); }

  void show() {
    ads.ShowRewardedVideo([this](const platform::Reward&) { ++paid; });
  }
  // The "ad" trace lines with this op.
  std::vector<nlohmann::json> adOps(const std::string& op) const {
    std::vector<nlohmann::json> out;
    for (const auto& l : trace.events("ad"))
      if (l["op"] == op) out.push_back(l);
    return out;
  }

  TraceCapture trace;
  eng::Engine engine;
  TestAdNetwork ads;
  int paid = 0;
};

TEST_F(CloseVideoTest, ClosingEndsThePlayingVideoAtOnceWithoutPayoutWhateverItsOutcome) {
  for (Outcome shownWith : {Outcome::Complete, Outcome::Close}) {
    SCOPED_TRACE(platform::outcomeName(shownWith));
    trace.clear();
    paid = 0;
    stepFrames(engine, 120);  // the previous case's next video has loaded
    // With Complete queued, the video would have paid at its end, so that pass shows that closing
    // overrides the queued outcome. The Close pass shows that such a video also ends early rather
    // than at its full length.
    ads.setNextRewardedOutcome(shownWith);
    ASSERT_TRUE(ads.IsRewardedVideoReady());
    show();
    stepFrames(engine, 60);  // a second into the five
    ASSERT_TRUE(ads.rewardedPlaying());
    // Drops the lines traced by the readiness check and the show, so the counts below cover only
    // the close and what follows it.
    trace.clear();
    EXPECT_TRUE(ads.closeVideo());
    EXPECT_FALSE(ads.rewardedPlaying()) << "off the screen at once, not at the video's end";
    EXPECT_FALSE(ads.rewardedSecondsLeft().has_value());
    const auto closes = adOps("closeVideo");
    ASSERT_EQ(closes.size(), 1u);
    EXPECT_EQ(closes[0]["closed"], true);
    const auto ended = adOps("rewardedEnded");
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0]["outcome"], "close");
    EXPECT_EQ(ended[0]["paid"], false);
    // 60 frames were played before the close, so this reaches frame 460 of a video that lasts 300.
    stepFrames(engine, 400);  // well past where the video would have ended
    EXPECT_EQ(paid, 0) << "a closed video never pays, not even later";
    EXPECT_EQ(adOps("rewardedEnded").size(), 1u) << "it ends once";
  }
}

TEST_F(CloseVideoTest, TheNextVideoLoadsAfterAClosedOne) {
  stepFrames(engine, 2);
  show();
  stepFrames(engine, 10);
  ASSERT_TRUE(ads.closeVideo());
  EXPECT_FALSE(ads.IsRewardedVideoReady()) << "the next one is still loading";
  stepFrames(engine, 61);  // the default load takes a second
  EXPECT_TRUE(ads.IsRewardedVideoReady());
  show();
  // The video needs 300 frames; the extra one is margin.
  stepFrames(engine, 301);
  EXPECT_EQ(paid, 1) << "a video watched to the end after a closed one pays as usual";
}

// Uses no fixture: each case builds its own engine and network, so a video or load from one case
// can't reach the next.
TEST(CloseVideo, ClosingWithNothingPlayingChangesNothing) {
  struct Case {
    const char* name;
    std::function<void(eng::Engine&, TestAdNetwork&, int& paid)> arrange;
  };
  auto show = [](TestAdNetwork& net, int& paid) {
    net.ShowRewardedVideo([&paid](const platform::Reward&) { ++paid; });
  };
  const Case cases[] = {
      {"nothing shown", [](eng::Engine&, TestAdNetwork&, int&) {}},
      {"a video that failed to start",
       [&](eng::Engine&, TestAdNetwork& net, int& paid) {
         net.setNextRewardedOutcome(Outcome::Fail);
         show(net, paid);
       }},
      {"a video that already ended",
       [&](eng::Engine& e, TestAdNetwork& net, int& paid) {
         show(net, paid);
         stepFrames(e, 301);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TraceCapture trace;
    eng::Engine e;
    TestAdNetwork net;
    net.install(e);
    stepFrames(e, 2);
    int paid = 0;
    c.arrange(e, net, paid);
    // The video that already ended has paid once by now, so the check at the end compares with
    // this count rather than with zero.
    const int paidBefore = paid;
    // True for the failed video: it counts as playing until the next frame, yet closeVideo() must
    // still return false for it and leave that state alone.
    const bool wasPlaying = net.rewardedPlaying();
    trace.clear();
    EXPECT_FALSE(net.closeVideo());
    const auto lines = trace.events("ad");
    ASSERT_EQ(lines.size(), 1u) << "traced even when there is nothing to close; nothing else happens";
    EXPECT_EQ(lines[0]["op"], "closeVideo");
    EXPECT_EQ(lines[0]["closed"], false);
    EXPECT_EQ(net.rewardedPlaying(), wasPlaying);
    // One frame is enough for the failed video to leave the screen by itself. The trace was
    // checked before this step, so lines from this frame don't count against the single one
    // expected.
    e.step(kFrame);
    EXPECT_FALSE(net.rewardedPlaying());
    EXPECT_EQ(paid, paidBefore);
  }
}

}  // namespace
