// test_ad_network.h - the simulated test-advert network behind AdService.
//
// Rewarded videos: a video is either ready or not. Asking IsRewardedVideoReady while none is
// ready starts a load that fills after `rewardedLoadSeconds` when the network has fill. A shown
// video "plays" for `rewardedVideoSeconds` of wall-clock time; its outcome is fixed when it is
// shown (the one set by setNextRewardedOutcome, else the settings' default). The payout callback
// runs once for a completed video, never for a closed or failed one, and never inside the show
// call: install(engine) adds an input-phase system that ends due videos between frames, on the
// main thread. A failed video ends at the next input phase; after any video the network loads
// the next one. While a video plays no other is ready. The player may close a playing video
// early (closeVideo, the window's close button): it ends there and then as "close", unpaid.
// Interstitials and the app-open advert: shown at once when loaded, else nothing.
// Banners: the set showing is kept for tests and for the window backend to draw.
// Every call is traced as an "ad" event with its operation and result. Times are the current
// engine's wall-clock time, so headless runs are deterministic.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ads/ad_service.h"
#include "platform/ads/ad_settings.h"

namespace eng {
class Engine;
}

namespace platform {

class TestAdNetwork : public AdService {
 public:
  using Outcome = RewardedOutcome;
  enum class Banner { TopLeft, TopRight, RectangleBottomLeft };
  using Settings = AdSettings;

  TestAdNetwork() : TestAdNetwork(Settings{}) {}
  explicit TestAdNetwork(const Settings& settings);
  ~TestAdNetwork() override;
  TestAdNetwork(const TestAdNetwork&) = delete;
  TestAdNetwork& operator=(const TestAdNetwork&) = delete;

  // Delivers due video outcomes in the engine's input phase. Safe to outlive or be outlived
  // by the engine.
  void install(eng::Engine& engine);

  // --- Script controls ---
  // "ads rewarded ready|none": a video is ready now and loads fill again, or nothing is ready
  // and loads stay empty until the next setRewardedReady(true). A video already playing is
  // not affected.
  void setRewardedReady(bool ready);
  // "ads rewarded complete|close|fail": the outcome of the next shown video only.
  void setNextRewardedOutcome(Outcome outcome);
  // "ads interstitial ready|none", like setRewardedReady.
  void setInterstitialReady(bool ready);

  // --- The player ---
  // Ends the playing rewarded video at once with the outcome "close": its payout never runs,
  // whatever outcome it was shown with, and the next video starts loading. Returns whether a
  // video was closed; with none playing (or a failed one that never started) nothing changes.
  // Traced either way.
  bool closeVideo();

  // --- AdService ---
  bool IsRewardedVideoReady() override;
  void ShowRewardedVideo(RewardCallback onEarned) override;
  void ShowInterstitial() override;
  void LoadAllInterstitials() override;
  void ShowAppOpenAd() override;
  void HideAllBanners() override;
  void ShowBannerTopLeft() override;
  void ShowBannerTopRight() override;
  void ShowRectangleBannerBottomLeft() override;
  void HideBannerBottomLeft() override;

  // --- State for tests, the runner and the window backend ---
  const Settings& settings() const { return settings_; }
  const std::set<Banner>& banners() const { return banners_; }
  bool rewardedPlaying() const { return playing_.has_value(); }
  // Wall-clock seconds left of the playing video, or nullopt.
  std::optional<double> rewardedSecondsLeft() const;
  int interstitialsShown() const { return interstitialsShown_; }
  int appOpenAdsShown() const { return appOpenShown_; }
  // Ends videos whose time has come (the installed system calls this every frame).
  void deliverDue();

 private:
  struct Playing {
    double endsAt;
    uint64_t shownFrame;  // payouts come in a later frame, never inside the show call
    Outcome outcome;
    RewardCallback onEarned;
  };
  // One advert slot that loads and fills (a rewarded video or an interstitial).
  struct Inventory {
    bool fill = true;
    bool ready = false;
    std::optional<double> loadDoneAt;
  };

  double now() const;
  void refresh(Inventory& inv, const char* kind);
  void startLoad(Inventory& inv, double loadSeconds);
  void showBanner(Banner b, const char* op);
  // Takes the playing video off and reports how it ended; returns whether it pays.
  bool endPlaying(Outcome outcome, RewardCallback& onEarned);

  Settings settings_;
  Inventory rewarded_;
  Inventory interstitial_;
  std::optional<Outcome> nextOutcome_;
  std::optional<Playing> playing_;
  std::set<Banner> banners_;
  int interstitialsShown_ = 0;
  int appOpenShown_ = 0;
  // The installed system holds a weak view of this, so a network destroyed first is skipped.
  std::shared_ptr<TestAdNetwork*> self_;
};

const char* bannerName(TestAdNetwork::Banner banner);

}  // namespace platform
