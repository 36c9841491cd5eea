// advert_break.h - advertBreak, the advert break every scene takes before its next step: the
// advert-loading cover goes on, a wait, the interstitial, a shorter wait, the cover comes off.
#pragma once
#include "engine/refs.h"
#include "engine/task.h"

namespace frame {

// Which clock the break's waits count: game time stands still at time scale 0, wall-clock
// time does not (the pause break runs while the level still moves underneath).
enum class AdvertClock { Game, Wallclock };
// Where the bottom-left rectangle banner comes up, if at all.
enum class AdvertBanner { None, WithCover, WithInterstitial };

struct AdvertBreak {
  double before = 3.5;  // seconds under the cover before the interstitial
  double after = 0.2;   // seconds after it before the cover comes off
  AdvertClock clock = AdvertClock::Game;
  AdvertBanner banner = AdvertBanner::None;
};

// A sequence (see engine/task.h): co_await it from the owner's sequence and take the next step
// after it, or start it alone. Ends with the cover off, `before + after` seconds after it began
// (each wait at least a frame); ended with its owner, it leaves the cover as it was then. An
// interstitial that is not loaded shows nothing; the waits are kept all the same.
eng::Task advertBreak(eng::ObjRef cover, AdvertBreak timing);

}  // namespace frame
