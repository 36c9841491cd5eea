// ad_overlay_art.cpp - test banners, the test rectangle and the rewarded video.
#include "platform/ui/ad_overlay_art.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/ui/ad_close_button.h"
#include "platform/ui/ad_placement.h"
#include "platform/ui/ui_icons.h"
#include "platform/ui/ui_text_fit.h"
#include "platform/ui/ui_theme.h"

namespace platform {
namespace {

// Paints test adverts as plain shapes and text through the UiPainter, keeping no state between
// calls. drawAdOverlay picks what to show from the AdOverlay and takes the boxes from adSlotRect,
// while the video spans the whole window. Each painter derives its own dp unit from the size it is
// given and expresses its measures in it, so an advert scales as one piece. Later calls paint over
// earlier ones, so backgrounds come first and text last.
constexpr Rgba kAdInk{0.13f, 0.14f, 0.17f, 1.0f};
constexpr Rgba kAdBlue{0.10f, 0.45f, 0.91f, 1.0f};
constexpr Rgba kBadge{0.98f, 0.80f, 0.10f, 1.0f};

// The "Test Ad" badge in the card's top-left corner.
void badge(UiPainter& p, float x, float y, float h) {
  // Measures the label at the size and with the flag it is drawn with below, then adds 0.6 h,
  // leaving 0.3 h on either side of the centred text.
  const float w = p.textWidth("Test Ad", h * 0.72f, true) + h * 0.6f;
  p.fillRect({x, y, w, h}, kBadge, h * 0.2f);
  drawTextInBox(p, {x, y, w, h}, "Test Ad", h * 0.72f, kAdInk, TextAlign::Centre, true);
}

// The small "i" mark a network puts in the top-right corner of each advert.
void choicesMark(UiPainter& p, float right, float y, float s) {
  // `right` is the mark's right edge, so callers can anchor it to a card's right side without
  // subtracting its size.
  const ScreenRect r{right - s, y, s, s};
  p.fillRect(r, Rgba{1, 1, 1, 0.9f}, s * 0.2f);
  p.strokeCircle({r.centerX(), r.centerY()}, s * 0.36f, kAdBlue, std::max(1.0f, s * 0.09f));
  drawTextInBox(p, r, "i", s * 0.6f, kAdBlue, TextAlign::Centre, true);
}

void banner(UiPainter& p, const ScreenRect& r) {
  // The slot is 50 dp tall, so its height gives the unit; a 75-pixel banner makes dp 1.5.
  const float dp = r.height / 50.0f;
  p.fillRect(r, Rgba{0.97f, 0.97f, 0.98f, 1.0f});
  p.strokeRect(r, Rgba{0.7f, 0.72f, 0.76f, 1.0f}, 0.0f, std::max(1.0f, dp));
  const float pad = 5.0f * dp;
  const ScreenRect logo{r.x + pad, r.y + pad, r.height - 2 * pad, r.height - 2 * pad};
  p.fillRect(logo, kAdBlue, 6.0f * dp);
  drawIcon(p, "star", {logo.x + logo.width * 0.2f, logo.y + logo.height * 0.2f, logo.width * 0.6f, logo.height * 0.6f},
           theme::kText);
  const float textX = logo.x + logo.width + pad;
  const float buttonW = 78.0f * dp;
  // The extra 14 dp keep the button clear of the corner mark. In a 320 dp wide card the button
  // spans 223 to 301 and the mark 306 to 318. The 11 dp offset centres its 28 dp height in the 50.
  const ScreenRect cta{r.x + r.width - buttonW - pad - 14.0f * dp, r.y + 11.0f * dp, buttonW, 28.0f * dp};
  badge(p, textX, r.y + 4.0f * dp, 13.0f * dp);
  // The text box ends one pad before the button: from 50 to 218 dp in a 320 dp card.
  drawTextInBox(p, {textX, r.y + 19.0f * dp, cta.x - textX - pad, 26.0f * dp}, "Nice job! Test banner",
                14.0f * dp, kAdInk, TextAlign::Left, true);
  p.fillRect(cta, kAdBlue, 4.0f * dp);
  drawTextInBox(p, cta, "Install", 14.0f * dp, theme::kText, TextAlign::Centre, true);
  choicesMark(p, r.x + r.width - 2.0f * dp, r.y + 2.0f * dp, 12.0f * dp);
}

void rectangle(UiPainter& p, const ScreenRect& r) {
  // The unit comes from the width here, as the slot is 300 dp wide.
  const float dp = r.width / 300.0f;
  p.fillRect(r, Rgba{0.97f, 0.97f, 0.98f, 1.0f});
  p.strokeRect(r, Rgba{0.7f, 0.72f, 0.76f, 1.0f}, 0.0f, std::max(1.0f, dp));
  // A picture: hills under a sky, drawn by shapes.
  const ScreenRect pic{r.x + 8 * dp, r.y + 26 * dp, r.width - 16 * dp, 140 * dp};
  p.fillRectGradient(pic, Rgba{0.45f, 0.7f, 0.95f, 1}, Rgba{0.8f, 0.9f, 1.0f, 1});
  // Both hills are circles centred below the picture's bottom edge, so without the clip they would
  // spill over the text area. The clip must be popped before the badge and mark, which sit above
  // the picture.
  p.pushClip(pic);
  p.fillCircle({pic.x + pic.width * 0.3f, pic.y + pic.height * 1.25f}, pic.height * 0.9f, Rgba{0.3f, 0.6f, 0.3f, 1});
  p.fillCircle({pic.x + pic.width * 0.8f, pic.y + pic.height * 1.4f}, pic.height * 0.95f, Rgba{0.22f, 0.5f, 0.25f, 1});
  p.fillCircle({pic.x + pic.width * 0.82f, pic.y + pic.height * 0.25f}, 14 * dp, Rgba{1.0f, 0.9f, 0.4f, 1});
  p.popClip();
  badge(p, r.x + 8 * dp, r.y + 6 * dp, 15 * dp);
  choicesMark(p, r.x + r.width - 4 * dp, r.y + 5 * dp, 14 * dp);
  drawTextInBox(p, {r.x + 10 * dp, r.y + 172 * dp, r.width - 20 * dp, 22 * dp}, "Test Ad: 300 x 250", 17 * dp, kAdInk,
                TextAlign::Left, true);
  // Stops at 180 dp, 10 short of the button's left edge at 190, because the two overlap
  // vertically: this line spans 194 to 212 dp and the button starts at 206.
  drawTextInBox(p, {r.x + 10 * dp, r.y + 194 * dp, r.width - 130 * dp, 18 * dp}, "Test advertiser",
                13 * dp, Rgba{0.4f, 0.42f, 0.46f, 1}, TextAlign::Left);
  const ScreenRect cta{r.x + r.width - 110 * dp, r.y + 206 * dp, 100 * dp, 34 * dp};
  p.fillRect(cta, kAdBlue, 5 * dp);
  drawTextInBox(p, cta, "Learn more", 14 * dp, theme::kText, TextAlign::Centre, true);
}

void rewardedVideo(UiPainter& p, double secondsLeft, double secondsTotal, float w, float h, double now) {
  const float dp = std::min(w / 1280.0f, h / 720.0f) * 1.5f;
  p.fillRectGradient({0, 0, w, h}, Rgba{0.10f, 0.12f, 0.22f, 1}, Rgba{0.02f, 0.02f, 0.05f, 1});
  // Slowly drifting circles stand in for the video's picture.
  for (int i = 0; i < 6; ++i) {
    // Each circle gets its own speed, from 0.15 to 0.40 radians per second, and the phase offsets
    // below keep them from moving in step. Positions depend on `now` alone, so nothing is stored
    // between frames.
    const float t = static_cast<float>(now) * (0.15f + 0.05f * static_cast<float>(i));
    const float x = w * (0.5f + 0.38f * std::sin(t + static_cast<float>(i) * 1.7f));
    const float y = h * (0.5f + 0.3f * std::cos(t * 1.3f + static_cast<float>(i)));
    p.fillCircle({x, y}, (60.0f + 18.0f * static_cast<float>(i)) * dp, Rgba{0.3f, 0.45f, 0.95f, 0.08f});
  }
  badge(p, 16 * dp, 16 * dp, 20 * dp);
  drawTextInBox(p, {0, h * 0.30f, w, 40 * dp}, "Test rewarded video", 30 * dp, theme::kText, TextAlign::Centre, true);
  drawTextInBox(p, {0, h * 0.30f + 44 * dp, w, 24 * dp}, "Watch to the end for your reward", 16 * dp, theme::kLabel);
  // A countdown that has run below zero is shown as zero, with an empty ring.
  const double left = std::max(0.0, secondsLeft);
  const Point c{w * 0.5f, h * 0.66f};
  const float ring = 34 * dp;
  // The total is never below the time left and never zero, so the division is sound. With no total
  // given and 5 s left, total becomes 5 and the ring is full.
  const double total = std::max(left, secondsTotal > 0.0 ? secondsTotal : 1.0);  // the ring empties over the video
  const float f = static_cast<float>(std::clamp(left / total, 0.0, 1.0));
  p.fillCircle(c, ring + 6 * dp, Rgba{0, 0, 0, 0.45f});
  p.strokeCircle(c, ring, Rgba{1, 1, 1, 0.2f}, 6 * dp);
  // Angles are in radians: the arc starts a quarter turn before zero and sweeps the fraction left
  // of a full turn. With 7.5 of 30 s left, f is 0.25 and the sweep 1.57.
  p.strokeArc(c, ring, -1.5708f, -1.5708f + 6.2832f * f, theme::kAccent, 6 * dp);
  char count[16];
  // Rounding up shows 8 for 7.2 s left, and 0 appears only once the time has run out.
  std::snprintf(count, sizeof count, "%d", static_cast<int>(std::ceil(left)));
  drawTextInBox(p, {c.x - ring, c.y - ring, ring * 2, ring * 2}, count, 28 * dp, theme::kText, TextAlign::Centre, true);
  drawTextInBox(p, {0, c.y + ring + 12 * dp, w, 22 * dp}, "Reward in " + std::string(count) + " s", 15 * dp,
                theme::kLabel);
  // The same rectangle serves the pointer handling, so the button must be painted exactly here to
  // match where taps count.
  const ScreenRect close = adCloseButtonRect(w, h);
  p.fillRect(close, Rgba{0, 0, 0, 0.55f}, close.height * 0.5f);
  p.strokeRect(close, Rgba{1, 1, 1, 0.8f}, close.height * 0.5f, std::max(1.0f, 1.5f * dp));
  const float icon = close.height * 0.42f;
  drawIcon(p, "close", {close.x + close.height * 0.3f, close.centerY() - icon * 0.5f, icon, icon}, theme::kText);
  // The label's box starts where the icon ends and stops 0.2 of the height before the button's
  // right edge, so the text centres in the space left over.
  drawTextInBox(p, {close.x + close.height * 0.3f + icon, close.y, close.width - close.height * 0.5f - icon, close.height},
                "Close", 17 * dp, theme::kText, TextAlign::Centre, true);
  // The box is 1.5 button widths wide and starts a quarter width further left, which keeps the
  // caption centred under the button.
  drawTextInBox(p, {close.x - close.width * 0.25f, close.y + close.height + 4 * dp, close.width * 1.5f, 18 * dp},
                "no reward", 13 * dp, theme::kLabel);
}

}  // namespace

void drawAdOverlay(UiPainter& p, const AdOverlay& ads, float w, float h, double seconds) {
  for (AdSlot slot : {AdSlot::BannerTopLeft, AdSlot::BannerTopRight})
    if (adSlotShown(ads, slot)) banner(p, adSlotRect(slot, w, h));
  if (ads.rectangleBottomLeft) rectangle(p, adSlotRect(AdSlot::RectangleBottomLeft, w, h));
  // Drawn last because its opaque backdrop must cover the banners and the rectangle. The test is
  // for a value being present, so a countdown at 0 still shows the video.
  if (ads.rewardedSecondsLeft) rewardedVideo(p, *ads.rewardedSecondsLeft, ads.rewardedSecondsTotal, w, h, seconds);
}

}  // namespace platform
