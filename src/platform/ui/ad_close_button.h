// ad_close_button.h - where the full-screen test advert's close button sits.
//
// The drawer paints the button there and the window's pointer handling takes taps there, so
// both read this one place. The button keeps its size on the 1280 x 720 reference canvas
// (scaled as the UI is, see ui_layout.h) and sits in the window's top-right corner.
#pragma once
#include "platform/ui/ui_layout.h"

namespace platform {

// In window units, for a window of that size (sizes below 1 count as 1).
ScreenRect adCloseButtonRect(float windowWidth, float windowHeight);

}  // namespace platform
