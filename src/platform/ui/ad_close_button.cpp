// ad_close_button.cpp - the test advert's close button rectangle.
#include "platform/ui/ad_close_button.h"

#include <algorithm>

namespace platform {

ScreenRect adCloseButtonRect(float windowWidth, float windowHeight) {
  const float w = std::max(1.0f, windowWidth), h = std::max(1.0f, windowHeight);
  const float scale = std::min(w / UiLayout::kReferenceWidth, h / UiLayout::kReferenceHeight);
  const float bw = 190.0f * scale, bh = 76.0f * scale, margin = 24.0f * scale;  // over 48 dp tall
  return ScreenRect{w - margin - bw, margin, bw, bh};
}

}  // namespace platform
