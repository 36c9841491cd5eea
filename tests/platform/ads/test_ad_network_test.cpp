// The simulated advert network: readiness and loads, video outcomes and when payouts arrive,
// interstitials, banners and the trace.
#include "platform/ads/test_ad_network.h"

#include <gtest/gtest.h>

#include "engine/component.h"
#include "support/trace_capture.h"

namespace {

using platform::TestAdNetwork;
using Outcome = TestAdNetwork::Outcome;
using frametest::kFrame;
using frametest::stepFrames;
using frametest::TraceCapture;

// 5 s of video at 60 frames a second.
constexpr int kVideoFrames = 300;
// The default load time of one second, for rewarded videos and interstitials alike.
constexpr int kLoadFrames = 60;

// Remembers the last frame in which updates ran, so that a payout callback can tell whether it
// came before or after the updates of its own frame.
struct UpdateProbe : eng::Component {
  uint64_t lastUpdateFrame = 0;
  void update() override { lastUpdateFrame = object().engine().frame(); }
};

class AdNetworkTest : public ::testing::Test {
 protected:
  // The fixture runs with default settings. Tests that need others build a second network on the
  // same engine and leave this one idle.
  explicit AdNetworkTest(TestAdNetwork::Settings s = {}) : ads(s) { ads.install(engine); }

  // Shows a video whose payouts are counted in `paid`.
  void show() {
    ads.ShowRewardedVideo([this](const platform::Reward&) {
      ++paid;
      paidInFrame = engine.frame();
    });
  }

