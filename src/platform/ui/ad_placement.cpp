// ad_placement.cpp - banner and rectangle boxes.
#include "platform/ui/ad_placement.h"

#include <algorithm>

#include "platform/ui/ui_theme.h"

namespace platform {

// Turns a slot into a window rectangle anchored to its corner, using the tighter of the two axis
// scales so adverts keep their shape. On a 1280 x 720 window a dp is 1.5 pixels, so a banner is
// 480 x 75 and the right-hand one starts at x = 800.
ScreenRect adSlotRect(AdSlot slot, float windowWidth, float windowHeight) {
  const float w = std::max(1.0f, windowWidth), h = std::max(1.0f, windowHeight);
  const float scale = std::min(w / UiLayout::kReferenceWidth, h / UiLayout::kReferenceHeight);
  const float dp = scale / theme::kDpPerReferencePixel;
  switch (slot) {
    case AdSlot::BannerTopLeft: return {0.0f, 0.0f, 320.0f * dp, 50.0f * dp};
    case AdSlot::BannerTopRight: return {w - 320.0f * dp, 0.0f, 320.0f * dp, 50.0f * dp};
    case AdSlot::RectangleBottomLeft: return {0.0f, h - 250.0f * dp, 300.0f * dp, 250.0f * dp};
  }
  return {};
}

bool adSlotShown(const AdOverlay& ads, AdSlot slot) {
  switch (slot) {
    case AdSlot::BannerTopLeft: return ads.bannerTopLeft;
    case AdSlot::BannerTopRight: return ads.bannerTopRight;
    case AdSlot::RectangleBottomLeft: return ads.rectangleBottomLeft;
  }
  return false;
}

}  // namespace platform
