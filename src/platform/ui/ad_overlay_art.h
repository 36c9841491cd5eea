// ad_overlay_art.h - the test network's adverts as a player sees them, over the game's UI.
//
// Banners and the medium rectangle are plainly test adverts: a white card with the network's
// "Test Ad" badge, an AdChoices-style mark, a made-up product and a call-to-action button, in
// the slots of ad_placement.h. A playing rewarded video covers the screen: a moving backdrop,
// a countdown ring with the seconds left, and the close button (ad_close_button.h) that gives
// no reward.
#pragma once
#include "platform/ui/ui_draw_state.h"
#include "platform/ui/ui_painter.h"

namespace platform {

// `seconds` is the wall-clock time since the program started (the video's backdrop moves with it).
void drawAdOverlay(UiPainter& painter, const AdOverlay& ads, float windowWidth, float windowHeight, double seconds);

}  // namespace platform