  TraceCapture trace;
  eng::Engine engine;
  TestAdNetwork ads;
  int paid = 0;
  uint64_t paidInFrame = 0;
};

TEST_F(AdNetworkTest, OutcomesDecideThePayoutAfterTheVideosLength) {
  struct Case {
    Outcome outcome;
    int payouts;
    int framesPlaying;  // frames until the video is off the screen
  };
  // A failed video stays up for a single frame: the loop below steps 1 - 1 = 0 frames, finds it
  // still playing, then steps once and finds it gone. The other two are still up after 299 frames
  // and end on the 300th.
  const Case cases[] = {{Outcome::Complete, 1, kVideoFrames}, {Outcome::Close, 0, kVideoFrames}, {Outcome::Fail, 0, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(platform::outcomeName(c.outcome));
    eng::Engine e;
    TestAdNetwork net;
    net.install(e);
    stepFrames(e, 3);
    int count = 0;
    net.setNextRewardedOutcome(c.outcome);
    ASSERT_TRUE(net.IsRewardedVideoReady());
    net.ShowRewardedVideo([&](const platform::Reward&) { ++count; });
    EXPECT_EQ(count, 0) << "never inside the show call";
    EXPECT_TRUE(net.rewardedPlaying());
    stepFrames(e, c.framesPlaying - 1);
    EXPECT_TRUE(net.rewardedPlaying());
    EXPECT_EQ(count, 0);
    e.step(kFrame);
    EXPECT_FALSE(net.rewardedPlaying());
    EXPECT_EQ(count, c.payouts);
    // Runs for another full video length, so that a repeated or late payout would show up in the
    // count.
    stepFrames(e, kVideoFrames);
    EXPECT_EQ(count, c.payouts) << "at most once per video";
  }
}

TEST_F(AdNetworkTest, PayoutArrivesInTheInputPhaseBeforeThatFramesUpdates) {
  auto* probe = engine.createObject("Probe")->addComponent<UpdateProbe>();
  stepFrames(engine, 2);
  uint64_t updateFrameSeenByPayout = 0;
  ads.ShowRewardedVideo([&](const platform::Reward&) {
    paidInFrame = engine.frame();
    updateFrameSeenByPayout = probe->lastUpdateFrame;
  });
  // The show falls between two frames, so the first frame of the video is the next one. If the
  // counter reads 2 here, the payout comes in frame 302, while the probe still holds 301.
  const uint64_t shownAfter = engine.frame();
  stepFrames(engine, kVideoFrames);
  EXPECT_EQ(paidInFrame, shownAfter + kVideoFrames);
  EXPECT_EQ(updateFrameSeenByPayout, paidInFrame - 1) << "the frame's updates had not run yet";
}

TEST_F(AdNetworkTest, ZeroLengthVideoStillPaysInALaterFrame) {
  TestAdNetwork::Settings s;
  s.rewardedVideoSeconds = 0.0;
  TestAdNetwork net(s);
  net.install(engine);
  int count = 0;
  net.ShowRewardedVideo([&](const platform::Reward&) { ++count; });
  EXPECT_EQ(count, 0);
  // The video is already due by its length of zero, but delivery also needs a later frame. A
  // direct call within the same frame must therefore hold the payout back.
  net.deliverDue();
  EXPECT_EQ(count, 0) << "not within the frame it was shown in";
  engine.step(kFrame);
  EXPECT_EQ(count, 1);
}

TEST_F(AdNetworkTest, NextOutcomeAppliesToOneVideoOnly) {
  // Applies to the next video shown and is used up by it; the second show below sets nothing.
  ads.setNextRewardedOutcome(Outcome::Close);
  show();
  stepFrames(engine, kVideoFrames);
  EXPECT_EQ(paid, 0);
  stepFrames(engine, kLoadFrames);  // the network reloads after a video
  ASSERT_TRUE(ads.IsRewardedVideoReady());
  show();
  stepFrames(engine, kVideoFrames);
  EXPECT_EQ(paid, 1) << "back to the settings' outcome";
}

TEST_F(AdNetworkTest, NoVideoIsReadyWhilePlayingAndShowingThenDoesNothing) {
  show();
  EXPECT_FALSE(ads.IsRewardedVideoReady());
  int second = 0;
  // The refused show must neither replace the first callback, which would leave paid at 0, nor get
  // its own one called.
  ads.ShowRewardedVideo([&](const platform::Reward&) { ++second; });
  stepFrames(engine, kVideoFrames + kLoadFrames);
  EXPECT_EQ(paid, 1);
  EXPECT_EQ(second, 0);
}

TEST_F(AdNetworkTest, AskingWhenNoneIsReadyStartsALoad) {
  TestAdNetwork::Settings s;
  s.rewardedReadyAtStart = false;
  s.rewardedLoadSeconds = 2.0;
  TestAdNetwork net(s);
  net.install(engine);
  // Far longer than the 120 frames this load takes, so a load that started by itself would have
  // finished by now.
  stepFrames(engine, 300);
  EXPECT_FALSE(net.IsRewardedVideoReady()) << "nothing loads until it is asked for";
  // The failed query above started the load, and 2 seconds are 120 frames: after 119 it is still
  // not ready, and the next step completes it. Had the query after frame 119 restarted the load,
  // that one step would not be enough.
  stepFrames(engine, 119);
  EXPECT_FALSE(net.IsRewardedVideoReady()) << "asking again does not restart the load";
  engine.step(kFrame);
  EXPECT_TRUE(net.IsRewardedVideoReady());
}

TEST_F(AdNetworkTest, WithoutFillNothingEverBecomesReady) {
  TestAdNetwork::Settings s;
  s.rewardedFill = false;
  TestAdNetwork net(s);
  net.install(engine);
  // Each round asks, which would normally start a load, then waits one frame longer than a load
  // takes. Repeating it shows that a later request fares no better than the first.
  for (int i = 0; i < 5; ++i) {
    EXPECT_FALSE(net.IsRewardedVideoReady());
    stepFrames(engine, kLoadFrames + 1);
  }
  int count = 0;
  net.ShowRewardedVideo([&](const platform::Reward&) { ++count; });
  stepFrames(engine, kVideoFrames + 1);
  EXPECT_EQ(count, 0);
  EXPECT_FALSE(net.rewardedPlaying());
}

TEST_F(AdNetworkTest, ScriptReadinessControlsOverrideFillBothWays) {
  ads.setRewardedReady(false);
  EXPECT_FALSE(ads.IsRewardedVideoReady());
  // Three load times pass after a query that would otherwise have started a load, so the forced
  // state is what keeps the video away.
  stepFrames(engine, kLoadFrames * 3);
  EXPECT_FALSE(ads.IsRewardedVideoReady()) << "\"none\" stays none";
  // Takes effect at once, with neither a load nor a frame in between.
  ads.setRewardedReady(true);
  EXPECT_TRUE(ads.IsRewardedVideoReady());
}

TEST_F(AdNetworkTest, InterstitialsShowWhenLoadedAndReloadAfterwards) {
  // The first interstitial is ready at the start, before any frame has run.
  ads.ShowInterstitial();
  EXPECT_EQ(ads.interstitialsShown(), 1);
  ads.ShowInterstitial();
  EXPECT_EQ(ads.interstitialsShown(), 1) << "the next one is still loading";
  stepFrames(engine, kLoadFrames);
  ads.ShowInterstitial();
  EXPECT_EQ(ads.interstitialsShown(), 2);

  ads.setInterstitialReady(false);
  // An explicit load request does not lift the forced "not ready" state, even after two load
  // times.
  ads.LoadAllInterstitials();
  stepFrames(engine, kLoadFrames * 2);
  ads.ShowInterstitial();
  EXPECT_EQ(ads.interstitialsShown(), 2);
  // App-open ads obey the same readiness switch as interstitials: refused here, shown once the
  // switch is turned on below.
  ads.ShowAppOpenAd();
  EXPECT_EQ(ads.appOpenAdsShown(), 0);
  ads.setInterstitialReady(true);
  ads.ShowInterstitial();
  ads.ShowAppOpenAd();
  EXPECT_EQ(ads.interstitialsShown(), 3);
  EXPECT_EQ(ads.appOpenAdsShown(), 1);
}

TEST_F(AdNetworkTest, BannersShowingAreKept) {
  using B = TestAdNetwork::Banner;
  ads.ShowBannerTopLeft();
  ads.ShowBannerTopRight();
  ads.ShowRectangleBannerBottomLeft();
  EXPECT_EQ(ads.banners(), (std::set<B>{B::TopLeft, B::TopRight, B::RectangleBottomLeft}));
  // Removes the rectangle banner shown at the bottom left, although the call doesn't name the
  // rectangle kind; the two top banners stay.
  ads.HideBannerBottomLeft();
  EXPECT_EQ(ads.banners(), (std::set<B>{B::TopLeft, B::TopRight}));
  ads.ShowRectangleBannerBottomLeft();
  ads.HideAllBanners();
  EXPECT_TRUE(ads.banners().empty());
}

TEST_F(AdNetworkTest, EveryCallIsTracedWithItsOperation) {
  ads.IsRewardedVideoReady();
  show();
  ads.ShowInterstitial();
  ads.LoadAllInterstitials();
  ads.ShowAppOpenAd();
  ads.ShowBannerTopLeft();
  ads.ShowBannerTopRight();
  ads.ShowRectangleBannerBottomLeft();
  ads.HideBannerBottomLeft();
  ads.HideAllBanners();
  // The interstitial's reload takes 60 frames and the video 300, so "loaded" is traced before
  // "rewardedEnded". Stopping at the video's last frame also keeps the next video's load out of
  // the list.
  stepFrames(engine, kVideoFrames);
  std::vector<std::string> ops;
  for (const auto& l : trace.events("ad")) ops.push_back(l["op"].get<std::string>());
  EXPECT_EQ(ops, (std::vector<std::string>{"IsRewardedVideoReady", "ShowRewardedVideo", "ShowInterstitial",
                                           "LoadAllInterstitials", "ShowAppOpenAd", "ShowBannerTopLeft",
                                           "ShowBannerTopRight", "ShowRectangleBannerBottomLeft",
                                           "HideBannerBottomLeft", "HideAllBanners", "loaded", "rewardedEnded"}));
  const auto ended = trace.events("ad").back();
  EXPECT_EQ(ended["outcome"], "complete");
  EXPECT_EQ(ended["paid"], true);
}

TEST_F(AdNetworkTest, NetworkDestroyedBeforeItsEngineIsSkipped) {
  // Lives outside the inner block, so the engine goes on stepping after its network is gone. The
  // payout still pending at that moment is lost, not delivered.
  eng::Engine e;
  int count = 0;
  {
    TestAdNetwork net;
    net.install(e);
    net.ShowRewardedVideo([&](const platform::Reward&) { ++count; });
  }
  stepFrames(e, kVideoFrames + 1);  // the installed system must not touch the dead network
  EXPECT_EQ(count, 0);
}

TEST(AdOutcomeNames, RoundTripAndRejectOthers) {
  for (auto o : {Outcome::Complete, Outcome::Close, Outcome::Fail}) {
    Outcome parsed = Outcome::Fail;
    ASSERT_TRUE(platform::outcomeFromName(platform::outcomeName(o), parsed));
    EXPECT_EQ(parsed, o);
  }
  Outcome untouched = Outcome::Close;
  // Names must match exactly: an empty string, a capital letter or a trailing space is refused. A
  // refused name also leaves the output argument as it was, which the check below relies on.
  for (const char* bad : {"", "Complete", "done", "complete "}) EXPECT_FALSE(platform::outcomeFromName(bad, untouched));
  EXPECT_EQ(untouched, Outcome::Close);
}

}  // namespace
