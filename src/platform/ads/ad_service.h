// ad_service.h - the game's whole view of the advertising package.
//
// Only IsRewardedVideoReady returns anything. A shown rewarded video calls its callback at
// most once, later, on the main thread between frames, and only when the reward was earned;
// a closed or failed video calls nothing. When IsRewardedVideoReady finds no video ready it
// starts loading one, so a later press can succeed.
#pragma once
#include <functional>
#include <string>

namespace platform {

struct Reward {
  std::string type = "coins";
  int amount = 1;
};
using RewardCallback = std::function<void(const Reward&)>;

class AdService {
 public:
  virtual ~AdService() = default;

  // --- Rewarded videos ---
  virtual bool IsRewardedVideoReady() = 0;
  virtual void ShowRewardedVideo(RewardCallback onEarned) = 0;

  // --- Interstitials and the app-open advert: shown if loaded, else nothing; return at once ---
  virtual void ShowInterstitial() = 0;
  virtual void LoadAllInterstitials() = 0;
  virtual void ShowAppOpenAd() = 0;

  // --- Banners ---
  virtual void HideAllBanners() = 0;
  virtual void ShowBannerTopLeft() = 0;
  virtual void ShowBannerTopRight() = 0;
  virtual void ShowRectangleBannerBottomLeft() = 0;
  virtual void HideBannerBottomLeft() = 0;  // every bottom-left banner, the rectangle included
};

}  // namespace platform
