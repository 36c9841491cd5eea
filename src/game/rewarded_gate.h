// rewarded_gate.h - the one gate every "watch an advert for ..." button goes through.
//
// A controller that offers rewarded adverts has the fields `internetpanel` and
// `AdNotAvailblePanel` (ObjRef) and the sequences `NoInternetPanelOff()` and
// `RewardNotAvailablePanelOff()` (each: a scaled 2 s wait, then hide its panel; write them with
// hidePanelAfter below). The gate:
//   1. no network: show internetpanel, start NoInternetPanelOff; nothing else is asked.
//   2. no rewarded video ready: show AdNotAvailblePanel, start RewardNotAvailablePanelOff.
//   3. otherwise raise the controller's request flag, then ask for the video; its payout
//      arrives later through OnRewardEarned.
// Returns true when the video was asked for.
#pragma once
#include "engine/refs.h"
#include "engine/task.h"
#include "game/payout_dispatch.h"
#include "platform/ads/ad_service.h"
#include "platform/device/device_service.h"
#include "platform/services.h"

namespace frame {

constexpr double kFailurePanelSeconds = 2.0;

// Body of NoInternetPanelOff / RewardNotAvailablePanelOff: scaled wait, then hide the panel.
inline eng::Task hidePanelAfter(eng::ObjRef panel, double seconds) {
  co_await eng::wait(seconds);
  panel.setActive(false);
}

template <class Controller>
bool RewardedGate(Controller& c, bool Controller::*requestFlag) {
  if (!platform::device().networkReachable()) {
    c.internetpanel.setActive(true);
    c.start(c.NoInternetPanelOff());
    return false;
  }
  if (!platform::ads().IsRewardedVideoReady()) {
    c.AdNotAvailblePanel.setActive(true);
    c.start(c.RewardNotAvailablePanelOff());
    return false;
  }
  c.*requestFlag = true;
  platform::ads().ShowRewardedVideo(&OnRewardEarned);
  return true;
}

}  // namespace frame
