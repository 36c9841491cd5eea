// ad_placement.h - where the test advert network's banners sit, sized as a real network's.
//
// A network draws its adverts in dp (1 dp is 1.5 window pixels on the 1280 x 720 reference
// canvas of a 6-inch phone, scaled with the UI): a banner is 320 x 50 dp in a top corner, the
// medium rectangle 300 x 250 dp in the bottom-left corner. The scenes keep their live controls
// out of these boxes while the adverts show; a test checks each scene's screens against them.
#pragma once
#include "platform/ui/ui_draw_state.h"
#include "platform/ui/ui_layout.h"

namespace platform {

enum class AdSlot { BannerTopLeft, BannerTopRight, RectangleBottomLeft };

// In window units, for a window of that size (sizes below 1 count as 1).
ScreenRect adSlotRect(AdSlot slot, float windowWidth, float windowHeight);
// Whether the overlay shows an advert in that slot.
bool adSlotShown(const AdOverlay& ads, AdSlot slot);

}  // namespace platform
