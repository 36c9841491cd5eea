// advert_break.cpp - the advert break's steps.
#include "game/advert_break.h"

#include "platform/ads/ad_service.h"
#include "platform/services.h"

namespace frame {
namespace {
// Plays an advert break as a coroutine, pausing at each co_await on the clock that waitOn() picks
// from the timing.
eng::WaitAwaiter waitOn(AdvertClock clock, double seconds) {
  return clock == AdvertClock::Wallclock ? eng::waitRealtime(seconds) : eng::wait(seconds);
}
}  // namespace

// Both parameters are taken by value: the body reads them after suspending, when a reference to a
// caller's temporary could dangle.
eng::Task advertBreak(eng::ObjRef cover, AdvertBreak timing) {
  cover.setActive(true);
  if (timing.banner == AdvertBanner::WithCover) platform::ads().ShowRectangleBannerBottomLeft();
  co_await waitOn(timing.clock, timing.before);
  platform::ads().ShowInterstitial();
  if (timing.banner == AdvertBanner::WithInterstitial) platform::ads().ShowRectangleBannerBottomLeft();
  co_await waitOn(timing.clock, timing.after);
  cover.setActive(false);
}

}  // namespace frame
