// test_ad_network.cpp - the simulated advert network: inventory, timing, payouts, banners.
#include "platform/ads/test_ad_network.h"

#include "engine/engine.h"
#include "engine/trace.h"

namespace platform {
namespace {

// Frame steps of 1/60 s that add up to a video's end by arithmetic must not be a frame late.
constexpr double kTimeSlack = 1e-7;

// Without a current engine the frame is 0, just as now() gives 0.0, so the network can be used
// before an engine exists.
uint64_t currentFrame() { return eng::Engine::hasCurrent() ? eng::Engine::current().frame() : 0; }

}  // namespace

const char* bannerName(TestAdNetwork::Banner banner) {
  switch (banner) {
    case TestAdNetwork::Banner::TopLeft: return "topLeft";
    case TestAdNetwork::Banner::TopRight: return "topRight";
    case TestAdNetwork::Banner::RectangleBottomLeft: return "rectangleBottomLeft";
  }
  return "?";
}

TestAdNetwork::TestAdNetwork(const Settings& settings)
    : settings_(settings), self_(std::make_shared<TestAdNetwork*>(this)) {
  // Ready at start needs fill as well, so a network without fill begins empty whatever the other
  // setting says.
  rewarded_.fill = settings.rewardedFill;
  rewarded_.ready = settings.rewardedFill && settings.rewardedReadyAtStart;
  interstitial_.fill = settings.interstitialFill;
  interstitial_.ready = settings.interstitialFill && settings.interstitialReadyAtStart;
}

TestAdNetwork::~TestAdNetwork() = default;

void TestAdNetwork::install(eng::Engine& engine) {
  // The step registered with the engine holds only a weak handle to self_. Once the network is
  // destroyed the lock fails and the step does nothing, instead of following a dangling pointer.
  std::weak_ptr<TestAdNetwork*> weak = self_;
  engine.addSystem(eng::Phase::Input, [weak] {
    if (auto self = weak.lock()) (*self)->deliverDue();
  });
}

double TestAdNetwork::now() const { return eng::Engine::hasCurrent() ? eng::Engine::current().realtime() : 0.0; }

// --- Inventory --------------------------------------------------------------------------------

void TestAdNetwork::startLoad(Inventory& inv, double loadSeconds) {
  // A loaded advert or a load under way is left alone, so repeated requests don't push the finish
  // time back.
  if (inv.ready || inv.loadDoneAt) return;
  inv.loadDoneAt = now() + loadSeconds;
}

void TestAdNetwork::refresh(Inventory& inv, const char* kind) {
  // Loads have no timer of their own: they finish when a refresh finds their time reached. A 1 s
  // load begun at 10.0 completes on the first refresh from about 11.0.
  if (!inv.loadDoneAt || now() + kTimeSlack < *inv.loadDoneAt) return;
  inv.loadDoneAt.reset();
  // A load without fill still finishes but leaves nothing ready, so a later request can start
  // another.
  inv.ready = inv.fill;
  eng::trace().event("ad", {{"op", "loaded"}, {"kind", kind}, {"filled", inv.fill}});
}

void TestAdNetwork::setRewardedReady(bool ready) {
  // Sets fill too, so later loads end the same way as this call, and drops a pending load that
  // would otherwise change the state afterwards.
  rewarded_.fill = ready;
  rewarded_.ready = ready;
  rewarded_.loadDoneAt.reset();
  eng::trace().event("ad", {{"op", "setRewardedReady"}, {"ready", ready}});
}

void TestAdNetwork::setNextRewardedOutcome(Outcome outcome) {
  // Applies to the next video that is actually shown, then the settings' outcome returns. A second
  // call before that replaces the first.
  nextOutcome_ = outcome;
  eng::trace().event("ad", {{"op", "setNextRewardedOutcome"}, {"outcome", outcomeName(outcome)}});
}

void TestAdNetwork::setInterstitialReady(bool ready) {
  interstitial_.fill = ready;
  interstitial_.ready = ready;
  interstitial_.loadDoneAt.reset();
  eng::trace().event("ad", {{"op", "setInterstitialReady"}, {"ready", ready}});
}

// --- Rewarded videos ----------------------------------------------------------------------------

bool TestAdNetwork::IsRewardedVideoReady() {
  refresh(rewarded_, "rewarded");
  // A video loaded during playback still counts as not ready, since only one can play at a time.
  const bool ready = rewarded_.ready && !playing_;
  // Nothing to show: start loading one so that a later press can succeed. While a video plays
  // the next one is loaded when it ends.
  if (!ready && !playing_) startLoad(rewarded_, settings_.rewardedLoadSeconds);
  eng::trace().event("ad", {{"op", "IsRewardedVideoReady"}, {"ready", ready}});
  return ready;
}

void TestAdNetwork::ShowRewardedVideo(RewardCallback onEarned) {
  refresh(rewarded_, "rewarded");
  // A refused show drops the callback uncalled and keeps the outcome set for the next video.
  if (!rewarded_.ready || playing_) {
    eng::trace().event("ad", {{"op", "ShowRewardedVideo"}, {"shown", false}});
    return;
  }
  rewarded_.ready = false;
  const Outcome outcome = nextOutcome_.value_or(settings_.rewardedOutcome);
  nextOutcome_.reset();
  // A failed video never starts playing; it is reported at the next frame.
  const double length = outcome == Outcome::Fail ? 0.0 : settings_.rewardedVideoSeconds;
  // The frame is stored so that even a zero-length video ends on a later frame, never inside this
  // call.
  playing_ = Playing{now() + length, currentFrame(), outcome, std::move(onEarned)};
  eng::trace().event("ad", {{"op", "ShowRewardedVideo"}, {"shown", true}, {"outcome", outcomeName(outcome)},
                            {"seconds", length}});
}

std::optional<double> TestAdNetwork::rewardedSecondsLeft() const {
  if (!playing_) return std::nullopt;
  const double left = playing_->endsAt - now();
  // The end time can pass before deliverDue takes the video off, so the rest is held at 0; no
  // value at all means nothing is playing.
  return left > 0.0 ? left : 0.0;
}

void TestAdNetwork::deliverDue() {
  refresh(rewarded_, "rewarded");
  refresh(interstitial_, "interstitial");
  // Both conditions must hold: a later frame than the one that showed the video, and the end time
  // reached within the slack. A 5 s video shown at 2.0 ends on the first step from about 7.0.
  if (!playing_ || currentFrame() <= playing_->shownFrame || now() + kTimeSlack < playing_->endsAt) return;
  RewardCallback onEarned;
  // The callback runs last, from a local, when playing_ is already empty and the next load has
  // started.
  if (endPlaying(playing_->outcome, onEarned)) onEarned(Reward{});
}

bool TestAdNetwork::endPlaying(Outcome outcome, RewardCallback& onEarned) {
  // Take the video off first: the payout may well ask for the next one.
  onEarned = std::move(playing_->onEarned);
  playing_.reset();
  // Payment needs a completed video and a callback that isn't empty, so the caller can invoke it
  // without checking.
  const bool paid = outcome == Outcome::Complete && onEarned;
  eng::trace().event("ad", {{"op", "rewardedEnded"}, {"outcome", outcomeName(outcome)}, {"paid", paid}});
  startLoad(rewarded_, settings_.rewardedLoadSeconds);
  return paid;
}

bool TestAdNetwork::closeVideo() {
  // A failed video never played, so it can't be closed; deliverDue still reports its failure.
  const bool closing = playing_ && playing_->outcome != Outcome::Fail;
  eng::trace().event("ad", {{"op", "closeVideo"}, {"closed", closing}});
  if (!closing) return false;
  // Receives the callback only to discard it, as a closed video pays nothing.
  RewardCallback dropped;
  endPlaying(Outcome::Close, dropped);
  return true;
}

// --- Interstitials and the app-open advert -------------------------------------------------------

void TestAdNetwork::ShowInterstitial() {
  // Picks up a load that has come due since the last frame step, so it can be shown now.
  refresh(interstitial_, "interstitial");
  const bool shown = interstitial_.ready;
  if (shown) {
    // Showing uses up the loaded advert, which lets startLoad below begin the next one.
    interstitial_.ready = false;
    ++interstitialsShown_;
  }
  // Either way the next break should find one loaded.
  startLoad(interstitial_, settings_.interstitialLoadSeconds);
  eng::trace().event("ad", {{"op", "ShowInterstitial"}, {"shown", shown}});
}

void TestAdNetwork::LoadAllInterstitials() {
  refresh(interstitial_, "interstitial");
  startLoad(interstitial_, settings_.interstitialLoadSeconds);
  eng::trace().event("ad", {{"op", "LoadAllInterstitials"}});
}

void TestAdNetwork::ShowAppOpenAd() {
  // The test network serves an app-open advert whenever it serves interstitials at all.
  const bool shown = interstitial_.fill;
  // Only counted: unlike an interstitial, it uses up no inventory and needs no load.
  if (shown) ++appOpenShown_;
  eng::trace().event("ad", {{"op", "ShowAppOpenAd"}, {"shown", shown}});
}

// --- Banners -------------------------------------------------------------------------------------

void TestAdNetwork::showBanner(Banner b, const char* op) {
  // Showing a banner just records its position; it stays there until a hide call removes it.
  banners_.insert(b);
  eng::trace().event("ad", {{"op", op}});
}

void TestAdNetwork::ShowBannerTopLeft() { showBanner(Banner::TopLeft, "ShowBannerTopLeft"); }
void TestAdNetwork::ShowBannerTopRight() { showBanner(Banner::TopRight, "ShowBannerTopRight"); }
void TestAdNetwork::ShowRectangleBannerBottomLeft() {
  showBanner(Banner::RectangleBottomLeft, "ShowRectangleBannerBottomLeft");
}

void TestAdNetwork::HideBannerBottomLeft() {
  banners_.erase(Banner::RectangleBottomLeft);  // the only bottom-left banner there is
  eng::trace().event("ad", {{"op", "HideBannerBottomLeft"}});
}

void TestAdNetwork::HideAllBanners() {
  banners_.clear();
  eng::trace().event("ad", {{"op", "HideAllBanners"}});
}

}  // namespace platform
