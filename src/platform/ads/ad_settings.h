// ad_settings.h - AdSettings: how an advert network behaves in a run (fill, load and play
// times, the default outcome of a rewarded video), as the game settings file states it.
// Neutral of any network: the settings reader fills it, the runner hands it to the network.
#pragma once
#include <string_view>

namespace platform {

// How a shown rewarded video ends: watched to the end (paid), closed early or failed (unpaid).
enum class RewardedOutcome { Complete, Close, Fail };

// Names as the settings file and the script write them: "complete", "close", "fail".
const char* outcomeName(RewardedOutcome outcome);
bool outcomeFromName(std::string_view name, RewardedOutcome& out);

struct AdSettings {
  bool rewardedFill = true;          // loads fill (else nothing is ever ready)
  bool rewardedReadyAtStart = true;  // a video is loaded before the first request (with fill)
  double rewardedLoadSeconds = 1.0;
  double rewardedVideoSeconds = 5.0;
  RewardedOutcome rewardedOutcome = RewardedOutcome::Complete;
  bool interstitialFill = true;
  bool interstitialReadyAtStart = true;
  double interstitialLoadSeconds = 1.0;
};

}  // namespace platform
