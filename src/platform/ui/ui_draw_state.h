// ui_draw_state.h - what the UI drawer needs besides the layout: pointer, focus, note, adverts.
#pragma once
#include <optional>
#include <string>

#include "engine/handle.h"

namespace platform {

// What the test-advert network is showing, drawn above the game's UI.
struct AdOverlay {
  bool bannerTopLeft = false;
  bool bannerTopRight = false;
  bool rectangleBottomLeft = false;
  std::optional<double> rewardedSecondsLeft;  // a rewarded video is playing
  double rewardedSecondsTotal = 0.0;          // its whole length (0: unknown)
};

struct UiDrawState {
  float pointerX = -1.0f, pointerY = -1.0f;  // window units; negative when outside
  eng::Handle heldButton;                    // the button a pointer is holding down
  eng::Handle focused;                       // the element the keys or a controller moved to
  std::string note;                          // a short message at the bottom (a saved screenshot)
  AdOverlay ads;
};

}  // namespace platform
